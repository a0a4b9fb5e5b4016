// A large file read and decoded into the text field a piece at a time: the same text,
// format, identity and document state as a whole read, whatever the cuts between pieces.
#include "documents/documents.h"
#include "documents/frmencoding.h"
#include "shell/editor.h"
#include "shell/frmmain.h"
#include "shell/frmsplashscreen.h"
#include "shell/undoredo.h"
#include "common/encoding.h"
#include "common/fileidentity.h"
#include "common/textfield.h"
#include "support/editortestbase.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QAction>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>
#include <optional>

using LineEnd = encoding::LineEnd;

namespace {

// Each character here has a Windows-1251 byte, so one copy is 82 bytes in that page, with \r at
// offset 80 and \n at 81. In UTF-8 the Cyrillic letters take two bytes and the dash, № and €
// three, so small pieces are bound to cut through characters.
const QString kRussian = QStringLiteral(
    "<p>Съешь же ещё этих мягких французских булок, да выпей чаю. «Привет» — №5 €</p>\r\n");
// Outside the basic plane: two surrogates in UTF-16 and four bytes in UTF-8, so a cut can fall
// inside it in either form.
const QString kSmile = QStringLiteral("\U0001F600");

QByteArray in(Encoding::Id id, const QString &text)
{
    return Encoding(id).encode(text);
}

QByteArray withBom(Encoding::Id id, const QString &text)
{
    return Encoding(id).bom() + in(id, text);
}

// Records the reports of one pass, in order. The callback holds a pointer to this object, so the
// object must stay where it is until the pass is over.
struct Progress {
    QList<QPair<qint64, qint64>> calls;
    std::function<void(qint64, qint64)> fn()
    {
        return [this](qint64 done, qint64 total) { calls.append({done, total}); };
    }
};

} // namespace

// The reference is a whole read by readDocumentFile. Against it stands a load in two passes:
// readDocumentText settles the encoding and decodes nothing, then putDocumentText reads the file
// again and fills the field. The first tests call these functions directly; the later ones go
// through Documents in a running editor, where setPieceLoad sets the size from which a file is
// read in pieces. Each data row gets its own editor from init().
class TestPieceLoad : public EditorTestBase
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void piecesReadLikeAWholeRead_data();
    void piecesReadLikeAWholeRead();
    void decodedSizeIsTheDecodedTextsSize_data();
    void decodedSizeIsTheDecodedTextsSize();
    void failedSecondReadLeavesTheFieldEmpty();
    void documentOpensInPieces_data();
    void documentOpensInPieces();
    void notTextFileInPiecesLeavesTheDocument();
    void largeCommandLineFile_data();
    void largeCommandLineFile();

private:
    /** What a document shows after an open. */
    struct Outcome {
        QString text;
        QString fileName;
        QString label;
        bool changed = false;
        QString sizeLine;
        bool undoEnabled = false;
        // The field after one undo, or the opened text again when undo was disabled.
        QString afterUndo;
        int messages = 0;
    };
    /** A fresh editor with something typed opens p the way named by how. */
    Outcome openWith(PieceLoad pieces, const QString &how, const QString &p, bool manyLevels);
    // Looked up through m_editor on each call, so no pointer is kept across a restart().
    TextField *field() { return m_editor->main()->txtMain; }
    Documents *docs() { return m_editor->documents(); }
    // An empty path means that the write failed.
    QString makeFile(const QString &name, const QByteArray &bytes)
    {
        const QString p = m_files->path() + QLatin1Char('/') + name;
        return testenv::writeAll(p, bytes) ? p : QString();
    }

    // Lives as long as the test object, so the settings directory outlasts each editor opened in
    // the run.
    QTemporaryDir m_config;
};

void TestPieceLoad::initTestCase()
{
    // Done before the first editor opens, so that a value in the runner's environment can't reach
    // these tests.
    qunsetenv("TAGLOOM_CODEPAGE");
    // A failure here makes Qt Test skip all the test functions, so none runs with settings that
    // are not isolated.
    QVERIFY(m_config.isValid());
    testenv::isolateSettings(m_config);
}

void TestPieceLoad::init()
{
    QVERIFY(openFreshEditor());
}

void TestPieceLoad::cleanup()
{
    closeEditor();
}

// Most encodings are crossed with four piece sizes; the rows after the loop cover single cases.
// The bytes and the piece size set where the cuts fall, and the expected result is not listed,
// because the test takes it from a whole read of the same bytes.
void TestPieceLoad::piecesReadLikeAWholeRead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("forced"); // -1: detected
    QTest::addColumn<int>("pieceBytes");
    QString lf = kRussian;
    lf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QString cr = QString(kRussian).replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    // The "a" moves the second smile by two bytes in UTF-16. With a cut at each fourth byte,
    // either the first or the second smile is therefore split between its surrogates, wherever the
    // text before them ends.
    const QString pairs = kRussian + kSmile + QStringLiteral("a") + kSmile + kSmile;
    // 5 and 7 are odd and so split UTF-16 units, 4 keeps the units whole but can split pairs, and
    // 64 holds many characters. In the cp1251 rows the third \r is byte 244 and its \n byte 245,
    // which is 49 × 5 and 35 × 7, so cuts at multiples of either size part the two.
    for (int piece : {4, 5, 7, 64}) {
        const QByteArray n = QByteArray::number(piece);
        QTest::newRow("cp1251-" + n)
            << in(Encoding::Windows1251, kRussian.repeated(9)) << -1 << piece;
        QTest::newRow("utf8-" + n) << in(Encoding::Utf8, pairs.repeated(5)) << -1 << piece;
        QTest::newRow("utf8-bom-" + n) << withBom(Encoding::Utf8Bom, pairs) << -1 << piece;
        // Stray and cut sequences, and a character of the escape block, stay escapes.
        QTest::newRow("utf8-invalid-" + n)
            << in(Encoding::Utf8, kRussian) + "\xFF\xD0 ok \xE2\x82" + "\xEE\xBD\x81" + "\xD0"
            << int(Encoding::Utf8) << piece;
        QTest::newRow("utf16le-" + n)
            << withBom(Encoding::Utf16Le, pairs.repeated(3)) << -1 << piece;
        QTest::newRow("utf16be-" + n) << withBom(Encoding::Utf16Be, pairs) << -1 << piece;
        // A lone high surrogate, then a final odd byte.
        QTest::newRow("utf16le-broken-" + n) << withBom(Encoding::Utf16Le, kRussian)
                                                    + QByteArray("\x3D\xD8"
                                                                 "a\0"
                                                                 "z",
                                                                 5)
                                             << -1 << piece;
        // Forced, since the fallback given to the reads is Windows-1251. The text ends its lines
        // with \n alone, so the line end found is compared for that form too.
        QTest::newRow("koi8r-forced-" + n)
            << in(Encoding::Koi8R, lf) << int(Encoding::Koi8R) << piece;
        // Eleven bytes a line, 77 in all, ending in a bare \r. A piece that ends on \r can't tell
        // by itself whether a \n follows.
        QTest::newRow("cp1252-cr-" + n)
            << in(Encoding::Windows1252, QStringLiteral("caf\u00e9 na\u00efve\r").repeated(7))
            << int(Encoding::Windows1252) << piece;
    }
    // No bytes means no progress is required; the test asks for reports only when there is
    // something to read.
    QTest::newRow("empty") << QByteArray() << -1 << 4;
    QTest::newRow("lf-cp1251") << in(Encoding::Windows1251, lf.repeated(3)) << -1 << 6;
    QTest::newRow("cr-cp1251") << in(Encoding::Windows1251, cr.repeated(3)) << -1 << 6;
    // A piece of 1,048,576 bytes against a file of 82: the piece path with no cut at all.
    QTest::newRow("one-piece") << in(Encoding::Windows1251, kRussian) << -1 << (1 << 20);
    // Smaller pieces than a byte order mark and a character are made larger.
    QTest::newRow("piece-of-1") << withBom(Encoding::Utf8Bom, pairs) << -1 << 1;
}

void TestPieceLoad::piecesReadLikeAWholeRead()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, forced);
    QFETCH(int, pieceBytes);
    const QString p = makeFile(QStringLiteral("page.htm"), bytes);
    QVERIFY(!p.isEmpty());
    // No value leaves the encoding to detection; a value overrides it. Both reads get the same
    // choice, or their results could not be compared.
    const std::optional<Encoding> force = forced < 0 ? std::nullopt
                                                     : std::optional<Encoding>(
                                                         Encoding(Encoding::Id(forced)));

    QByteArray whole;
    DocumentFormat wholeFormat;
    FileIdentity wholeIdentity;
    QCOMPARE(readDocumentFile(p, &whole, &wholeFormat, Encoding::Windows1251, force,
                              &wholeIdentity),
             DocumentRead::Ok);

    PieceLoad pieces;
    // From zero bytes up, so that the empty row goes in pieces as well; inPieces is checked for it
    // too.
    pieces.fromBytes = 0;
    pieces.pieceBytes = pieceBytes;
    DocumentText text;
    DocumentFormat format;
    FileIdentity identity;
    // One recorder for each pass, joined below to check that the two passes report on one scale.
    Progress first;
    QCOMPARE(readDocumentText(p, &text, &format, Encoding::Windows1251, force, &identity, pieces,
                              first.fn()),
             DocumentRead::Ok);
    QVERIFY(text.inPieces);
    QVERIFY(text.utf8.isEmpty()); // nothing decoded yet
    // The encoding is known after the first pass, while the line end is compared only after the
    // second.
    QCOMPARE(format.encoding, wholeFormat.encoding);

    TextField f;
    Progress second;
    // The path is passed again because the text object holds no decoded text: this call reads the
    // file for itself, using the format found by the first pass.
    QVERIFY(putDocumentText(f, p, text, &format, &identity, pieces, second.fn()));
    QCOMPARE(f.TextUtf8(), whole);
    QCOMPARE(f.Text(), QString::fromUtf8(whole));
    QCOMPARE(format.encoding, wholeFormat.encoding);
    QCOMPARE(format.lineEnd, wholeFormat.lineEnd);
    QVERIFY(identity.valid);
    // The identity gathered along the pieces must match the one from the whole read; otherwise the
    // same file would look like a different one.
    QVERIFY(identity.sameContentAs(wholeIdentity));

    // The share done only grows, and the work ends done.
    const QList<QPair<qint64, qint64>> calls = first.calls + second.calls;
    if (!bytes.isEmpty()) {
        QVERIFY(!second.calls.isEmpty());
        QCOMPARE(calls.constLast().first, calls.constLast().second);
    }
    // Starts at 1 to compare neighbours, and does nothing for an empty list. The pair across the
    // join counts too: a second pass that counted from 0 again would fail here.
    for (qsizetype i = 1; i < calls.size(); ++i)
        QVERIFY(calls.at(i).first >= calls.at(i - 1).first);
    for (const auto &c : calls)
        QVERIFY(c.first <= c.second);
}

void TestPieceLoad::decodedSizeIsTheDecodedTextsSize_data()
{
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QByteArray>("bytes");
    // The added characters stand at the edges of UTF-8 lengths: U+007F is the last of one byte,
    // U+07FF the last of two and U+0800 the first of three. The smile brings in four.
    const QString text = kRussian + kSmile + QStringLiteral("\u0800\u07FF\u007F");
    for (const Encoding e : Encoding::all()) {
        QString inPage = text;
        if (e.isSingleByte()) // what the page can hold
            inPage = e.decode(e.encode(text));
        QTest::newRow(qPrintable(e.name())) << int(e.id()) << e.bom() + e.encode(inPage);
        if (!e.isUtf8()) // in UTF-8 these are escapes, which the size leaves out
            QTest::newRow(qPrintable(e.name() + QStringLiteral("-every-byte")))
                << int(e.id()) << e.encode(e.decode(QByteArray("\x80\x81\xC0\xFF\xE9", 5)));
    }
    // Large pieces are summed two bytes at a time; an odd length leaves one over.
    QByteArray everyByte;
    // An int counter, because an eight-bit one could never reach 256 and the loop would not end.
    for (int b = 0; b < 256; ++b)
        everyByte.append(char(b));
    // 256 × 1200 + 1 = 307,201 bytes, so every byte value is summed in each page and one byte is
    // left without a partner.
    for (const Encoding::Id id : {Encoding::Windows1251, Encoding::Koi8R, Encoding::Windows1252})
        QTest::newRow(qPrintable(Encoding(id).name() + QStringLiteral("-large-odd")))
            << int(id) << everyByte.repeated(1200) + "\xE9";
    // The encoding says there is no mark, yet the bytes begin with one. The size must treat those
    // three bytes as the decoder does.
    QTest::newRow("utf8-without-bom-but-marked")
        << int(Encoding::Utf8) << QByteArray("\xEF\xBB\xBFx");
}

void TestPieceLoad::decodedSizeIsTheDecodedTextsSize()
{
    QFETCH(int, encoding);
    QFETCH(QByteArray, bytes);
    // Braces are needed: with parentheses this line would declare a function taking a parameter
    // named encoding.
    const Encoding e{Encoding::Id(encoding)};
    QCOMPARE(decodedUtf8Size(e, bytes), e.decodeFileToUtf8(bytes).size());
}

void TestPieceLoad::failedSecondReadLeavesTheFieldEmpty()
{
    const QString p = makeFile(QStringLiteral("gone.htm"), in(Encoding::Windows1251, kRussian));
    PieceLoad pieces;
    pieces.fromBytes = 0;
    DocumentText text;
    DocumentFormat format;
    FileIdentity identity;
    QCOMPARE(readDocumentText(p, &text, &format, Encoding::Windows1251, std::nullopt, &identity,
                              pieces, {}),
             DocumentRead::Ok);
    // The file goes between the two passes, so the first has succeeded and only the second can
    // fail.
    QVERIFY(QFile::remove(p));
    TextField f;
    f.SetText(QStringLiteral("old"));
    // Made after SetText, so that the signal for "old" is not counted and what it sees comes from
    // the failed load.
    QSignalSpy changed(&f, &TextField::changed);
    QVERIFY(!putDocumentText(f, p, text, &format, &identity, pieces, {}));
    QCOMPARE(f.Text(), QString());
    // The identity must not go on describing a file whose text is not in the field.
    QVERIFY(!identity.valid);
    QVERIFY(changed.size() >= 1);
}

// Four ways to open, two undo modes and two encodings make 16 rows. The Windows-1251 file is 82 ×
// 20 = 1640 bytes, or 328 pieces of five.
void TestPieceLoad::documentOpensInPieces_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("manyLevels");
    const QByteArray cp1251 = in(Encoding::Windows1251, kRussian.repeated(20));
    const QByteArray utf8 = in(Encoding::Utf8,
                               (kRussian + kSmile + QStringLiteral("\r\n")).repeated(20));
    for (const char *how : {"dialog", "path", "recent", "reopen"}) {
        for (bool many : {false, true}) {
            const QByteArray name = QByteArray(how) + (many ? "-many-levels" : "");
            QTest::newRow(name + "-cp1251") << QString::fromLatin1(how) << cp1251 << many;
            QTest::newRow(name + "-utf8") << QString::fromLatin1(how) << utf8 << many;
        }
    }
}

// Runs the same steps for either kind of load, so that two outcomes differ only by what the load
// itself does. The order matters: restart() comes first, because the piece sizes and the undo mode
// are set on the editor it opens, and the dialog answers are queued before the call that asks for
// them.
TestPieceLoad::Outcome TestPieceLoad::openWith(PieceLoad pieces, const QString &how,
                                               const QString &p, bool manyLevels)
{
    restart();
    // Drops leftover answers and counts, so that messages covers this open alone.
    m_dialogs.clear();
    docs()->setPieceLoad(pieces);
    m_editor->undo()->setManyLevels(manyLevels);
    // Something typed first, so that the open has a change and an undo step before it.
    field()->SetSelText(QStringLiteral("typed"));
    Encoding found = Encoding::Windows1251;
    if (how == QLatin1String("dialog")) {
        m_dialogs.answers.enqueue(Dialogs::Answer::No); // the save prompt: do not save
        m_dialogs.files.enqueue(p);
        docs()->OpenDocument();
    } else if (how == QLatin1String("path")) {
        docs()->OpenDocumentByPath(p);
    } else if (how == QLatin1String("recent")) {
        m_dialogs.answers.enqueue(Dialogs::Answer::No);
        docs()->OpenRecentDocument(p);
    } else {
        // A reopen needs a document already open. The file is opened by path, typed into again so
        // that there is a change to discard, and reopened in the encoding it already has, which
        // should give the same text.
        docs()->OpenDocumentByPath(p);
        found = docs()->encoding();
        field()->SetSelText(QStringLiteral("typed"));
        m_dialogs.answers.enqueue(Dialogs::Answer::No);
        // Captures found by value, since the editor keeps the chooser after this function has
        // returned.
        docs()->setEncodingChooser([found](QWidget *, const QString &, Encoding, bool) {
            return EncodingChoice{true, found, false};
        });
        docs()->ReopenWithEncoding();
    }
    Outcome o;
    o.text = field()->Text();
    o.fileName = docs()->fileName();
    o.label = docs()->formatLabel();
    o.changed = m_editor->main()->text_is_changed;
    o.sizeLine = m_editor->main()->Label2->text();
    QAction *undo = m_editor->main()->menuItem(QStringLiteral("mnuEditUndo"));
    o.undoEnabled = undo->isEnabled();
    // Done after the other fields are read, because undo changes the text and may change the flags
    // and the size line.
    if (o.undoEnabled)
        undo->trigger();
    o.afterUndo = field()->Text();
    o.messages = m_dialogs.count(ScriptedDialogs::Kind::Message);
    return o;
}

void TestPieceLoad::documentOpensInPieces()
{
    QFETCH(QString, how);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, manyLevels);
    const QString p = makeFile(QStringLiteral("page.htm"), bytes);
    QByteArray expected;
    DocumentFormat format;
    QCOMPARE(readDocumentFile(p, &expected, &format, Encoding::Windows1251), DocumentRead::Ok);

    PieceLoad whole;
    // No file reaches this size, so this run reads it whole.
    whole.fromBytes = std::numeric_limits<qint64>::max();
    const Outcome w = openWith(whole, how, p, manyLevels);
    PieceLoad pieces;
    pieces.fromBytes = 0;
    pieces.pieceBytes = 5;
    const Outcome o = openWith(pieces, how, p, manyLevels);

    QCOMPARE(o.text, QString::fromUtf8(expected));
    QCOMPARE(o.fileName, p);
    QVERIFY(!o.changed);
    // The count is of UTF-16 units in the decoded text, not of bytes on disk. In the UTF-8 rows
    // one copy has 82 + 2 + 2 = 86 units, so the line says 1720.
    QCOMPARE(o.sizeLine, QStringLiteral("File size: %1 bytes.").arg(o.text.size()));
    // Everything as after a whole read, the undo step included.
    QCOMPARE(o.text, w.text);
    QCOMPARE(o.label, w.label);
    QCOMPARE(o.changed, w.changed);
    QCOMPARE(o.sizeLine, w.sizeLine);
    QCOMPARE(o.undoEnabled, w.undoEnabled);
    QCOMPARE(o.afterUndo, w.afterUndo);
    QCOMPARE(o.messages, w.messages);
    // Saved again unchanged, the file comes back byte for byte.
    restart();
    // Set again because restart() gave a new editor. The bytes come back only if the encoding and
    // the line ends were both kept.
    docs()->setPieceLoad(pieces);
    docs()->OpenDocumentByPath(p);
    QVERIFY(docs()->SaveDocument());
    QCOMPARE(testenv::readAll(p), bytes);
}

void TestPieceLoad::notTextFileInPiecesLeavesTheDocument()
{
    PieceLoad pieces;
    pieces.fromBytes = 0;
    pieces.pieceBytes = 5;
    docs()->setPieceLoad(pieces);
    const QString good = makeFile(QStringLiteral("good.htm"), "<p>kept</p>\r\n");
    docs()->OpenDocumentByPath(good);
    // The literal is split because d, e and f are hex digits and would be read into the \x1A
    // escape. The control byte is the fourth, inside the first piece of five.
    const QString p = makeFile(QStringLiteral("bin.htm"), QByteArray("abc\x1A"
                                                                     "def"));
    docs()->OpenDocumentByPath(p);
    QCOMPARE(m_dialogs.count(ScriptedDialogs::Kind::Message), 1);
    // The earlier text and name stay, so the refusal has to come before the field is emptied.
    QCOMPARE(field()->Text(), QStringLiteral("<p>kept</p>\r\n"));
    QCOMPARE(docs()->fileName(), good);
}

// The test sets the limit at 200 bytes; these files have 14, 328 and 301.
void TestPieceLoad::largeCommandLineFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("large");
    QTest::newRow("below-the-size") << QByteArray("<p>small</p>\r\n") << false;
    QTest::newRow("from-the-size") << in(Encoding::Windows1251, kRussian.repeated(4)) << true;
    QTest::newRow("not-a-text-file") << QByteArray(300, 'a') + "\x1A" << true;
}

void TestPieceLoad::largeCommandLineFile()
{
    // A large file opens after the window shows (its progress goes over it), with the same
    // result as any other start with a file.
    QFETCH(QByteArray, bytes);
    QFETCH(bool, large);
    PieceLoad pieces;
    pieces.fromBytes = 200;
    pieces.pieceBytes = 16;
    docs()->setPieceLoad(pieces);
    const QString p = makeFile(QStringLiteral("start.htm"), bytes);
    QCOMPARE(docs()->commandLineFileIsLarge(p), large);
    // A file that is missing, or an empty path, does not count as large.
    QVERIFY(!docs()->commandLineFileIsLarge(p + QStringLiteral(".missing")));
    QVERIFY(!docs()->commandLineFileIsLarge(QString()));
    bool shownAtOpen = false;
    // Notes whether the window was already visible at the moment the file was opened, which its
    // state after LoadApplication can't tell.
    connect(docs(), &Documents::fileOpened, this,
            [&] { shownAtOpen = m_editor->main()->isVisible(); });
    m_editor->LoadApplication(p);
    QVERIFY(m_editor->main()->isVisible());
    QVERIFY(!m_editor->splash()->isVisible());
    QByteArray expected;
    DocumentFormat format;
    // The whole read decides which results to expect, so the rows need no column for it.
    if (readDocumentFile(p, &expected, &format, Encoding::Windows1251) == DocumentRead::Ok) {
        QCOMPARE(field()->TextUtf8(), expected);
        QCOMPARE(docs()->fileName(), p);
        // A small file opens before the window shows, a large one after it.
        QCOMPARE(shownAtOpen, large);
        QVERIFY(m_dialogs.messages().isEmpty());
    } else {
        // value(0) gives an empty string when no message was shown, so the check fails with a
        // printout instead of reading past the list.
        QVERIFY2(m_dialogs.messages().value(0) == Documents::notTextFileMessage(),
                 qPrintable(m_dialogs.messages().join(QLatin1Char('|'))));
        QCOMPARE(field()->Text(), QString());
    }
    QVERIFY(!m_editor->main()->text_is_changed);
}

QTEST_MAIN(TestPieceLoad)
#include "test_pieceload.moc"
