// New, Open, Save, Save As and the command-line document, with the bytes they leave on disk.
#include "documents/documents.h"
#include "documents/recentfiles.h"
#include "shell/editor.h"
#include "shell/frmmain.h"
#include "shell/frmsplashscreen.h"
#include "common/codepage.h"
#include "common/settingsstore.h"
#include "common/textfield.h"
#include "common/textfile.h"
#include "support/editortestbase.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using Answer = Dialogs::Answer;
using Kind = ScriptedDialogs::Kind;

// Each case drives Documents as a user would and then looks at the field, the document name, the
// changed mark, the recent list and the bytes on disk. The dialogs are scripted: a test queues the
// file names and answers first, because the dialogs are answered while the command is still
// running. An empty file queue answers Cancel. What was asked is recorded in m_dialogs, so a test
// can also prove that nothing was asked. Cases share the settings folder m_config but not the
// editor.
class TestDocuments : public EditorTestBase
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void typedAbcSavesFiveBytesAndASecondSaveAddsNothing();
    void openThenSaveAddsABreakOnlyWhereMissing_data();
    void openThenSaveAddsABreakOnlyWhereMissing();
    void openedTextIsDecodedInCodePage();
    void savePermissionsAreKept();

    void newOnChangedNamedDocument_data();
    void newOnChangedNamedDocument();
    void newOnUnchangedDocumentDoesNotAsk();
    void openWithChanges_data();
    void openWithChanges();
    void openYesOnUnnamedDocumentShowsSaveDialog();
    void openCancelledInDialogChangesNothing();
    void openFailures_data();
    void openFailures();
    void dialogsStartWithDocumentFileName();
    void saveAsAddsNothingToRecentAndNextSaveUsesNewName();
    void saveWithoutNameCancelledWritesNothing();
    void menuItemsRunCommands();

    void commandLine_data();
    void commandLine();
    void commandLineNotTextFileShowsMessageAndStartupGoesOn();
    void commandLineRelativePathBecomesFull();

    void saveOntoSpecialFileIsRefused_data();
    void saveOntoSpecialFileIsRefused();
    void saveIntoFullDiskKeepsOldFile();
    void saveIntoUnwritablePlaceKeepsOldFile();
    void unencodableCharacterIsNamedAndNothingWritten();

private:
    // The three accessors go through m_editor at each call and keep no pointer, so they still fit
    // after a test calls cleanup() and init() halfway.
    Editor &editor() { return *m_editor; }
    TextField *field() { return m_editor->main()->txtMain; }
    Documents *docs() { return m_editor->documents(); }
    QString path(const QString &name) const { return m_files->path() + QLatin1Char('/') + name; }
    // Returns the full path of the file it wrote, or a null string if the bytes could not be
    // written.
    QString makeFile(const QString &name, const QByteArray &bytes)
    {
        QString p = path(name);
        if (!testenv::writeAll(p, bytes))
            return QString();
        return p;
    }
    // The name is queued before the call because OpenDocument() takes it from the queue while it
    // runs. With unsaved text in the field, an answer for the save prompt must be queued before
    // this as well.
    void openThroughDialog(const QString &p)
    {
        m_dialogs.files.enqueue(p);
        docs()->OpenDocument();
    }
    // Replaces the whole text in one go rather than key by key; it also sets the changed mark,
    // which the first test checks.
    void typeText(const QString &text) { field()->SetText(text); }

    // A member, so the folder outlives the single cases and is removed with the test object.
    QTemporaryDir m_config;
};

// Runs once before the cases. If a check in here fails, Qt Test runs none of them.
void TestDocuments::initTestCase()
{
    // A code page set in the caller's environment would otherwise change the bytes that the tests
    // expect.
    qunsetenv("TAGLOOM_CODEPAGE");
    QVERIFY(m_config.isValid());
    testenv::isolateSettings(m_config);
    // The byte strings in these tests are Windows-1251, so with another default code page the
    // later comparisons would fail for a misleading reason.
    QCOMPARE(CodePage::system().name().toLower(), QStringLiteral("windows-1251"));
}

// Qt Test calls this before each test function and before each data row, so no row sees the text,
// name or recent list left by the one before.
void TestDocuments::init()
{
    QVERIFY(openFreshEditor());
}

// Qt Test calls this after a failed case too, so the editor is closed even when a check returned
// early.
void TestDocuments::cleanup()
{
    closeEditor();
}

// The five bytes are "abc" plus CR LF: a new text without any line break gets that pair on its
// first save.
void TestDocuments::typedAbcSavesFiveBytesAndASecondSaveAddsNothing()
{
    typeText(QStringLiteral("abc"));
    QVERIFY(editor().main()->text_is_changed);
    const QString p = path(QStringLiteral("abc.htm"));
    // The document has no name yet, so SaveDocument() shows the save dialog and takes this path
    // from it.
    m_dialogs.files.enqueue(p);
    QVERIFY(docs()->SaveDocument());
    QCOMPARE(testenv::readAll(p), QByteArray("abc\r\n"));
    QVERIFY(!editor().main()->text_is_changed);
    QCOMPARE(docs()->fileName(), p);

    // Reopening brings the added break into the field. The text now ends in a break, so the next
    // save has nothing to append and the file stays at five bytes.
    openThroughDialog(p);
    QCOMPARE(field()->Text(), QStringLiteral("abc\r\n"));
    QVERIFY(!editor().main()->text_is_changed);
    QVERIFY(docs()->SaveDocument());
    QCOMPARE(testenv::readAll(p), QByteArray("abc\r\n"));
    QCOMPARE(m_dialogs.count(Kind::SaveFile), 1); // the second save knew the name
}

// The rows fix one rule: a text whose last character is CR or LF is saved as it is, any other gets
// one break in the style used most in the file. CR LF is taken when the file has no break at all.
void TestDocuments::openThenSaveAddsABreakOnlyWhereMissing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("added"); // what the save appends
    QByteArray everyByte;
    // Byte 26 is left out because a file holding it is refused on open, as openFailures() shows;
    // 255 values remain. The counter is an int, since a char could not reach 256 to end the loop.
    for (int b = 0; b < 256; ++b)
        if (b != 26)
            everyByte.append(char(b));
    // "Привет, мир" in Windows-1251 around every other byte value.
    const QByteArray cyrillic("\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0");
    QTest::newRow("crlf-lines") << QByteArray("<p>one</p>\r\n<p>two</p>\r\n") << QByteArray();
    QTest::newRow("lf-only") << QByteArray("a\nb\nc\n") << QByteArray();
    // Two LF breaks and a final "c": the missing break is added as LF, not CR LF.
    QTest::newRow("lf-only-no-final-break") << QByteArray("a\nb\nc") << QByteArray("\n");
    QTest::newRow("cr-only") << QByteArray("a\rb\rc") << QByteArray("\r");
    // The final CR counts as a break although the other break in the file is CR LF, so nothing is
    // added.
    QTest::newRow("ends-in-lone-cr") << QByteArray("a\r\nb\r") << QByteArray();
    // Each style once: CR LF wins the tie.
    QTest::newRow("mixed-ends") << QByteArray("a\r\nb\nc\rd") << QByteArray("\r\n");
    // There is no break to copy the style from, so CR LF is used.
    QTest::newRow("no-final-break") << QByteArray("last line") << QByteArray("\r\n");
    // The size must be given, or the array would end at the first NUL. Seven bytes are the six
    // written here plus the literal's own closing NUL, so this file ends in a NUL and not in "c".
    QTest::newRow("nul-bytes") << QByteArray("a\0b\0\0c", 7) << QByteArray("\r\n");
    // Even an empty text counts as lacking its final break: 0 bytes become 2.
    QTest::newRow("empty-file") << QByteArray() << QByteArray("\r\n");
    // One lone LF (byte 10) and one lone CR (byte 13): LF wins the tie with CR.
    QTest::newRow("cp1251-every-byte-but-26")
        << cyrillic + everyByte + cyrillic << QByteArray("\n");
}

void TestDocuments::openThenSaveAddsABreakOnlyWhereMissing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, added);
    const QString p = makeFile(QStringLiteral("doc.htm"), bytes);
    openThroughDialog(p);
    QCOMPARE(docs()->fileName(), p);
    // One character per byte: the code page is single-byte, CR LF is not folded into one character
    // and NUL bytes do not cut the text short. A mismatch here means that something was lost on
    // loading, before the save is even tried.
    QCOMPARE(field()->length(), bytes.size());
    QVERIFY(!editor().main()->text_is_changed);
    // No name is queued for this save; it goes to the path that the open has set.
    QVERIFY(docs()->SaveDocument());
    QCOMPARE(testenv::readAll(p), bytes + added);
    // The saved file ends in a break, so saving it again changes nothing.
    QVERIFY(docs()->SaveDocument());
    QCOMPARE(testenv::readAll(p), bytes + added);
}

void TestDocuments::openedTextIsDecodedInCodePage()
{
    // Six bytes for six Cyrillic letters; read as Latin-1 or UTF-8 they would not give this word.
    const QString p = makeFile(QStringLiteral("ru.htm"), QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2"));
    openThroughDialog(p);
    QCOMPARE(field()->Text(), QStringLiteral("Привет"));
}

// A save that puts a new file in place of the old one would lose the mode unless it carries it
// over; this test holds the save to that.
void TestDocuments::savePermissionsAreKept()
{
    const QString p = makeFile(QStringLiteral("perm.htm"), "old");
    // chmod() is not filtered by the umask, so the mode is exactly 0640 wherever the test runs.
    QVERIFY(::chmod(QFile::encodeName(p).constData(), 0640) == 0);
    openThroughDialog(p);
    typeText(QStringLiteral("new"));
    QVERIFY(docs()->SaveDocument());
    struct stat st;
    QVERIFY(::stat(QFile::encodeName(p).constData(), &st) == 0);
    // The mask drops the file type and keeps the permission bits together with set-user-ID,
    // set-group-ID and sticky, so an extra bit would show as well.
    QCOMPARE(int(st.st_mode & 07777), 0640);
    QCOMPARE(testenv::readAll(p), QByteArray("new\r\n"));
}

// Of the four rows just one keeps the text: Cancel in the save prompt. Cancel in the save dialog
// that follows Yes does not stop New, and the field is emptied all the same.
void TestDocuments::newOnChangedNamedDocument_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("saveAs"); // what the save dialog answers ("" Cancel)
    QTest::addColumn<bool>("saveDialogShown");
    QTest::addColumn<bool>("emptied");
    QTest::newRow("yes-save-dialog-cancelled") << int(Answer::Yes) << QString() << true << true;
    QTest::newRow("yes-saved-under-new-name")
        << int(Answer::Yes) << QStringLiteral("new.htm") << true << true;
    QTest::newRow("no") << int(Answer::No) << QString() << false << true;
    QTest::newRow("cancel") << int(Answer::Cancel) << QString() << false << false;
}

// New drops the document name before it asks. That is why Yes leads to the save dialog even for a
// document that had a name, and why the name is empty afterwards in all four rows.
void TestDocuments::newOnChangedNamedDocument()
{
    QFETCH(int, answer);
    QFETCH(QString, saveAs);
    QFETCH(bool, saveDialogShown);
    QFETCH(bool, emptied);
    const QString old = makeFile(QStringLiteral("old.htm"), "old");
    openThroughDialog(old);
    typeText(QStringLiteral("changed"));
    // Forgets the open dialog recorded so far, so that asked.first() below is the save prompt and
    // asked.at(1) the save dialog.
    m_dialogs.clear();
    m_dialogs.answers.enqueue(Answer(answer));
    // The row holds a bare name because the folder is known only at run time. An empty name stays
    // empty, which the save dialog takes as Cancel.
    if (!saveAs.isEmpty())
        saveAs = path(saveAs);
    m_dialogs.files.enqueue(saveAs);

    editor().main()->menuItem(QStringLiteral("mnuFileNew"))->trigger();

    QCOMPARE(m_dialogs.messages(), QStringList{Documents::savePromptText()});
    QCOMPARE(m_dialogs.asked.first().title, QStringLiteral("Warning!"));
    QCOMPARE(m_dialogs.asked.first().buttons, Dialogs::Buttons::YesNoCancel);
    QCOMPARE(m_dialogs.asked.first().icon, Dialogs::Icon::None);
    QCOMPARE(m_dialogs.count(Kind::SaveFile), saveDialogShown ? 1 : 0);
    if (saveDialogShown) // the name was emptied before the prompt
        QCOMPARE(m_dialogs.asked.at(1).file.startName, QString());
    QCOMPARE(field()->Text(), emptied ? QString() : QStringLiteral("changed"));
    QCOMPARE(docs()->fileName(), QString());
    // The mark stays set in every row: after Cancel the edit is still there, and otherwise
    // emptying the field counts as a change itself.
    QVERIFY(editor().main()->text_is_changed);
    QCOMPARE(testenv::readAll(old), QByteArray("old")); // its own file is never written
    if (!saveAs.isEmpty())
        QCOMPARE(testenv::readAll(saveAs), QByteArray("changed\r\n"));
}

void TestDocuments::newOnUnchangedDocumentDoesNotAsk()
{
    // Opening clears the changed mark, so New has nothing to ask about.
    openThroughDialog(makeFile(QStringLiteral("a.htm"), "text"));
    m_dialogs.clear();
    docs()->NewDocument();
    QVERIFY(m_dialogs.asked.isEmpty());
    QCOMPARE(field()->Text(), QString());
    QCOMPARE(docs()->fileName(), QString());
    QVERIFY(editor().main()->text_is_changed); // emptying is a change
}

// Unlike New, Open keeps the name while it asks. Yes therefore writes straight to the old file
// without a save dialog, and Cancel leaves the name and the text as they were.
void TestDocuments::openWithChanges_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QByteArray>("oldOnDisk");
    QTest::addColumn<bool>("chosenLoaded");
    QTest::newRow("yes") << int(Answer::Yes) << QByteArray("edited\r\n") << true;
    QTest::newRow("no") << int(Answer::No) << QByteArray("old") << true;
    QTest::newRow("cancel") << int(Answer::Cancel) << QByteArray("old") << false;
}

void TestDocuments::openWithChanges()
{
    QFETCH(int, answer);
    QFETCH(QByteArray, oldOnDisk);
    QFETCH(bool, chosenLoaded);
    const QString old = makeFile(QStringLiteral("old.htm"), "old");
    const QString chosen = makeFile(QStringLiteral("chosen.htm"), "chosen");
    openThroughDialog(old);
    typeText(QStringLiteral("edited"));
    m_dialogs.clear();
    m_dialogs.answers.enqueue(Answer(answer));
    openThroughDialog(chosen);

    QCOMPARE(m_dialogs.messages(), QStringList{Documents::savePromptText()});
    QCOMPARE(m_dialogs.count(Kind::SaveFile), 0);
    QCOMPARE(testenv::readAll(old), oldOnDisk);
    // The chosen file is only read: it still lacks the final break that a save would have added.
    QCOMPARE(testenv::readAll(chosen), QByteArray("chosen"));
    if (chosenLoaded) {
        QCOMPARE(field()->Text(), QStringLiteral("chosen"));
        QCOMPARE(docs()->fileName(), chosen);
        QVERIFY(!editor().main()->text_is_changed);
        // The newest entry comes first. The extra parentheses are needed because the comma inside
        // the braces would otherwise split the macro's arguments.
        QCOMPARE(editor().recent()->entries(), (QStringList{chosen, old}));
    } else {
        QCOMPARE(field()->Text(), QStringLiteral("edited"));
        QCOMPARE(docs()->fileName(), old);
        QVERIFY(editor().main()->text_is_changed);
        QCOMPARE(editor().recent()->entries(), QStringList{old});
        // A following Save still writes to the old file.
        QVERIFY(docs()->SaveDocument());
        QCOMPARE(testenv::readAll(old), QByteArray("edited\r\n"));
    }
}

// Two file dialogs share one queue, and the open dialog comes first: the file to open is chosen
// before the prompt about the unsaved text. Queued the other way round, the two paths would swap
// roles.
void TestDocuments::openYesOnUnnamedDocumentShowsSaveDialog()
{
    const QString chosen = makeFile(QStringLiteral("chosen.htm"), "chosen");
    const QString saved = path(QStringLiteral("saved.htm"));
    typeText(QStringLiteral("draft"));
    m_dialogs.files.enqueue(chosen); // open dialog
    m_dialogs.answers.enqueue(Answer::Yes);
    m_dialogs.files.enqueue(saved); // save dialog
    docs()->OpenDocument();
    QCOMPARE(m_dialogs.count(Kind::OpenFile), 1);
    QCOMPARE(m_dialogs.count(Kind::SaveFile), 1);
    QCOMPARE(testenv::readAll(saved), QByteArray("draft\r\n"));
    QCOMPARE(field()->Text(), QStringLiteral("chosen"));
    QCOMPARE(docs()->fileName(), chosen);
}

void TestDocuments::openCancelledInDialogChangesNothing()
{
    typeText(QStringLiteral("draft"));
    // Gives the document a name without touching the disk, so the checks below can tell a kept
    // name from one that was never set.
    docs()->setFileName(path(QStringLiteral("draft.htm")));
    docs()->OpenDocument(); // the empty queue answers Cancel
    QCOMPARE(m_dialogs.count(Kind::OpenFile), 1);
    QCOMPARE(m_dialogs.count(Kind::Message), 0);
    QCOMPARE(field()->Text(), QStringLiteral("draft"));
    QCOMPARE(docs()->fileName(), path(QStringLiteral("draft.htm")));
    QVERIFY(editor().main()->text_is_changed);
}

// The six kinds of unreadable target share one outcome, so the row names only what to put at the
// path.
void TestDocuments::openFailures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("byte-26") << QStringLiteral("byte26");
    QTest::newRow("byte-26-at-end") << QStringLiteral("byte26end");
    QTest::newRow("missing") << QStringLiteral("missing");
    QTest::newRow("directory") << QStringLiteral("directory");
    QTest::newRow("fifo") << QStringLiteral("fifo");
    QTest::newRow("larger-than-allowed") << QStringLiteral("huge");
}

// An Open that fails shows no message: the field ends up empty, the document takes the chosen name
// and the recent list gets no entry.
void TestDocuments::openFailures()
{
    QFETCH(QString, kind);
    // For "missing" none of the branches applies and nothing is created at this path.
    QString p = path(QStringLiteral("target"));
    if (kind == QLatin1String("byte26"))
        makeFile(QStringLiteral("target"), QByteArray("text\x1Amore"));
    else if (kind == QLatin1String("byte26end"))
        makeFile(QStringLiteral("target"), QByteArray("a text file\r\n\x1A"));
    else if (kind == QLatin1String("directory"))
        QVERIFY(QDir().mkdir(p));
    else if (kind == QLatin1String("fifo"))
        QVERIFY(::mkfifo(QFile::encodeName(p).constData(), 0600) == 0);
    else if (kind == QLatin1String("huge")) {
        // A sparse file: large on paper, no disk used.
        QFile f(p);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // One byte over the limit, the smallest size that must be refused.
        QVERIFY(f.resize(textfile::kMaxFileSize + 1));
    }
    typeText(QStringLiteral("before"));
    // SetText() has set the mark; it is cleared by hand so that Open goes ahead without a save
    // prompt, which would spoil the check for no messages.
    editor().main()->text_is_changed = false;
    openThroughDialog(p); // would hang on a FIFO if it were opened for a blocking read
    QVERIFY(m_dialogs.messages().isEmpty());
    // The text is "before" until the open, so an empty field proves that the failed open replaced
    // it.
    QCOMPARE(field()->Text(), QString());
    QCOMPARE(docs()->fileName(), p);
    QVERIFY(editor().recent()->entries().isEmpty());
}

void TestDocuments::dialogsStartWithDocumentFileName()
{
    const QString p = makeFile(QStringLiteral("named.htm"), "x");
    openThroughDialog(p);
    m_dialogs.clear();
    // Nothing is queued, so both dialogs are cancelled and the document stays as it was. The size
    // of 2 below also shows that no save prompt came between them.
    docs()->OpenDocument();
    docs()->SaveDocumentAs();
    QCOMPARE(m_dialogs.asked.size(), 2);
    QCOMPARE(m_dialogs.asked.at(0).kind, Kind::OpenFile);
    QCOMPARE(m_dialogs.asked.at(0).file.startName, p);
    QVERIFY(m_dialogs.asked.at(0).file.filters.isEmpty());
    QCOMPARE(m_dialogs.asked.at(1).kind, Kind::SaveFile);
    QCOMPARE(m_dialogs.asked.at(1).file.startName, p);
    QVERIFY(!m_dialogs.asked.at(1).file.confirmOverwrite);
    QCOMPARE(docs()->fileName(), p); // both cancelled
}

void TestDocuments::saveAsAddsNothingToRecentAndNextSaveUsesNewName()
{
    const QString first = makeFile(QStringLiteral("first.htm"), "one");
    openThroughDialog(first);
    const QString second = path(QStringLiteral("second.htm"));
    m_dialogs.files.enqueue(second);
    QVERIFY(docs()->SaveDocumentAs());
    QCOMPARE(testenv::readAll(second), QByteArray("one\r\n"));
    // Open puts a file in the recent list and Save As does not, so "second.htm" is missing here
    // although it is now the document.
    QCOMPARE(editor().recent()->entries(), QStringList{first});
    typeText(QStringLiteral("two"));
    QVERIFY(docs()->SaveDocument());
    QCOMPARE(testenv::readAll(second), QByteArray("two\r\n"));
    // Still without a final break: neither save went back to the first file.
    QCOMPARE(testenv::readAll(first), QByteArray("one"));
}

// Cancelling the save dialog makes SaveDocument() return false, yet it is no failed write. Callers
// need lastWriteFailed() to tell the two apart.
void TestDocuments::saveWithoutNameCancelledWritesNothing()
{
    typeText(QStringLiteral("draft"));
    QVERIFY(!docs()->SaveDocument());
    QVERIFY(!docs()->lastWriteFailed());
    QCOMPARE(docs()->fileName(), QString());
    QVERIFY(editor().main()->text_is_changed);
    QVERIFY(QDir(m_files->path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
}

// Each command gets a text of its own before it runs, so the bytes on disk show which menu item
// wrote them and a dead item cannot pass on the result of the one before.
void TestDocuments::menuItemsRunCommands()
{
    frmMain *w = editor().main();
    const QString p = makeFile(QStringLiteral("m.htm"), "menu");
    m_dialogs.files.enqueue(p);
    w->menuItem(QStringLiteral("mnuFileOpen"))->trigger();
    QCOMPARE(field()->Text(), QStringLiteral("menu"));
    typeText(QStringLiteral("saved by popup"));
    w->menuItem(QStringLiteral("mnuPopUpTXTMAINSave"))->trigger();
    QCOMPARE(testenv::readAll(p), QByteArray("saved by popup\r\n"));
    typeText(QStringLiteral("saved by menu"));
    w->menuItem(QStringLiteral("mnuFileSave"))->trigger();
    QCOMPARE(testenv::readAll(p), QByteArray("saved by menu\r\n"));
    const QString other = path(QStringLiteral("other.htm"));
    m_dialogs.files.enqueue(other);
    w->menuItem(QStringLiteral("mnuFileSaveAs"))->trigger();
    QCOMPARE(testenv::readAll(other), QByteArray("saved by menu\r\n"));
}

// The name with two blanks in a row shows that the argument is taken as one path, neither split
// nor squeezed.
void TestDocuments::commandLine_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    QTest::newRow("plain") << QStringLiteral("page.htm") << true;
    QTest::newRow("blanks-kept-as-one-path") << QStringLiteral("my  page two.htm") << true;
    QTest::newRow("missing-no-message") << QStringLiteral("missing.htm") << false;
}

void TestDocuments::commandLine()
{
    QFETCH(QString, name);
    QFETCH(bool, exists);
    const QString p = path(name);
    if (exists)
        makeFile(name, "<html>\r\n");
    editor().LoadApplication(p);
    QVERIFY(m_dialogs.messages().isEmpty());
    QVERIFY(editor().main()->isVisible());
    QCOMPARE(field()->Text(), exists ? QStringLiteral("<html>\r\n") : QString());
    // A page that does not exist yet opens empty under its name: Save writes it there.
    QCOMPARE(docs()->fileName(), p);
    QVERIFY(!editor().main()->text_is_changed);
    // A file that does not exist becomes the document but is not listed as recent.
    QCOMPARE(editor().recent()->entries(), exists ? QStringList{p} : QStringList());
}

// The command line differs from the Open dialog here: a file holding byte 26 brings up a message
// and leaves the document unnamed, where Open stays silent and keeps the name.
void TestDocuments::commandLineNotTextFileShowsMessageAndStartupGoesOn()
{
    // The size of 4 keeps the zero byte at the end, which would be dropped without it.
    const QString p = makeFile(QStringLiteral("binary.bin"), QByteArray("MZ\x1A\x00", 4));
    // Shown by hand, since this part calls OpenCommandLineFile() directly and not the whole
    // start-up.
    editor().splash()->show();
    docs()->OpenCommandLineFile(p);
    QVERIFY(!editor().splash()->isVisible()); // hidden before the message
    QCOMPARE(m_dialogs.messages(), QStringList{Documents::notTextFileMessage()});
    QCOMPARE(m_dialogs.messages().first(),
             QStringLiteral("The file you are trying to open doesn't seem to be a text file. "
                            "The file cannot be opened."));
    QCOMPARE(m_dialogs.asked.first().buttons, Dialogs::Buttons::Ok);
    QCOMPARE(m_dialogs.asked.first().title, QString());
    QCOMPARE(field()->Text(), QString());
    QCOMPARE(docs()->fileName(), QString());

    // Through the whole start-up: the message, then the main window.
    cleanup();
    init();
    editor().LoadApplication(makeFile(QStringLiteral("binary.bin"), QByteArray("MZ\x1A\x00", 4)));
    QCOMPARE(m_dialogs.messages(), QStringList{Documents::notTextFileMessage()});
    QVERIFY(editor().main()->isVisible());
    QCOMPARE(field()->Text(), QString());
}

void TestDocuments::commandLineRelativePathBecomesFull()
{
    makeFile(QStringLiteral("rel.htm"), "rel");
    // The working directory belongs to the whole process, so later cases would inherit the change.
    const QString cwd = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_files->path()));
    docs()->OpenCommandLineFile(QStringLiteral("rel.htm"));
    // Put back before the checks, because a failing QCOMPARE returns at once and would leave the
    // directory changed.
    QDir::setCurrent(cwd);
    QCOMPARE(field()->Text(), QStringLiteral("rel"));
    QCOMPARE(docs()->fileName(), path(QStringLiteral("rel.htm")));
}

void TestDocuments::saveOntoSpecialFileIsRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("fifo") << QStringLiteral("fifo");
    QTest::newRow("character-device") << QStringLiteral("chardev");
    QTest::newRow("directory") << QStringLiteral("directory");
}

// A save must not swap a FIFO, a device or a directory for a regular file. Each row makes one,
// saves onto it and then checks that the same kind of object is still there.
void TestDocuments::saveOntoSpecialFileIsRefused()
{
    QFETCH(QString, kind);
    const QString p = path(QStringLiteral("special"));
    const QByteArray native = QFile::encodeName(p);
    mode_t type = 0;
    if (kind == QLatin1String("fifo")) {
        QVERIFY(::mkfifo(native.constData(), 0600) == 0);
        type = S_IFIFO;
    } else if (kind == QLatin1String("chardev")) {
        // A private copy of /dev/null, so a fault could never replace the real one.
        if (::mknod(native.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("cannot make a character device here (needs CAP_MKNOD)");
        type = S_IFCHR;
    } else {
        QVERIFY(QDir().mkdir(p));
        type = S_IFDIR;
    }
    typeText(QStringLiteral("text"));
    m_dialogs.files.enqueue(p);
    QVERIFY(!docs()->SaveDocumentAs());
    QVERIFY(docs()->lastWriteFailed());
    QVERIFY(editor().main()->text_is_changed);
    // A failed save names the file and the reason.
    QCOMPARE(m_dialogs.messages().size(), 1);
    QVERIFY(m_dialogs.messages().first().startsWith(QStringLiteral("Could not save ") + p
                                                    + QStringLiteral(": ")));
    QCOMPARE(m_dialogs.asked.last().icon, Dialogs::Icon::Warning);
    struct stat st;
    // lstat() looks at the entry itself, so a symbolic link put in its place would be noticed and
    // not followed.
    QVERIFY(::lstat(native.constData(), &st) == 0);
    QCOMPARE(st.st_mode & S_IFMT, type);
    if (type == S_IFCHR)
        QCOMPARE(st.st_rdev, makedev(1, 3));
    // QDir::System is needed for FIFOs and devices to be listed at all. The single entry shows
    // that no other visible file was left beside it.
    QCOMPARE(
        QDir(m_files->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
        QStringList{QStringLiteral("special")});
}

void TestDocuments::saveIntoFullDiskKeepsOldFile()
{
    // A file-size limit makes every write beyond it fail as a full disk would, also as root.
    const QByteArray old(3000, 'o');
    const QString p = makeFile(QStringLiteral("big.htm"), old);
    openThroughDialog(p);
    // 200000 one-byte characters, far over the limit of 4096 set below, while the old 3000 bytes
    // fit under it.
    typeText(QString(200000, QLatin1Char('n')));
    struct rlimit saved;
    QVERIFY(::getrlimit(RLIMIT_FSIZE, &saved) == 0);
    struct rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without special rights.
    small.rlim_cur = 4096;
    // By default SIGXFSZ ends the process. When it is ignored, the write fails with an error that
    // the save can handle.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QVERIFY(::setrlimit(RLIMIT_FSIZE, &small) == 0);
    // The result is kept and checked later: a QVERIFY that failed here would return with the low
    // limit still in force for the remaining tests.
    const bool ok = docs()->SaveDocument();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    QVERIFY(!ok);
    QVERIFY(editor().main()->text_is_changed);
    QCOMPARE(testenv::readAll(p), old);
    // Hidden files are listed too, so a half-written temporary file with a leading dot would show
    // up.
    QCOMPARE(QDir(m_files->path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("big.htm")});
}

void TestDocuments::saveIntoUnwritablePlaceKeepsOldFile()
{
    // A path below a regular file cannot be created, not even by root.
    const QString p = makeFile(QStringLiteral("page.htm"), "page");
    openThroughDialog(p);
    typeText(QStringLiteral("changed"));
    // Gives "page.htm/inside.htm", where the parent is a file. The system reports this as "Not a
    // directory", the text expected in the message below.
    m_dialogs.files.enqueue(p + QStringLiteral("/inside.htm"));
    QVERIFY(!docs()->SaveDocumentAs());
    QVERIFY(editor().main()->text_is_changed);
    QCOMPARE(testenv::readAll(p), QByteArray("page"));
    QCOMPARE(m_dialogs.messages(),
             QStringList{QStringLiteral("Could not save %1/inside.htm: Not a directory").arg(p)});
}

void TestDocuments::unencodableCharacterIsNamedAndNothingWritten()
{
    const QString p = makeFile(QStringLiteral("page.htm"), "page");
    openThroughDialog(p);
    // Windows-1251 has no U+4E2D. The escape takes exactly four hex digits, so "cd" is plain text
    // and the character stands at index 2.
    typeText(QStringLiteral("ab\u4E2Dcd"));
    QVERIFY(!docs()->SaveDocument());
    QVERIFY(docs()->lastWriteFailed());
    QCOMPARE(testenv::readAll(p), QByteArray("page"));
    QVERIFY(editor().main()->text_is_changed);
    QCOMPARE(m_dialogs.messages().size(), 1);
    const QString message = m_dialogs.messages().first();
    QVERIFY2(message.contains(QStringLiteral("U+4E2D")), qPrintable(message));
    QVERIFY(message.contains(QStringLiteral("\"\u4E2D\"")));
    QCOMPARE(field()->SelStart(), 2); // the character is selected, so it can be found
    QCOMPARE(field()->SelText(), QStringLiteral("\u4E2D"));

    // A character outside the basic plane is named whole.
    QCOMPARE(unencodableMessage(QStringLiteral("x\U0001F600"), 1, QStringLiteral("windows-1251"))
                 .contains(QStringLiteral("U+1F600")),
             true);
}

// Builds a main() that runs the class. The moc output is included below it because a class with
// Q_OBJECT that is declared in a .cpp file needs its generated code in the same file.
QTEST_MAIN(TestDocuments)
#include "test_documents.moc"
