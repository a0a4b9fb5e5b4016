// Documents in their own encodings and line-end styles: detection on open, the exact bytes
// after an open and a save, Reopen and Save with Encoding, Enter and inserted texts in an
// LF document, the preview file.
#include "builders/builders.h"
#include "builders/frmdidavevavutool.h"
#include "documents/documents.h"
#include "documents/fileinfo.h"
#include "documents/frmencoding.h"
#include "preview/preview.h"
#include "shell/clipboardcommands.h"
#include "shell/editor.h"
#include "shell/frmmain.h"
#include "tags/inserttag.h"
#include "common/encoding.h"
#include "common/settingsstore.h"
#include "common/textfield.h"
#include "support/editortestbase.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using Answer = Dialogs::Answer;
using Kind = ScriptedDialogs::Kind;
using LineEnd = encoding::LineEnd;

namespace {

// Cyrillic that the encodings with Cyrillic letters can hold. It starts with U+0421 and carries no
// line break; the tests rely on both: a save has a break to add, and the first letter is the one
// Windows-1252 refuses.
const QString kRussian = QStringLiteral(
    "Съешь же ещё этих мягких французских булок, да выпей чаю. Привет, мир! "
    "Это проверка того, как редактор читает и пишет страницы.");

// Gives the bare bytes of the text with no byte order mark, so the result can be placed inside a
// page. Whole files that need a mark are made with encodeFile instead.
QByteArray in(Encoding::Id id, const QString &text)
{
    return Encoding(id).encode(text);
}

// Joins bytes that are already encoded, so the body may be in one encoding while the head declares
// another. The markup is ASCII with CR LF breaks, and nothing follows </html>, so a save of such a
// page adds one CR LF.
QByteArray page(const QByteArray &head, const QByteArray &body)
{
    return "<html><head>" + head + "<title>t</title></head>\r\n<body>\r\n<p>" + body
         + "</p>\r\n</body></html>";
}

// With kSection and the key "Default", this is the place in the settings where the encoding for
// new documents is stored.
const QString kApp = QStringLiteral("Tagloom");
const QString kSection = QStringLiteral("Encoding");

// Holds ґ, є, і and ї, which KOI8-U has and KOI8-R lacks. Russian text gives the same bytes in
// both, so it could not show which of the two was found.
const QString kUkrainian = QStringLiteral(
    "Їжак ґаздує в єнотовій ніші, а ще поїдем у гості. Чи є у вас хліб і сіль? "
    "Українська мова має літери і, ї, є та ґ.");

} // namespace

// Runs the documents code through a real editor on real files. Most slots come in pairs: the one
// ending in _data fills a table, and its partner runs once per row, with init and cleanup around
// it, so no row sees the editor of another. A row usually writes a file, queues the answers for
// dialogs and for the encoding chooser, runs a command, then compares the field, the label and the
// bytes on disk. Answers must be queued before the command that asks for them.
class TestDocumentEncodings : public EditorTestBase
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void openDetectsAndSaveGivesBackTheBytes_data();
    void openDetectsAndSaveGivesBackTheBytes();
    void everyWayOfOpeningKeepsTheEncoding_data();
    void everyWayOfOpeningKeepsTheEncoding();
    void lineEndsFollowTheDocument_data();
    void lineEndsFollowTheDocument();
    void builderTextsFollowTheDocument_data();
    void builderTextsFollowTheDocument();
    void secondSaveAddsNothing_data();
    void secondSaveAddsNothing();
    void newDocumentTakesTheDefault();
    void reopenWithEncoding_data();
    void reopenWithEncoding();
    void saveWithEncoding_data();
    void saveWithEncoding();
    void unencodableInDocumentEncodingIsNamed();
    void largeSaveGivesExactBytes_data();
    void largeSaveGivesExactBytes();
    void previewFileIsInTheDocumentEncoding_data();
    void previewFileIsInTheDocumentEncoding();
    void fileInfoEndsWithTheFormat();
    void encodingCommandsAreOffered();
    void chooserWindowListsTheEncodings();
    void encodingLabelKeepsClearOfTheDesignedControls_data();
    void encodingLabelKeepsClearOfTheDesignedControls();

private:
    // Looked up on use because init builds a new editor for each row; a pointer kept from an
    // earlier row would be stale.
    TextField *field() { return m_editor->main()->txtMain; }
    Documents *docs() { return m_editor->documents(); }
    QString path(const QString &name) const { return m_files->path() + QLatin1Char('/') + name; }
    // Returns the full path, or an empty string when the file could not be written.
    QString makeFile(const QString &name, const QByteArray &bytes)
    {
        const QString p = path(name);
        return testenv::writeAll(p, bytes) ? p : QString();
    }
    void openThroughDialog(const QString &p)
    {
        // The path is queued first, since OpenDocument asks for a file while it runs and takes its
        // answer from this queue.
        m_dialogs.files.enqueue(p);
        docs()->OpenDocument();
    }
    /** The chooser answers from m_choices (Cancel when empty) and records its titles. */
    void scriptChooser()
    {
        docs()->setEncodingChooser(
            [this](QWidget *, const QString &title, Encoding current, bool offerUseForNew) {
                // The three lists grow together, so entry 0 of each describes the first time the
                // chooser was asked.
                m_chooserTitles << title;
                m_chooserCurrent << current;
                m_chooserOffered << offerUseForNew;
                // Choices are used up in the order they were queued, one per call. A test that
                // queues one choice and runs two commands gets Cancel for the second.
                return m_choices.isEmpty() ? EncodingChoice{} : m_choices.dequeue();
            });
    }

    // A member, so the directory lasts as long as the settings that are kept in it and is removed
    // with the test object.
    QTemporaryDir m_config;
    QQueue<EncodingChoice> m_choices;
    QStringList m_chooserTitles;
    QList<Encoding> m_chooserCurrent;
    QList<bool> m_chooserOffered;
};

void TestDocumentEncodings::initTestCase()
{
    // Taken out before an editor is opened, because this variable can name the default encoding,
    // and several tests expect that default to be Windows-1251.
    qunsetenv("TAGLOOM_CODEPAGE");
    QVERIFY(m_config.isValid());
    testenv::isolateSettings(m_config);
}

void TestDocumentEncodings::init()
{
    // A failure here returns from init, and Qt Test then skips the row instead of running it
    // without an editor.
    QVERIFY(openFreshEditor());
    m_choices.clear();
    m_chooserTitles.clear();
    m_chooserCurrent.clear();
    m_chooserOffered.clear();
    // Must follow openFreshEditor: the chooser is set on the Documents object of the new editor.
    scriptChooser();
}

void TestDocumentEncodings::cleanup()
{
    closeEditor();
}

// Builds rows of file bytes and the encoding that opening them should find. The loop gives each
// encoding its own set of files, and the rows after it cover declarations and bytes that conflict.
void TestDocumentEncodings::openDetectsAndSaveGivesBackTheBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("expected");
    const QString text = kRussian;
    QString longText;
    // One pass adds 127 characters and a CR LF, 129 in all, so the loop stops after 2326 passes at
    // 300054 characters. The text ends in a break, so these files should come back from a save
    // unchanged.
    while (longText.size() < 300000)
        longText += kRussian + QStringLiteral("\r\n");
    // The length is given because a constructor that looks for the terminator would stop at the
    // NUL and keep just the "a".
    const QByteArray nul("a\0b", 3);
    // An encoding that none of the first branches takes is tested with the Cyrillic samples. One
    // added to all() therefore needs a branch of its own if it cannot hold them or cannot be found
    // from the text alone.
    for (const Encoding e : Encoding::all()) {
        const QByteArray name = e.name().toLatin1();
        if (e == Encoding::Windows1252 || e == Encoding::Iso8859_1) {
            // No statistics choose these: they are read where a page declares them.
            const QString latin = QStringLiteral("Caf\u00E9 cr\u00E8me, na\u00EFve \u00FCber");
            const QByteArray decl = "<meta charset=\"" + name + "\">";
            // A page that declares ISO-8859-1 is expected to open as Windows-1252. The accented
            // letters used here have the same codes in both, so the bytes still come back.
            const int want = e == Encoding::Iso8859_1 ? Encoding::Windows1252 : e.id();
            QTest::newRow(qPrintable(name + "-declared")) << page(decl, e.encode(latin)) << want;
            continue;
        }
        if (e.isUtf16()) {
            QTest::newRow(qPrintable(name + "-bom-short")) << e.encodeFile(text) << int(e.id());
            QTest::newRow(qPrintable(name + "-bom-long")) << e.encodeFile(longText) << int(e.id());
            // For UTF-16LE the saved file should end in D8 0D 00 0A 00: the lone byte stays where
            // it was, and the added CR LF follows it.
            QByteArray odd = e.encodeFile(text);
            odd.append('\xD8'); // a final odd byte survives
            QTest::newRow(qPrintable(name + "-odd-byte")) << odd << int(e.id());
            continue;
        }
        if (e == Encoding::Utf8Bom) {
            QTest::newRow("utf-8-bom-short") << e.encodeFile(text) << int(e.id());
            // The byte order mark outranks the declaration: the page says koi8-r and must still
            // open as UTF-8 with a mark.
            QTest::newRow("utf-8-bom-with-meta")
                << e.encodeFile(QString::fromLatin1(page("<meta charset=\"koi8-r\">", "x")))
                << int(e.id());
            continue;
        }
        // ASCII-compatible pages: by the text alone, short and long, and declared. Russian
        // reads the same in KOI8-R and KOI8-U; Ukrainian tells them apart.
        const QString sample = e == Encoding::Koi8U ? kUkrainian : kRussian;
        QString longSample;
        while (longSample.size() < 300000)
            longSample += sample + QStringLiteral("\r\n");
        QTest::newRow(qPrintable(name + "-short")) << e.encode(sample) << int(e.id());
        QTest::newRow(qPrintable(name + "-long")) << e.encode(longSample) << int(e.id());
        QTest::newRow(qPrintable(name + "-meta"))
            << page("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=" + name
                        + "\">",
                    e.encode(sample))
            << int(e.id());
        // Text stands on both sides of the NUL, so a reader that stopped there would lose the
        // second half, and the save would show it.
        QTest::newRow(qPrintable(name + "-nul"))
            << (e.encode(sample) + nul + e.encode(sample)) << int(e.id());
    }
    // Declarations that do not hold.
    QTest::newRow("cp1251-declared-utf-8")
        << page("<meta charset=\"utf-8\">", in(Encoding::Windows1251, text))
        << int(Encoding::Windows1251);
    // The declaration wins here although the body is valid UTF-8: KOI8-R gives a character to any
    // byte, so the bytes cannot prove it wrong.
    QTest::newRow("utf-8-declared-koi8-r")
        << page("<meta charset=\"koi8-r\">", text.toUtf8()) << int(Encoding::Koi8R);
    // An unknown name counts as no declaration, and the encoding is found from the text.
    QTest::newRow("koi8-r-declared-unknown")
        << page("<meta charset=\"x-no-such\">", in(Encoding::Koi8R, text)) << int(Encoding::Koi8R);
    // UTF-8 with bytes that are not: every one comes back.
    QByteArray broken = text.toUtf8();
    // The first five letters take two bytes each, so offset 10 lies between characters. FF never
    // occurs in UTF-8, C0 AF is an overlong form, and ED A0 80 encodes a surrogate.
    broken.insert(10, "\xFF\xC0\xAF\xED\xA0\x80");
    // The first two bytes of a three-byte character. In the page they are followed by "<", which
    // leaves the sequence cut short.
    broken.append("\xE2\x82");
    // Declared UTF-8 that is not counts for nothing; a byte order mark does.
    QTest::newRow("utf-8-invalid-bytes-after-bom")
        << ("\xEF\xBB\xBF" + page("<meta charset=\"utf-8\">", broken)) << int(Encoding::Utf8Bom);
    // The same page as in the row before, without the mark. The bad bytes cancel the utf-8
    // declaration, and the text is read as Windows-1251.
    QTest::newRow("utf-8-invalid-bytes-declared-is-cp1251")
        << page("<meta charset=\"utf-8\">", broken) << int(Encoding::Windows1251);
    // A file that really holds these characters: U+EF41 is the bytes EE BD 81. A U+EF41 placed in
    // the field is refused by a UTF-8 save, so opening has to bring these bytes in as something
    // that a save can turn back.
    QTest::newRow("utf-8-private-use-escapes")
        << (text + QStringLiteral("\uEF41\uEFFF")).toUtf8() << int(Encoding::Utf8);
    // ASCII bytes read the same in many encodings, so nothing can be detected and the default is
    // used.
    QTest::newRow("ascii-only-default")
        << QByteArray("<p>plain</p>\r\n") << int(Encoding::Windows1251);
}

void TestDocumentEncodings::openDetectsAndSaveGivesBackTheBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, expected);
    const Encoding want{Encoding::Id(expected)};
    const QString p = makeFile(QStringLiteral("page.htm"), bytes);
    openThroughDialog(p);
    QCOMPARE(docs()->encoding().name(), want.name());
    // Opening must not count as an edit, even when the bytes had to be converted for the field.
    QVERIFY(!m_editor->main()->text_is_changed);
    // The encoding is shown beside the size line.
    QVERIFY2(m_editor->main()->lblEncoding->toolTip().contains(want.displayName()),
             qPrintable(m_editor->main()->lblEncoding->toolTip()));
    QVERIFY(!m_editor->main()->lblEncoding->text().isEmpty());

    // A save adds the document's break, in its encoding, only where the text does not end
    // with one: open and save gives the file back, plus that break where it was missing.
    QVERIFY(docs()->SaveDocument());
    // The end is looked for in the decoded text because the raw last byte misleads in UTF-16: a
    // final LF in UTF-16LE is 0A 00, which ends in zero.
    const QByteArray text = want.decodeFileToUtf8(bytes);
    const bool endsInBreak = text.endsWith('\n') || text.endsWith('\r');
    // The break is encoded without a byte order mark, since it goes at the end of the file and not
    // at its start.
    QCOMPARE(testenv::readAll(p),
             endsInBreak ? bytes
                         : bytes
                               + want.encode(
                                   QString::fromLatin1(encoding::lineEndBytes(docs()->lineEnd()))));
}

void TestDocumentEncodings::everyWayOfOpeningKeepsTheEncoding_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("open-dialog") << "dialog";
    QTest::newRow("command-line") << "path";
    QTest::newRow("recent-list") << "recent";
}

void TestDocumentEncodings::everyWayOfOpeningKeepsTheEncoding()
{
    QFETCH(QString, how);
    // The LF at the end sets the line-end style and also leaves a save nothing to add.
    const QByteArray bytes = in(Encoding::Koi8R, kRussian) + "\n";
    const QString p = makeFile(QStringLiteral("koi.htm"), bytes);
    if (how == QLatin1String("dialog"))
        openThroughDialog(p);
    else if (how == QLatin1String("path"))
        docs()->OpenDocumentByPath(p);
    else
        docs()->OpenRecentDocument(p);
    QCOMPARE(docs()->encoding(), Encoding(Encoding::Koi8R));
    QCOMPARE(docs()->lineEnd(), LineEnd::Lf);
    QCOMPARE(field()->Text(), kRussian + QStringLiteral("\n"));
    // The short label joins the encoding's name and the line-end style, so both must have been set
    // by whichever way the file was opened.
    QCOMPARE(m_editor->main()->lblEncoding->text(), QStringLiteral("KOI8-R LF"));
}

void TestDocumentEncodings::lineEndsFollowTheDocument_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("lineEnd");
    QTest::addColumn<QString>("br");
    QTest::newRow("lf") << QByteArray("<p>a</p>\n<p>b</p>\n") << int(LineEnd::Lf) << "\n";
    QTest::newRow("cr") << QByteArray("<p>a</p>\r<p>b</p>\r") << int(LineEnd::Cr) << "\r";
    QTest::newRow("crlf") << QByteArray("<p>a</p>\r\n<p>b</p>\r\n") << int(LineEnd::CrLf) << "\r\n";
    // The most frequent break decides: three LF against one CR LF makes this an LF document.
    QTest::newRow("mostly-lf") << QByteArray("a\nb\nc\r\nd\n") << int(LineEnd::Lf) << "\n";
    // With no break to count, the style falls back to CR LF.
    QTest::newRow("no-break-is-crlf") << QByteArray("one line") << int(LineEnd::CrLf) << "\r\n";
    QTest::newRow("utf-16le-lf") << Encoding(Encoding::Utf16Le).encodeFile(u"a\nb\n")
                                 << int(LineEnd::Lf) << "\n";
}

// Sends text into one document by Enter, tag insertion, a template and the clipboard, and checks
// that the breaks arrive in the style found on open. The caret is put back to 0 before an
// insertion so that the result can be read from the start of the text.
void TestDocumentEncodings::lineEndsFollowTheDocument()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, lineEnd);
    QFETCH(QString, br);
    openThroughDialog(makeFile(QStringLiteral("ends.htm"), bytes));
    QCOMPARE(int(docs()->lineEnd()), lineEnd);
    QVERIFY(m_editor->main()->lblEncoding->toolTip().endsWith(lineEndName(LineEnd(lineEnd))));

    // Enter, and Enter with Shift (the line-break tag first).
    field()->SetSelStart(0);
    QTest::keyClick(field(), Qt::Key_Return);
    QCOMPARE(field()->Text().left(br.size()), br);
    field()->SetSelStart(0);
    QTest::keyClick(field(), Qt::Key_Return, Qt::ShiftModifier);
    // The 4 is the length of "<br>"; the break must come after the tag.
    QCOMPARE(field()->Text().left(4 + br.size()), QStringLiteral("<br>") + br);

    // Tag texts are written with CR LF; they reach the document in its style.
    field()->SetSelStart(0);
    InsertTag(*field(), QStringLiteral("<ul>\r\n<li></li>\r\n</ul>"));
    // The three tags are 4, 9 and 5 characters long, 18 together, with two breaks between them. In
    // a CR LF document the compared part is therefore 22 characters, in an LF document 20.
    QCOMPARE(field()->Text().left(18 + 2 * br.size()), QStringLiteral("<ul>") + br
                                                           + QStringLiteral("<li></li>") + br
                                                           + QStringLiteral("</ul>"));
    field()->SetSelStart(0);
    // The template's text is not spelled out here, so CR LF pairs are counted instead. The number
    // may grow in a CR LF document and must stay the same in the others.
    const qsizetype crlfBefore = field()->Text().count(QStringLiteral("\r\n"));
    m_editor->main()->menuItem(QStringLiteral("mnuInsertHTMLTemplate"))->trigger();
    const qsizetype crlfAfter = field()->Text().count(QStringLiteral("\r\n"));
    QCOMPARE(crlfAfter > crlfBefore, br == QLatin1String("\r\n"));

    // Pasted text: every kind of break becomes the document's.
    field()->SetText(QString());
    // Holds the three kinds of break. CR LF must be taken as one: read as two, it would put an
    // empty line between x and y.
    QGuiApplication::clipboard()->setText(QStringLiteral("x\r\ny\nz\rw"));
    m_editor->main()->menuItem(QStringLiteral("mnuEditPaste"))->trigger();
    QCOMPARE(field()->Text(), QStringList({"x", "y", "z", "w"}).join(br));
}

// Pairs a page in one line-end style with the break that the builder's text should contain
// afterwards.
void TestDocumentEncodings::builderTextsFollowTheDocument_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("br");
    QTest::newRow("lf") << QByteArray("<p>a</p>\n") << "\n";
    QTest::newRow("cr") << QByteArray("<p>a</p>\r") << "\r";
    QTest::newRow("crlf-as-before") << QByteArray("<p>a</p>\r\n") << "\r\n";
}

// The meta builder's several lines, and the table builder's, reach the page in its style.
void TestDocumentEncodings::builderTextsFollowTheDocument()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, br);
    openThroughDialog(makeFile(QStringLiteral("b.htm"), bytes));
    // Emptied so that the whole field can be compared with what the tool inserts.
    field()->SetText(QString());
    m_editor->builders()->openTool(Builders::Tool::DidaVevavu);
    frmDidaVevavuTool *meta = m_editor->builders()->didaVevavuTool();
    QVERIFY(meta);
    // The tool's own text box separates lines with LF, so the CR and CR LF rows pass only if the
    // text is converted on its way to the page.
    meta->Text4->setPlainText(QStringLiteral("<meta name=\"a\">\n<meta name=\"b\">"));
    QTest::mouseClick(meta->Command1, Qt::LeftButton);
    QCOMPARE(field()->Text(),
             QStringLiteral("<meta name=\"a\">") + br + QStringLiteral("<meta name=\"b\">"));
}

// The first save may add one break in the file's own style. The last row already ends in one, so
// even its first save changes nothing.
void TestDocumentEncodings::secondSaveAddsNothing_data()
{
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QByteArray>("firstSave");
    QTest::newRow("crlf") << QByteArray("abc\r\ndef") << QByteArray("abc\r\ndef\r\n");
    QTest::newRow("lf") << QByteArray("abc\ndef") << QByteArray("abc\ndef\n");
    QTest::newRow("cr") << QByteArray("abc\rdef") << QByteArray("abc\rdef\r");
    QTest::newRow("no-break") << QByteArray("abc") << QByteArray("abc\r\n");
    QTest::newRow("ends-in-break") << QByteArray("abc\n") << QByteArray("abc\n");
}

void TestDocumentEncodings::secondSaveAddsNothing()
{
    QFETCH(QByteArray, start);
    QFETCH(QByteArray, firstSave);
    const QString p = makeFile(QStringLiteral("twice.htm"), start);
    openThroughDialog(p);
    QVERIFY(docs()->SaveDocument());
    QCOMPARE(testenv::readAll(p), firstSave);
    // Opened again from disk, so the second save starts from what the first one wrote and would
    // show a break that was missed or counted twice.
    openThroughDialog(p);
    QVERIFY(docs()->SaveDocument());
    QCOMPARE(testenv::readAll(p), firstSave);
}

void TestDocumentEncodings::newDocumentTakesTheDefault()
{
    // Opens a UTF-8 file with LF first, so that NewDocument has something other than the defaults
    // to reset.
    openThroughDialog(makeFile(QStringLiteral("u.htm"), kRussian.toUtf8() + "\n"));
    QCOMPARE(docs()->encoding(), Encoding(Encoding::Utf8));
    docs()->NewDocument();
    QCOMPARE(docs()->encoding(), Encoding(Encoding::Windows1251));
    QCOMPARE(docs()->lineEnd(), LineEnd::CrLf);
    // The edit control keeps a line-end mode of its own for typed breaks; it has to change
    // together with the document's style.
    QCOMPARE(field()->eolMode(), QsciScintilla::EolWindows);
    // The suite's code page (TAGLOOM_CODEPAGE) names the default while no choice is stored.
    QCOMPARE(docs()->defaultEncodingForNew(), encoding::defaultEncoding());
    // The stored name takes effect at the next call, with no need to open the editor again.
    m_store->WriteSetting(kApp, kSection, QStringLiteral("Default"), QStringLiteral("utf-8"));
    QCOMPARE(docs()->defaultEncodingForNew(), Encoding(Encoding::Utf8));
    // A stored name that matches no encoding falls back to Windows-1251 instead of failing.
    m_store->WriteSetting(kApp, kSection, QStringLiteral("Default"), QStringLiteral("nonsense"));
    QCOMPARE(docs()->defaultEncodingForNew(), Encoding(Encoding::Windows1251));
}

void TestDocumentEncodings::reopenWithEncoding_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("reopened");
    // Without changes no question is asked, so the answer in this row stays unused.
    QTest::newRow("unchanged") << false << int(Answer::No) << true;
    QTest::newRow("changed-no") << true << int(Answer::No) << true;
    QTest::newRow("changed-yes-saves-first") << true << int(Answer::Yes) << true;
    QTest::newRow("changed-cancel") << true << int(Answer::Cancel) << false;
}

// Reads a UTF-8 file as Windows-1251 and then as UTF-8 again. Unsaved changes bring up the save
// prompt first: No drops them, Yes writes them before the file is read again, and Cancel stops the
// command with text and encoding as they were.
void TestDocumentEncodings::reopenWithEncoding()
{
    QFETCH(bool, changed);
    QFETCH(int, answer);
    QFETCH(bool, reopened);
    const QByteArray bytes = kRussian.toUtf8() + "\r\n";
    const QString p = makeFile(QStringLiteral("re.htm"), bytes);
    openThroughDialog(p);
    QCOMPARE(docs()->encoding(), Encoding(Encoding::Utf8));
    if (changed)
        field()->SetText(QStringLiteral("edited"));
    // Cleared after the open, so that the counts below cover just the dialogs of the reopen
    // command.
    m_dialogs.clear();
    m_dialogs.answers.enqueue(Answer(answer));
    m_choices.enqueue(EncodingChoice{true, Encoding::Windows1251, false});
    m_editor->main()->menuItem(QStringLiteral("mnuFileReopenEncoding"))->trigger();
    QCOMPARE(m_chooserTitles, QStringList{Documents::reopenTitle()});
    QCOMPARE(m_chooserCurrent.value(0), Encoding(Encoding::Utf8));
    QCOMPARE(m_dialogs.count(Kind::Message), changed ? 1 : 0);
    if (changed)
        QCOMPARE(m_dialogs.asked.first().text, Documents::savePromptText());
    if (!reopened) {
        QCOMPARE(field()->Text(), QStringLiteral("edited"));
        QCOMPARE(docs()->encoding(), Encoding(Encoding::Utf8));
        return;
    }
    // Read from disk again because the Yes row has rewritten the file; in the other rows that get
    // here it still holds the first bytes.
    const QByteArray onDisk = testenv::readAll(p);
    if (answer == int(Answer::Yes))
        QCOMPARE(onDisk, QByteArray("edited\r\n"));
    QCOMPARE(docs()->encoding(), Encoding(Encoding::Windows1251));
    // The bytes are decoded afresh, not converted: a Cyrillic letter of two UTF-8 bytes now shows
    // as two characters.
    QCOMPARE(field()->Text(), Encoding(Encoding::Windows1251).decode(onDisk));
    QVERIFY(!m_editor->main()->text_is_changed);
    QCOMPARE(docs()->fileName(), p);

    // And back: the same bytes read as UTF-8 again.
    m_choices.enqueue(EncodingChoice{true, Encoding::Utf8, false});
    docs()->ReopenWithEncoding();
    QCOMPARE(docs()->encoding(), Encoding(Encoding::Utf8));
    QCOMPARE(field()->Text(), QString::fromUtf8(onDisk));
    // Cancel in the chooser leaves everything.
    docs()->ReopenWithEncoding();
    QCOMPARE(docs()->encoding(), Encoding(Encoding::Utf8));
}

void TestDocumentEncodings::saveWithEncoding_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<bool>("useForNew");
    for (const Encoding e : Encoding::all()) {
        if (e == Encoding::Windows1252 || e == Encoding::Iso8859_1)
            continue; // they cannot hold Cyrillic: see unencodableInDocumentEncodingIsNamed
        QTest::newRow(qPrintable(e.name())) << int(e.id()) << false;
    }
    // Repeats UTF-8 with the choice also taken for new documents; the loop's rows leave the
    // default alone.
    QTest::newRow("utf-8-for-new-documents") << int(Encoding::Utf8) << true;
}

// Saves a Windows-1251 file in another encoding and checks the file, the document's state and the
// label. The same file is then opened again, and a new document shows whether the default has
// moved.
void TestDocumentEncodings::saveWithEncoding()
{
    QFETCH(int, target);
    QFETCH(bool, useForNew);
    const Encoding e{Encoding::Id(target)};
    const QString p = makeFile(QStringLiteral("sw.htm"), in(Encoding::Windows1251, kRussian));
    openThroughDialog(p);
    QCOMPARE(docs()->encoding(), Encoding(Encoding::Windows1251));
    m_choices.enqueue(EncodingChoice{true, e, useForNew});
    m_editor->main()->menuItem(QStringLiteral("mnuFileSaveEncoding"))->trigger();
    QCOMPARE(m_chooserTitles, QStringList{Documents::saveWithEncodingTitle()});
    QCOMPARE(m_chooserOffered.value(0), true);
    // encodeFile includes the byte order mark where the encoding has one. The CR LF is the break
    // that the save adds, as the file had none.
    QCOMPARE(testenv::readAll(p), e.encodeFile(kRussian + QStringLiteral("\r\n")));
    QCOMPARE(docs()->encoding(), e);
    QVERIFY(m_editor->main()->lblEncoding->toolTip().contains(e.displayName()));
    // Read back, it is found in the same encoding (and gives the same text).
    openThroughDialog(p);
    QCOMPARE(field()->Text(), kRussian + QStringLiteral("\r\n"));
    docs()->NewDocument();
    QCOMPARE(docs()->encoding(), useForNew ? e : Encoding(Encoding::Windows1251));
}

void TestDocumentEncodings::largeSaveGivesExactBytes_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("megabytes"); // of the field's text
    // Twelve megabytes is the size at which a save starts to work in blocks, so these rows take
    // that path without being larger than needed.
    for (const Encoding e : Encoding::all())
        QTest::newRow(qPrintable(e.name())) << int(e.id()) << 12;
    // Large enough to show its progress: the event loop runs between the blocks.
    QTest::newRow("windows-1251-with-progress") << int(Encoding::Windows1251) << 26;
    QTest::newRow("utf-16be-with-progress") << int(Encoding::Utf16Be) << 26;
}

void TestDocumentEncodings::largeSaveGivesExactBytes()
{
    // A text of 12 MB or more is encoded in blocks of 4 MB and written in blocks of 8 MB:
    // the file is the same as one made in one piece, with characters across the blocks'
    // edges.
    QFETCH(int, id);
    QFETCH(int, megabytes);
    const Encoding e{Encoding::Id(id)};
    const bool latin = e == Encoding::Windows1252 || e == Encoding::Iso8859_1;
    // Both letters take two bytes in UTF-8, C3 A9 and D0 B6. One that starts on the last byte of a
    // block therefore ends in the next block.
    const QByteArray letter =
        (latin ? QStringLiteral("\u00E9") : QStringLiteral("\u0436")).toUtf8();
    const qsizetype mb = qsizetype(1) << 20;
    QByteArray text;
    // Fills the text to exactly the given size, which must not be below its present length. Whole
    // lines of 35 bytes go in while they fit, then "y" makes up the rest: for 4 MB less one byte,
    // 119837 lines and 8 letters.
    auto padTo = [&text](qsizetype size) {
        static const QByteArray line = "<p class=\"x\">markup and words</p>\r\n";
        while (text.size() + line.size() <= size)
            text += line;
        text += QByteArray(size - text.size(), 'y');
    };
    padTo(4 * mb - 1);
    text += letter; // across the first block's end
    // Puts CR on the last byte of the second block and LF on the first byte of the third; taken
    // apart, the pair could be mistaken for two breaks.
    padTo(8 * mb - 1);
    text += "\r\n"; // a CR LF pair across the second
    // Leaves two bytes before the edge, so a character of three bytes has its last one in the next
    // block.
    padTo(12 * mb - 2);
    if (e.isSingleByte()) {
        // A character of three UTF-8 bytes the page holds (ISO-8859-1 has none) across the
        // third.
        QString wide = QString(QChar(u'\u00E9'));
        // Characters from U+0800 up take three bytes in UTF-8. The last one found in the upper
        // half of the code page is kept; if there is none, é stays and ends exactly at the edge.
        for (int b = 0x80; b < 0x100; ++b)
            if (e.decodeByte(static_cast<unsigned char>(b)) >= 0x800)
                wide = QString(QChar(e.decodeByte(static_cast<unsigned char>(b))));
        text += wide.toUtf8();
    } else {
        text += QStringLiteral("\uEF80").toUtf8(); // an escape: a byte of the file's own
    }
    for (int i = 0; i < 1000; ++i)
        text += letter + "z";
    // The text already passes 12 MB here, so the smaller rows skip this step. The 26 MB rows are
    // filled to one byte short, and the closing letter crosses that size too.
    if (megabytes * mb > text.size() + 1)
        padTo(megabytes * mb - 1);
    text += letter; // the last byte ends a letter: the save adds the break

    // A one-letter ASCII file would open in the default encoding. Reopening it through the chooser
    // sets the wanted one without relying on detection, and having no break it also sets CR LF.
    const QString p = makeFile(QStringLiteral("large.htm"), e.encodeFile(QStringLiteral("x")));
    // Replaces the scripted chooser for the rest of this row; init sets the usual one on the next
    // editor.
    docs()->setEncodingChooser([e](QWidget *, const QString &, Encoding, bool) {
        return EncodingChoice{true, e, false};
    });
    openThroughDialog(p);
    docs()->ReopenWithEncoding();
    QCOMPARE(docs()->encoding(), e);
    field()->SetTextUtf8(text);
    QVERIFY(docs()->SaveDocument());
    const QByteArray expected = e.encodeFile(QString::fromUtf8(text) + QStringLiteral("\r\n"));
    const QByteArray written = testenv::readAll(p);
    // The sizes come first, so a lost or doubled byte is reported as two numbers. The contents are
    // then compared with a plain test, which does not print them.
    QCOMPARE(written.size(), expected.size());
    QVERIFY(written == expected);
    QVERIFY(!m_editor->main()->text_is_changed);
}

void TestDocumentEncodings::unencodableInDocumentEncodingIsNamed()
{
    const QByteArray bytes = in(Encoding::Windows1251, kRussian);
    const QString p = makeFile(QStringLiteral("un.htm"), bytes);
    openThroughDialog(p);
    m_dialogs.clear();
    m_choices.enqueue(EncodingChoice{true, Encoding::Windows1252, false});
    // A refused save has to leave the file, the document's encoding and the text as they were; it
    // just names the character and selects it.
    QVERIFY(!docs()->SaveWithEncoding());
    QCOMPARE(testenv::readAll(p), bytes);
    QCOMPARE(m_dialogs.messages().size(), 1);
    QVERIFY2(m_dialogs.messages().first().contains(QStringLiteral("U+0421")),
             qPrintable(m_dialogs.messages().first()));
    // This is the Cyrillic letter, not the Latin C it resembles: the first character of the text
    // and the first that Windows-1252 lacks.
    QCOMPARE(field()->SelText(), QStringLiteral("С"));
    QCOMPARE(docs()->encoding(), Encoding(Encoding::Windows1251));

    // In UTF-8 only an escape of an ASCII byte cannot be written.
    openThroughDialog(makeFile(QStringLiteral("u8.htm"), kRussian.toUtf8()));
    // U+EF41 stands for the single byte 41, which is an ordinary "A" in UTF-8. Written as that
    // byte, it would come back as a letter and not as the escape.
    field()->SetText(QStringLiteral("ok ") + QChar(0xEF41) + QStringLiteral(" no"));
    m_dialogs.clear();
    QVERIFY(!docs()->SaveDocument());
    QVERIFY(m_dialogs.messages().value(0).contains(QStringLiteral("U+EF41")));
    // "ok " takes positions 0 to 2, so the selection starts at the refused character.
    QCOMPARE(field()->SelStart(), 3);
}

// None of these files ends in a break, so the preview file is expected to have one more CR LF than
// the file it came from.
void TestDocumentEncodings::previewFileIsInTheDocumentEncoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding");
    QTest::newRow("utf-8") << page("<meta charset=\"utf-8\">", kRussian.toUtf8())
                           << int(Encoding::Utf8);
    QTest::newRow("koi8-r") << page("<meta charset=\"koi8-r\">", in(Encoding::Koi8R, kRussian))
                            << int(Encoding::Koi8R);
    QTest::newRow("utf-16le") << Encoding(Encoding::Utf16Le).encodeFile(kRussian)
                              << int(Encoding::Utf16Le);
}

void TestDocumentEncodings::previewFileIsInTheDocumentEncoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);
    openThroughDialog(makeFile(QStringLiteral("pv.htm"), bytes));
    QCOMPARE(int(docs()->encoding().id()), encoding);
    QVERIFY(m_editor->preview()->WritePreviewFile());
    // The preview must match the source byte for byte, including the byte order mark of the UTF-16
    // file, with the closing break in the same encoding.
    QCOMPARE(testenv::readAll(Preview::previewFilePath()),
             bytes + Encoding(Encoding::Id(encoding)).encode(u"\r\n"));
}

void TestDocumentEncodings::fileInfoEndsWithTheFormat()
{
    const QString p = makeFile(QStringLiteral("fi.htm"), kRussian.toUtf8() + "\n");
    openThroughDialog(p);
    m_dialogs.clear();
    m_editor->fileInfo()->ShowFileInfo();
    // Just the end is compared, so the lines before it may change freely. The message uses CR LF
    // itself, although the document it describes has LF.
    QVERIFY2(m_dialogs.messages().value(0).endsWith(
                 QStringLiteral("\r\nEncoding: UTF-8, line ends: LF\r\n")),
             qPrintable(m_dialogs.messages().value(0)));
}

void TestDocumentEncodings::encodingCommandsAreOffered()
{
    frmMain *main = m_editor->main();
    // The encoding label's click menu offers the same two commands.
    QStringList popUp;
    for (QAction *a : main->findChild<QMenu *>(QStringLiteral("mnuPopUpEncoding"))->actions())
        popUp << a->objectName() + QLatin1Char('|') + a->text();
    QCOMPARE(popUp, QStringList({"mnuPopUpEncodingReopen|Reopen with En&coding...",
                                 "mnuPopUpEncodingSave|Save with Encodin&g..."}));
    // No choice is queued, so the chooser answers Cancel. The recorded title shows that the menu
    // item reached the right command, and nothing is saved.
    main->menuItem(QStringLiteral("mnuPopUpEncodingSave"))->trigger();
    QCOMPARE(m_chooserTitles, QStringList{Documents::saveWithEncodingTitle()});

    // Always in the File menu, right after Save As.
    QStringList file;
    // Hidden items are left out and separators are written as "-", so the list shows the menu as a
    // user would see it.
    for (QAction *a : main->findChild<QMenu *>(QStringLiteral("mnuFile"))->actions())
        if (a->isVisible())
            file << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    // The tab commands come after the designed items; the encoding items stay in front.
    QCOMPARE(file.mid(0, 12),
             QStringList({"mnuFileNew", "mnuFileOpen", "-", "mnuFileSave", "mnuFileSaveAs",
                          "mnuFileReopenEncoding", "mnuFileSaveEncoding", "-", "-", "mnuFileInfo",
                          "-", "mnuFileExit"}));
    QCOMPARE(main->menuItem(QStringLiteral("mnuFileReopenEncoding"))->text(),
             QStringLiteral("Reopen with En&coding..."));
    QCOMPARE(main->menuItem(QStringLiteral("mnuFileSaveEncoding"))->text(),
             QStringLiteral("Save with Encodin&g..."));
}

// Builds the chooser windows directly, without showing them, and reads the lists, the selection
// and the check box. The other tests replace this window with a scripted answer.
void TestDocumentEncodings::chooserWindowListsTheEncodings()
{
    frmEncoding window(nullptr, QStringLiteral("Save with Encoding"), Encoding::Koi8R, true);
    // Each group's heading, then its encodings; a heading cannot be chosen.
    QStringList want;
    for (const encoding::EncodingGroup &g : encoding::chooserGroups()) {
        want << g.name;
        for (const Encoding e : g.encodings)
            want << e.displayName();
    }
    QStringList shown;
    for (int i = 0; i < window.lstEncodings->count(); ++i)
        shown << window.lstEncodings->item(i)->text();
    QCOMPARE(shown, want);
    // The first row is a group's heading; with no item flags it can be neither selected nor
    // enabled.
    QCOMPARE(window.lstEncodings->item(0)->flags(), Qt::NoItemFlags);
    for (const Encoding e : Encoding::availableEncodings())
        QVERIFY2(shown.contains(e.displayName()), qPrintable(e.name()));
    QCOMPARE(window.selectedEncoding(), Encoding(Encoding::Koi8R));
    // Looked up by name, which may find nothing, so the result is checked before it is used. It
    // shows that an encoding found by name can be selected as well.
    const std::optional<Encoding> latin2 = Encoding::byName(u"iso-8859-2");
    QVERIFY(latin2);
    window.selectEncoding(*latin2);
    QCOMPARE(window.selectedEncoding(), *latin2);
    window.selectEncoding(Encoding::Utf16Be);
    QCOMPARE(window.selectedEncoding(), Encoding(Encoding::Utf16Be));
    QVERIFY(!window.useForNew());
    window.chkUseForNew->setChecked(true);
    QVERIFY(window.useForNew());
    // The last argument is false here, so a ticked box must not count.
    frmEncoding reopen(nullptr, QStringLiteral("Reopen with Encoding"), Encoding::Utf8, false);
    reopen.chkUseForNew->setChecked(true);
    QVERIFY(!reopen.useForNew()); // not offered, so never taken
}

// Sizes are in twips, 1440 to the inch: the second row is 12.5 inches wide. The first takes the
// smallest window the form allows, where room for the label is tightest.
void TestDocumentEncodings::encodingLabelKeepsClearOfTheDesignedControls_data()
{
    QTest::addColumn<int>("widthTwips");
    QTest::addColumn<int>("heightTwips");
    QTest::newRow("smallest") << frmMain::kMinOuterWidthTwips << frmMain::kMinOuterHeightTwips;
    QTest::newRow("wide-and-tall") << 18000 << 12000;
}

void TestDocumentEncodings::encodingLabelKeepsClearOfTheDesignedControls()
{
    QFETCH(int, widthTwips);
    QFETCH(int, heightTwips);
    frmMain *main = m_editor->main();
    main->show();
    main->layoutForOuterSize(widthTwips, heightTwips);
    // Opened after the layout, so the label gets its text at the size under test. UTF-8 with a
    // mark and CR LF gives the longest short text.
    openThroughDialog(
        makeFile(QStringLiteral("l.htm"),
                 Encoding(Encoding::Utf8Bom).encodeFile(kRussian + QStringLiteral("\r\n"))));
    const QRect label = main->lblEncoding->geometry();
    // A label with no width would make the overlap checks below meaningless.
    QVERIFY(label.width() > 0);
    QVERIFY(!label.intersects(main->Label2->geometry()));
    QVERIFY(!label.intersects(main->Label1->geometry()));
    QVERIFY(!label.intersects(main->txtMain->geometry()));
    // geometry() is relative to the parent widget, so these checks hold for buttons that share the
    // label's parent.
    for (QPushButton *b : main->findChildren<QPushButton *>())
        QVERIFY2(!label.intersects(b->geometry()), qPrintable(b->objectName()));
    QCOMPARE(label.top(), main->Label2->geometry().top());
    // The longest short text fits: the face narrows rather than cutting it off.
    QCOMPARE(main->lblEncoding->text(), QStringLiteral("UTF8 BOM CRLF"));
    // Measures the text in the font the label ended up with and compares it with the room inside
    // the label, so a narrower face counts as a fit but clipped text does not.
    QVERIFY(QFontMetrics(main->lblEncoding->font()).horizontalAdvance(main->lblEncoding->text())
            <= main->lblEncoding->contentsRect().width());
}

// Supplies main(), which creates the application object the widgets need. The .moc include below
// is required because a class with Q_OBJECT is declared in this source file.
QTEST_MAIN(TestDocumentEncodings)
#include "test_documentencodings.moc"
