// The document's safety: a change on disk asked about before a save overwrites it, the
// reload offer, the journal that follows the document, and the restore offer at start-up.
#include "documents/documents.h"
#include "documents/documentsafety.h"
#include "shell/editor.h"
#include "shell/frmmain.h"
#include "shell/undoredo.h"
#include "common/codepage.h"
#include "common/fileidentity.h"
#include "common/recoveryjournal.h"
#include "common/settingsstore.h"
#include "common/textfield.h"
#include "support/editortestbase.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>

using Answer = Dialogs::Answer;
using Kind = ScriptedDialogs::Kind;

namespace {

// The ways in which the opened file may change before the save. Content rewrites the same file,
// Replaced renames another file over the name, LinkSwappedIn puts a symbolic link there, Deleted
// removes it, and SecondInstance saves it from another Editor. It is declared as a metatype below
// because it serves as a test data column.
enum class DiskChange { Content, Replaced, LinkSwappedIn, Deleted, SecondInstance };

// A process that has ended, so its journals are offered.
recovery::ProcessStamp endedProcess()
{
    // The child leaves through _exit(), so it runs no exit handlers or Qt clean-up inherited from
    // the test. The parent waits for it, because a child not waited for stays in the process table
    // and its number would still look alive.
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    // The stamp of this process with just the number swapped, so its other fields still match the
    // running system.
    recovery::ProcessStamp s = recovery::ProcessStamp::current();
    s.pid = pid;
    return s;
}

// Gives the first message with exactly this text, or null if it was not asked. The pointer leads
// into d.asked, so it must not be used after the list is cleared or another dialog is recorded.
const ScriptedDialogs::Asked *findAsked(const ScriptedDialogs &d, const QString &text)
{
    for (const ScriptedDialogs::Asked &a : d.asked)
        if (a.kind == Kind::Message && a.text == text)
            return &a;
    return nullptr;
}

// Types text through key events, Cyrillic letters included.
void typeKeys(QWidget *widget, const QString &text)
{
    // Goes by UTF-16 unit, which suits the letters used here; a character outside the basic plane
    // would arrive as two halves.
    for (const QChar c : text) {
        // keyClicks() finds a key for ASCII characters. The others are sent as an unknown key that
        // carries the letter as its text.
        if (c.unicode() < 0x80) {
            QTest::keyClicks(widget, QString(c));
            continue;
        }
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Whether the journal file holds edits appended after its whole text.
bool hasEditBatch(const QString &path)
{
    // The file starts with header lines, one of them "length N", then comes an empty line, N bytes
    // of text and, if there are any, the edit batches.
    const QByteArray bytes = testenv::readAll(path);
    const qsizetype at = bytes.indexOf("\nlength ");
    const qsizetype body = bytes.indexOf("\n\n");
    // A file that is missing, has another first line or lacks one of the two marks counts as
    // having no batch.
    if (!bytes.startsWith("tagloom-recovery 2\n") || at < 0 || body < 0)
        return false;
    // The search starts one past "at" because "at" is itself a line break. "\nlength " is 8 bytes
    // long: with at = 20 and "12" as the number, the digits begin at 28, end is 30, and mid(28, 2)
    // gives "12".
    const qsizetype end = bytes.indexOf('\n', at + 1);
    const qint64 length = bytes.mid(at + 8, end - at - 8).toLongLong();
    // Skips the two line breaks and the N bytes of text. Looking at that exact place keeps the
    // word "edits" inside the document's own text from being taken for a batch.
    return bytes.mid(body + 2 + length).startsWith("edits ");
}

} // namespace

Q_DECLARE_METATYPE(DiskChange)

class TestDocumentSafety : public EditorTestBase
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void diskChangeAskedBeforeSave_data();
    void diskChangeAskedBeforeSave();
    void unchangedFileOrNewNameAsksNothing();
    void reloadOffer_data();
    void reloadOffer();
    void changeNoticedWhileActiveOrOnActivation();
    void journalGoesWithTheUnsavedText_data();
    void journalGoesWithTheUnsavedText();
    void sessionEndKeepsTheUnsavedText();
    void journalNeverOlderThanLimits_data();
    void journalNeverOlderThanLimits();
    void restoreOfferedAtStartup_data();
    void restoreOfferedAtStartup();
    void editsJournalledAsMade_data();
    void editsJournalledAsMade();
    void fileChangedOnDiskStillRestoresTheUnsavedText();
    void unprotectedMarkGoesWithTheUnsavedText_data();
    void unprotectedMarkGoesWithTheUnsavedText();
    void restoreBringsBackTheJournalsFormat();
    void reopenAfterAFailedSaveKeepsTheText();

private:
    TextField *field() { return m_editor->main()->txtMain; }
    Documents *docs() { return m_editor->documents(); }
    QString path(const QString &name) const { return m_files->path() + QLatin1Char('/') + name; }
    // The name must be in the queue before OpenDocument() runs, since the dialog is answered
    // inside the call.
    void openThroughDialog(const QString &p)
    {
        m_dialogs.files.enqueue(p);
        docs()->OpenDocument();
    }
    // Writes the journal now instead of waiting for the quiet time, then waits for the writer,
    // which works in the background; without that wait the file might not be there yet. Calling it
    // again after further edits brings the same file up to date.
    QString journalOfThisEditor()
    {
        m_editor->safety()->journal().writeNow();
        m_editor->safety()->journal().writer().waitForIdle();
        return m_editor->safety()->journal().journalFile();
    }

    // Holds the settings for the whole run; the journals go to a folder of their own for each
    // case.
    QTemporaryDir m_config;
};

// Runs once. It keeps a code page from the caller's environment, and the user's own settings, out
// of the tests.
void TestDocumentSafety::initTestCase()
{
    qunsetenv("TAGLOOM_CODEPAGE");
    QVERIFY(m_config.isValid());
    testenv::isolateSettings(m_config);
}

void TestDocumentSafety::init()
{
    // Comes first because the journal folder set below lies inside the folder of the test files.
    QVERIFY(openFreshEditor());
    // Each case starts with an empty journal folder of its own.
    qputenv("XDG_STATE_HOME", QFile::encodeName(m_files->path() + QStringLiteral("/state")));
    // The variable was set after the editor had been created, so a new editor is started that has
    // it from the beginning.
    restart();
}

void TestDocumentSafety::cleanup()
{
    closeEditor();
}

// Five changes with both answers give ten rows, named like "content-no" and "content-yes".
void TestDocumentSafety::diskChangeAskedBeforeSave_data()
{
    QTest::addColumn<DiskChange>("change");
    QTest::addColumn<bool>("overwrite");
    const struct {
        const char *name;
        DiskChange change;
    } changes[] = {{"content", DiskChange::Content},
                   {"replaced", DiskChange::Replaced},
                   {"link-swapped-in", DiskChange::LinkSwappedIn},
                   {"deleted", DiskChange::Deleted},
                   {"second-instance-saved", DiskChange::SecondInstance}};
    for (const auto &c : changes) {
        QTest::newRow(qPrintable(QStringLiteral("%1-no").arg(QLatin1String(c.name))))
            << c.change << false;
        QTest::newRow(qPrintable(QStringLiteral("%1-yes").arg(QLatin1String(c.name))))
            << c.change << true;
    }
}

// The file is opened and edited, then changed from outside, and only then saved. The save must
// notice the change whatever its kind, ask once, and write only after Yes.
void TestDocumentSafety::diskChangeAskedBeforeSave()
{
    QFETCH(DiskChange, change);
    QFETCH(bool, overwrite);
    const QString p = path(QStringLiteral("page.htm"));
    const QString other = path(QStringLiteral("other.htm"));
    QVERIFY(testenv::writeAll(p, "old\r\n"));
    QVERIFY(testenv::writeAll(other, "someone else's file\r\n"));
    openThroughDialog(p);
    field()->SetText(QStringLiteral("mine"));

    switch (change) {
    case DiskChange::Content: {
        // The same file, written over where it stands.
        QFile f(p);
        // Truncating and rewriting keeps the same file under the name, so here it is the content
        // and not the file itself that differs. The block around it closes the file, and so
        // flushes it, before the save.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(f.write("theirs, longer\r\n") > 0);
        break;
    }
    case DiskChange::Replaced:
        // The rename puts a different file under the old name in one step, as programs do that
        // save through a temporary file.
        QVERIFY(testenv::writeAll(p + QStringLiteral(".new"), "theirs, longer\r\n"));
        QVERIFY(::rename(QFile::encodeName(p + QStringLiteral(".new")).constData(),
                         QFile::encodeName(p).constData())
                == 0);
        break;
    case DiskChange::LinkSwappedIn:
        QVERIFY(QFile::remove(p));
        // The second argument is the name of the link: p now leads to the other file, so a write
        // that followed it would destroy that file's text.
        QVERIFY(QFile::link(other, p));
        break;
    case DiskChange::Deleted:
        QVERIFY(QFile::remove(p));
        break;
    case DiskChange::SecondInstance: {
        // The second editor has dialogs and settings of its own, so its questions do not mix with
        // those of the first. It is declared after them and is therefore destroyed before them.
        // All three are gone before the first editor saves.
        ScriptedDialogs d2;
        SettingsStore s2;
        Editor second(d2, s2, m_files->path());
        d2.files.enqueue(p);
        second.documents()->OpenDocument();
        second.main()->txtMain->SetText(QStringLiteral("theirs, longer"));
        QVERIFY(second.documents()->SaveDocument());
        break;
    }
    }
    // QFileInfo::exists() follows links, so this is false only for the deleted file.
    const bool existed = QFileInfo::exists(p);
    // Taken after the change and before the save, as the state that a refused save must leave
    // behind.
    const QByteArray onDisk = existed ? testenv::readAll(p) : QByteArray();

    // Only the overwrite question uses this answer: the document has a name, so Save asks for
    // none.
    m_dialogs.answers.enqueue(overwrite ? Answer::Yes : Answer::No);
    const bool ok = docs()->SaveDocument();

    const ScriptedDialogs::Asked *q = findAsked(m_dialogs,
                                                QString::fromLatin1(kChangedOnDiskQuestion));
    // On failure this prints the messages that did come up, joined with a bar.
    QVERIFY2(q, qPrintable(m_dialogs.messages().join(QLatin1Char('|'))));
    QCOMPARE(q->buttons, Dialogs::Buttons::YesNo);
    QCOMPARE(q->icon, Dialogs::Icon::Warning);
    QVERIFY(q->hasDefault);
    // The default is No, so pressing Enter without reading does not overwrite the other version.
    QCOMPARE(q->defaultAnswer, Answer::No);
    // Someone else's file is never touched through a link that appeared after the open.
    QCOMPARE(testenv::readAll(other), QByteArray("someone else's file\r\n"));

    // For example, "deleted-yes" is written and creates the file anew, while "link-swapped-in-yes"
    // is not written in spite of the answer.
    const bool written = overwrite && change != DiskChange::LinkSwappedIn;
    QCOMPARE(ok, written);
    QCOMPARE(m_editor->main()->text_is_changed, !written);
    if (written) {
        QCOMPARE(testenv::readAll(p), QByteArray("mine\r\n"));
        // Saved: the next save finds its own file and asks nothing.
        field()->SetText(QStringLiteral("mine again"));
        m_dialogs.clear();
        QVERIFY(docs()->SaveDocument());
        QVERIFY(m_dialogs.messages().isEmpty());
        return;
    }
    // After No a deleted file must stay deleted; a save that had already created it would fail
    // here.
    QCOMPARE(QFileInfo::exists(p), existed);
    if (existed)
        QCOMPARE(testenv::readAll(p), onDisk);
    if (overwrite) {
        // Yes over a link swapped in: the writer refuses, and says so.
        QCOMPARE(m_dialogs.messages().size(), 2);
        // The first message is the question, the last one the report of the refused write.
        QVERIFY2(m_dialogs.messages().last().startsWith(QStringLiteral("Could not save ") + p),
                 qPrintable(m_dialogs.messages().last()));
        QVERIFY(QFileInfo(p).isSymLink());
    } else {
        QCOMPARE(m_dialogs.messages().size(), 1);
    }
}

// After a save the editor must take the file it has just written as the known state, or the second
// save would ask about the editor's own change.
void TestDocumentSafety::unchangedFileOrNewNameAsksNothing()
{
    const QString p = path(QStringLiteral("page.htm"));
    QVERIFY(testenv::writeAll(p, "old\r\n"));
    openThroughDialog(p);
    field()->SetText(QStringLiteral("one"));
    QVERIFY(docs()->SaveDocument());
    field()->SetText(QStringLiteral("two"));
    QVERIFY(docs()->SaveDocument());
    QCOMPARE(testenv::readAll(p), QByteArray("two\r\n"));

    // Save As under a new name: the name was just chosen, the old file's change is no matter.
    QVERIFY(testenv::writeAll(p, "changed elsewhere\r\n"));
    const QString q = path(QStringLiteral("copy.htm"));
    field()->SetText(QStringLiteral("three"));
    m_dialogs.files.enqueue(q);
    QVERIFY(docs()->SaveDocumentAs());
    QCOMPARE(testenv::readAll(q), QByteArray("three\r\n"));
    QCOMPARE(testenv::readAll(p), QByteArray("changed elsewhere\r\n"));
    QVERIFY(m_dialogs.messages().isEmpty());
}

// In the last row Yes is queued but must go unused, since no offer may appear.
void TestDocumentSafety::reloadOffer_data()
{
    QTest::addColumn<bool>("unsaved");
    QTest::addColumn<Answer>("answer");
    QTest::newRow("yes-reloads") << false << Answer::Yes;
    QTest::newRow("no-keeps-text-and-is-not-repeated") << false << Answer::No;
    QTest::newRow("unsaved-changes-no-offer") << true << Answer::Yes;
}

// Calls checkDisk() directly, so the outcome depends neither on the file watcher nor on window
// activation; the next test covers those.
void TestDocumentSafety::reloadOffer()
{
    QFETCH(bool, unsaved);
    QFETCH(Answer, answer);
    const QString p = path(QStringLiteral("page.htm"));
    QVERIFY(testenv::writeAll(p, "old"));
    openThroughDialog(p);
    if (unsaved)
        field()->SetText(QStringLiteral("mine"));
    const QString before = field()->Text();
    // The two high bytes are the Cyrillic letters U+0430 and U+0431 in Windows-1251, so the reload
    // must decode the file as the open does.
    QVERIFY(testenv::writeAll(p, "new \xE0\xE1"));

    m_dialogs.answers.enqueue(answer);
    m_editor->safety()->checkDisk();
    const ScriptedDialogs::Asked *q = findAsked(m_dialogs,
                                                QString::fromLatin1(recovery::kReloadQuestion));
    if (unsaved) {
        // The document's own changes are never replaced; the next Save asks instead.
        QVERIFY(!q);
        QCOMPARE(field()->Text(), before);
        // The Yes queued above was not used. Left in the queue, it would answer the overwrite
        // question and let the save go through.
        m_dialogs.answers.clear();
        m_dialogs.answers.enqueue(Answer::No);
        QVERIFY(!docs()->SaveDocument());
        QVERIFY(findAsked(m_dialogs, QString::fromLatin1(kChangedOnDiskQuestion)));
        return;
    }
    QVERIFY(q);
    QCOMPARE(q->buttons, Dialogs::Buttons::YesNo);
    QVERIFY(q->hasDefault);
    // Here the default is Yes: the offer comes only when there are no unsaved changes that a
    // reload could lose.
    QCOMPARE(q->defaultAnswer, Answer::Yes);
    if (answer == Answer::Yes) {
        QCOMPARE(field()->Text(), QStringLiteral("new \u0430\u0431"));
        QVERIFY(!m_editor->main()->text_is_changed);
        // The reloaded file is the one read now: a save asks nothing.
        field()->SetText(QStringLiteral("x"));
        m_dialogs.clear();
        QVERIFY(docs()->SaveDocument());
        QVERIFY(m_dialogs.messages().isEmpty());
        return;
    }
    QCOMPARE(field()->Text(), before);
    // The declined change is not offered again; a further change is.
    m_dialogs.clear();
    // The file is the same as when the offer was declined, so the second check must stay silent.
    // Without that memory the question would come back at each check.
    m_editor->safety()->checkDisk();
    QVERIFY(m_dialogs.messages().isEmpty());
    // Differs from the declined version in both content and length, so it counts as a new change.
    QVERIFY(testenv::writeAll(p, "newer, and longer"));
    m_editor->safety()->checkDisk();
    QCOMPARE(m_dialogs.messages(), QStringList{QString::fromLatin1(recovery::kReloadQuestion)});
}

// Nothing in here calls checkDisk(); the question has to come from the running editor, so the test
// needs real window activation and event processing.
void TestDocumentSafety::changeNoticedWhileActiveOrOnActivation()
{
    const QString p = path(QStringLiteral("page.htm"));
    QVERIFY(testenv::writeAll(p, "old"));
    openThroughDialog(p);
    frmMain *main = m_editor->main();
    main->show();
    main->activateWindow();
    // Without activation the second half could not work, so the test is skipped there rather than
    // failed.
    if (!QTest::qWaitForWindowActive(main))
        QSKIP("this platform does not activate windows");
    const QString reload = QString::fromLatin1(recovery::kReloadQuestion);

    // Active: the watcher notices the change by itself.
    m_dialogs.answers.enqueue(Answer::No);
    QVERIFY(testenv::writeAll(p, "changed by another program"));
    // Runs the event loop and compares again until the message is there or the time is up, since a
    // watcher reports with some delay.
    QTRY_COMPARE(m_dialogs.messages(), QStringList{reload});

    // Inactive: nothing is asked until the window is active again.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    m_dialogs.clear();
    m_dialogs.answers.enqueue(Answer::Yes);
    QVERIFY(testenv::writeAll(p, "changed again, while away"));
    // Gives the watcher time to report. Checked at once, the empty list would prove nothing.
    QTest::qWait(200);
    QVERIFY(m_dialogs.messages().isEmpty());
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main));
    // The change made while the window was inactive is not lost, merely held back, and activation
    // brings the one question.
    QTRY_COMPARE(m_dialogs.messages(), QStringList{reload});
    QCOMPARE(field()->Text(), QStringLiteral("changed again, while away"));
}

// Three of the steps leave no unsaved text that is still wanted, so the journal must go. Cancel on
// closing keeps the text, and the journal with it.
void TestDocumentSafety::journalGoesWithTheUnsavedText_data()
{
    QTest::addColumn<QString>("step");
    QTest::newRow("saved") << QStringLiteral("save");
    QTest::newRow("new-document") << QStringLiteral("new");
    QTest::newRow("close-answered-no") << QStringLiteral("close-no");
    QTest::newRow("close-answered-cancel-keeps-it") << QStringLiteral("close-cancel");
}

// Runs from a journal known to be on disk with the right path and text, so a missing file at the
// end means that it was removed and not that it was never written.
void TestDocumentSafety::journalGoesWithTheUnsavedText()
{
    QFETCH(QString, step);
    const QString p = path(QStringLiteral("page.htm"));
    QVERIFY(testenv::writeAll(p, "old"));
    openThroughDialog(p);
    field()->SetText(QStringLiteral("unsaved \u0442\u0435\u043A\u0441\u0442\r\n"));
    const QString journal = journalOfThisEditor();
    QVERIFY(QFileInfo::exists(journal));
    const recovery::ReadResult r = recovery::JournalStore().read(journal);
    QVERIFY(r.ok);
    QCOMPARE(r.journal.documentPath, p);
    QCOMPARE(r.journal.text, field()->TextUtf8());

    if (step == QLatin1String("save")) {
        QVERIFY(docs()->SaveDocument());
    } else if (step == QLatin1String("new")) {
        // New asks because the text has unsaved changes. No gives them up, and the journal that
        // protects them goes too.
        m_dialogs.answers.enqueue(Answer::No); // the save prompt: don't save
        docs()->NewDocument();
    } else {
        m_editor->main()->show();
        // The same closing prompt with two answers: No gives up the text and closes, Cancel keeps
        // the editor open with its text.
        m_dialogs.answers.enqueue(step == QLatin1String("close-no") ? Answer::No : Answer::Cancel);
        m_editor->main()->close();
    }
    // The writer works in the background, so it must be idle before the folder is looked at.
    m_editor->safety()->journal().writer().waitForIdle();
    QCOMPARE(QFileInfo::exists(journal), step == QLatin1String("close-cancel"));
    // Counting the files also catches a journal left behind under another name, which the check
    // above would miss.
    QCOMPARE(QDir(recovery::defaultFolder()).entryList(QDir::Files).size(),
             step == QLatin1String("close-cancel") ? 1 : 0);
}

void TestDocumentSafety::sessionEndKeepsTheUnsavedText()
{
    // The session ends without asking: the text typed a moment ago is journalled at once,
    // not 2 s later, when the program is gone.
    const QString p = path(QStringLiteral("page.htm"));
    QVERIFY(testenv::writeAll(p, "old"));
    openThroughDialog(p);
    m_editor->main()->show();
    field()->SetText(QStringLiteral("typed just now \u0439"));
    // Asks for the name and does not write. The next line proves that the quiet time has not
    // passed yet, so whatever is found later was written by the closing.
    const QString journal = m_editor->safety()->journal().journalFile();
    QVERIFY(!QFileInfo::exists(journal));
    QVERIFY(m_editor->main()->closeForSessionEnd(false));
    QVERIFY(m_dialogs.messages().isEmpty());
    // Read without waiting for the writer: the journal must be complete when closeForSessionEnd()
    // returns, as the process may be ended right after it.
    const recovery::ReadResult r = recovery::JournalStore().read(journal);
    QVERIFY(r.ok);
    QCOMPARE(r.journal.text, QStringLiteral("typed just now \u0439").toUtf8());
    QCOMPARE(testenv::readAll(p), QByteArray("old"));
}

void TestDocumentSafety::journalNeverOlderThanLimits_data()
{
    // Gaps between keystrokes in milliseconds, repeated for the whole run.
    QTest::addColumn<QList<int>>("gaps");
    QTest::addColumn<int>("keys");
    // 2000 keys 90 ms apart make 180 s without a real pause, so here the longest wait has to force
    // the writes.
    QTest::newRow("steady-typing") << QList<int>{90} << 2000;
    // 60 pauses of 1990 ms make about 119 s in which the next key keeps coming just before the
    // text counts as quiet.
    QTest::newRow("pauses-just-under-quiet") << QList<int>{1990} << 60;
    // One round of the six gaps takes 10270 ms, and 300 keys make 50 rounds, which mixes writes
    // after a pause with writes in the middle of typing.
    QTest::newRow("bursts-and-pauses") << QList<int>{50, 50, 50, 3000, 120, 7000} << 300;
    // A single change with nothing after it: the quiet time alone must bring it to disk.
    QTest::newRow("one-key") << QList<int>{0} << 1;
}

// Simulates minutes of typing without waiting for them. The scheduler gets its clock, its timer
// and its write action as functions, and the loop moves the clock by hand from one due time to the
// next.
void TestDocumentSafety::journalNeverOlderThanLimits()
{
    // A fake clock and timer: every change is on disk within the quiet time once typing
    // stops, and never waits longer than the longest wait while it goes on.
    QFETCH(QList<int>, gaps);
    QFETCH(int, keys);
    qint64 now = 0;
    // When the timer is due, or -1 if none is running. The scheduler stops it by asking for a
    // negative delay.
    qint64 timerAt = -1;
    qint64 oldestUnwritten = -1; // when the oldest change not yet journalled was made
    qint64 worstAge = 0;
    QList<qint64> writes;
    recovery::JournalScheduler s([&] { return now; },
                                 [&](qint64 delay) { timerAt = delay < 0 ? -1 : now + delay; },
                                 [&] {
                                     writes << now;
                                     // Measured from the oldest change that this write covers, as
                                     // that one has been at risk the longest.
                                     worstAge = qMax(worstAge, now - oldestUnwritten);
                                     oldestUnwritten = -1;
                                 });
    // Fires whatever falls due up to "until", in order, setting the clock to each due time first,
    // so that the scheduler sees the moment at which a real timer would have fired.
    const auto runTimerUntil = [&](qint64 until) {
        while (timerAt >= 0 && timerAt <= until) {
            now = timerAt;
            // Cleared before the call, because timerFired() may start the timer again and that new
            // time must not be wiped out.
            timerAt = -1;
            s.timerFired();
        }
        now = until;
    };
    for (int k = 0; k < keys; ++k) {
        // The gaps are used in turn: with six of them, key 6 takes the first gap again. The sum is
        // worked out before the call, so moving the clock inside does not affect it.
        runTimerUntil(now + gaps.at(k % gaps.size()));
        s.textChanged();
        // Only the first change after a write sets the time; later keys must not make the waiting
        // text look younger.
        if (oldestUnwritten < 0)
            oldestUnwritten = now;
    }
    const qint64 lastKey = now;
    // A minute without keys lets the last pending write come due.
    runTimerUntil(now + 60000);
    // No change is left unwritten once typing has stopped.
    QVERIFY(oldestUnwritten < 0);
    QVERIFY(!writes.isEmpty());
    QVERIFY2(worstAge <= recovery::JournalScheduler::kMaxWaitMs,
             qPrintable(QString::number(worstAge)));
    // The limit above covers steady typing; this one covers its end, where the shorter quiet time
    // counts from the last key.
    QVERIFY(writes.last() - lastKey <= recovery::JournalScheduler::kQuietMs);
}

// With a command-line file the restored text goes over the loaded one; without a name it goes into
// an empty document.
void TestDocumentSafety::restoreOfferedAtStartup_data()
{
    QTest::addColumn<bool>("named");
    QTest::addColumn<Answer>("answer");
    QTest::newRow("command-line-file-yes") << true << Answer::Yes;
    QTest::newRow("command-line-file-no") << true << Answer::No;
    QTest::newRow("unnamed-yes") << false << Answer::Yes;
    QTest::newRow("unnamed-no") << false << Answer::No;
}

// Plays the start after a crash: a journal of a process that has ended is put in the folder, then
// the program starts and must offer it.
void TestDocumentSafety::restoreOfferedAtStartup()
{
    QFETCH(bool, named);
    QFETCH(Answer, answer);
    const QString p = path(QStringLiteral("page.htm"));
    QVERIFY(testenv::writeAll(p, "on disk\r\n"));
    // What an editor that ended left: Cyrillic text with CR LF line ends.
    const QByteArray unsaved =
        QStringLiteral("\u041F\u0440\u0438\u0432\u0435\u0442\r\n\u043C\u0438\u0440").toUtf8();
    recovery::JournalStore store;
    // The folder must exist before the journal is written, as no editor has written a journal in
    // it yet in this case.
    QVERIFY(recovery::ensurePrivateFolder(store.folder()).ok);
    recovery::Journal j;
    j.documentPath = named ? p : QString();
    j.written = QDateTime::currentDateTimeUtc();
    // The owner must no longer be running, or the journal would belong to a live editor and not be
    // offered.
    j.owner = endedProcess();
    j.text = unsaved;
    // The name is made from the document path and the owner, so both must be filled in first.
    const QString journal = store.fileFor(j.documentPath, j.owner);
    QVERIFY(store.write(journal, j).ok);

    m_editor->setScreenGeometry(QRect(0, 0, 1600, 1200));
    m_dialogs.answers.enqueue(answer);
    m_editor->LoadApplication(named ? p : QString());

    const ScriptedDialogs::Asked *q = findAsked(m_dialogs, recovery::restoreQuestion(j.documentPath,
                                                                                     j.written));
    QVERIFY2(q, qPrintable(m_dialogs.messages().join(QLatin1Char('|'))));
    QCOMPARE(q->buttons, Dialogs::Buttons::YesNo);
    QVERIFY(q->hasDefault);
    QCOMPARE(q->defaultAnswer, Answer::Yes);
    // Either answer is the user's choice: the old journal goes; after Yes only once this
    // editor's journal of the restored text is on disk, so a crash in between loses nothing.
    m_editor->safety()->journal().writer().waitForIdle();
    QVERIFY(!QFileInfo::exists(journal));
    // After Yes the restored text is unsaved again and needs a journal of its own; after No there
    // is nothing to protect.
    QCOMPARE(QFileInfo::exists(m_editor->safety()->journal().journalFile()), answer == Answer::Yes);
    QCOMPARE(docs()->fileName(), named ? p : QString());
    // What the field held before any restore: the loaded file, or nothing for an unnamed document.
    const QString fileText = named ? QStringLiteral("on disk\r\n") : QString();
    if (answer == Answer::No) {
        QCOMPARE(field()->Text(), fileText);
        QVERIFY(!m_editor->main()->text_is_changed);
        return;
    }
    QCOMPARE(field()->TextUtf8(), unsaved);
    QVERIFY(m_editor->main()->text_is_changed);
    // One change: a single Undo gives back what was there before.
    m_editor->undo()->UndoChange();
    QCOMPARE(field()->Text(), fileText);
}

// Edits made through keys or the selection are appended to the journal. Writing the whole text, at
// once or in pieces, makes a fresh full copy instead.
void TestDocumentSafety::editsJournalledAsMade_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<bool>("appended"); // the edits appended, not the whole text written
    QTest::newRow("typing-cyrillic") << QStringLiteral("type") << true;
    QTest::newRow("backspace-over-crlf") << QStringLiteral("backspace-crlf") << true;
    QTest::newRow("delete-multibyte-letters") << QStringLiteral("delete") << true;
    QTest::newRow("selection-across-crlf-typed-over") << QStringLiteral("over-crlf") << true;
    QTest::newRow("enter-and-selected-text") << QStringLiteral("enter") << true;
    QTest::newRow("whole-text-written-is-a-full-copy") << QStringLiteral("whole") << false;
    QTest::newRow("text-written-in-pieces-is-a-full-copy") << QStringLiteral("pieces") << false;
}

// The letter typed first makes the text unsaved, and the first journal holds it whole. The
// operation of the row follows, the journal is brought up to date, and the text read back must
// match the field.
void TestDocumentSafety::editsJournalledAsMade()
{
    // What the field holds is what the journal gives back, byte for byte: the edits from
    // the field's notifications, replayed over the whole text written first.
    QFETCH(QString, op);
    QFETCH(bool, appended);
    const QString p = path(QStringLiteral("page.htm"));
    // Windows-1251 with CR LF: "<p>Привет</p>\r\nмир\r\nend".
    QVERIFY(testenv::writeAll(p, "<p>\xcf\xf0\xe8\xe2\xe5\xf2</p>\r\n\xec\xe8\xf0\r\nend"));
    openThroughDialog(p);
    const QByteArray loaded = field()->TextUtf8();
    // After "<p>". The letter takes index 3, so the text is now "<p>", the new letter, the six
    // letters of the word, "</p>" and CR LF. The positions below count from there.
    field()->SetSelStart(3);
    typeKeys(field(), QStringLiteral("\u0434"));
    // This first write sets the full text that later edits are appended to; the name is kept for
    // reading the file again.
    const QString journal = journalOfThisEditor();
    QCOMPARE(recovery::JournalStore().read(journal).journal.text, field()->TextUtf8());

    if (op == QLatin1String("type")) {
        field()->SetSelStart(6);
        typeKeys(field(), QStringLiteral("\u0436\u0451 x"));
    } else if (op == QLatin1String("backspace-crlf")) {
        field()->SetSelStart(16); // just after the first CR LF
        QTest::keyClick(field(), Qt::Key_Backspace);
        QTest::keyClick(field(), Qt::Key_Backspace);
    } else if (op == QLatin1String("delete")) {
        // Index 4 in the field is byte 5 in UTF-8, because the letter at index 3 takes two bytes.
        // A journal that mixed up characters and bytes would go wrong here.
        field()->SetSelStart(4);
        QTest::keyClick(field(), Qt::Key_Delete);
        QTest::keyClick(field(), Qt::Key_Delete);
    } else if (op == QLatin1String("over-crlf")) {
        field()->SetSelStart(12);
        // Covers indexes 12 to 17: two characters of the tag, CR, LF and two letters of the next
        // line. One typed letter replaces them, so a removal and an insertion are journalled
        // together.
        field()->SetSelLength(6); // "p>\r\nми"
        typeKeys(field(), QStringLiteral("\u044f"));
    } else if (op == QLatin1String("enter")) {
        field()->SetSelStart(field()->length());
        QTest::keyClick(field(), Qt::Key_Return);
        field()->SetSelText(QStringLiteral("\u0432\u0441\u0451\r\n"));
    } else if (op == QLatin1String("pieces")) {
        // As a large file is read: the whole text is never at hand as one.
        const QByteArray a = QStringLiteral("\u041d\u043e").toUtf8();
        const QByteArray b = QStringLiteral("\u0432\u044b\u0439\r\n").toUtf8();
        // The total is announced first and counted in UTF-8 bytes: two letters make 4, three
        // letters and CR LF make 8, so 12 here.
        field()->beginPieces(a.size() + b.size());
        field()->appendPiece(a);
        // A journal due between the pieces waits: half a text is no text to restore.
        const QByteArray before = testenv::readAll(journal);
        m_editor->safety()->journal().writeNow();
        m_editor->safety()->journal().writer().waitForIdle();
        // The old journal must still be there byte for byte, neither emptied nor holding the first
        // piece.
        QCOMPARE(testenv::readAll(journal), before);
        field()->appendPiece(b);
        field()->endPieces();
        // An edit after the pieces shows that the journal is kept up again once endPieces() has
        // been called.
        field()->SetSelStart(2);
        typeKeys(field(), QStringLiteral("\u0436"));
    } else {
        field()->SetText(QStringLiteral("\u041d\u043e\u0432\u044b\u0439\r\n"));
    }
    QVERIFY(field()->TextUtf8() != loaded);
    journalOfThisEditor();
    const recovery::ReadResult r = recovery::JournalStore().read(journal);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.journal.text, field()->TextUtf8());
    // Equal text alone would not show how it got there; this tells appended edits from a fresh
    // full copy.
    QCOMPARE(hasEditBatch(journal), appended);
}

// The file is changed between the whole text in the journal and the edits appended to it. Edits
// that were replayed over the file on disk would give a wrong text here.
void TestDocumentSafety::fileChangedOnDiskStillRestoresTheUnsavedText()
{
    // The journal holds its own whole text: another program's change to the file on disk
    // can never turn the edits into a wrong text.
    const QString p = path(QStringLiteral("page.htm"));
    QVERIFY(testenv::writeAll(p, "\xcf\xf0\xe8\xe2\xe5\xf2\r\n"));
    openThroughDialog(p);
    field()->SetSelStart(field()->length());
    typeKeys(field(), QStringLiteral("\u043c\u0438\u0440"));
    const QString journal = journalOfThisEditor();
    QVERIFY(testenv::writeAll(p, "changed by another program, longer than before\r\n"));
    field()->SetSelStart(0);
    QTest::keyClick(field(), Qt::Key_Delete);
    QTest::keyClick(field(), Qt::Key_Return);
    journalOfThisEditor();
    // Makes sure that the journal really has edits to replay, or the test would prove nothing.
    QVERIFY(hasEditBatch(journal));
    const QByteArray unsaved = field()->TextUtf8();

    // As an editor that ended would have left it.
    recovery::JournalStore store;
    // The journal of this test belongs to a process that still runs. Its bytes are copied
    // unchanged under the name that an ended process would have used.
    const QString left = store.fileFor(p, endedProcess());
    QVERIFY(testenv::writeAll(left, testenv::readAll(journal)));
    restart();
    m_editor->setScreenGeometry(QRect(0, 0, 1600, 1200));
    m_dialogs.answers.enqueue(Answer::Yes);
    m_editor->LoadApplication(p);
    // One message, the restore question: the file that has changed in the meantime brings up no
    // second one.
    QCOMPARE(m_dialogs.messages().size(), 1);
    QCOMPARE(field()->TextUtf8(), unsaved);
    QVERIFY(m_editor->main()->text_is_changed);
    // Gone once this editor's journal of the text is written.
    m_editor->safety()->journal().writer().waitForIdle();
    QVERIFY(!QFileInfo::exists(left));
}

void TestDocumentSafety::unprotectedMarkGoesWithTheUnsavedText_data()
{
    QTest::addColumn<QString>("how"); // what leaves nothing unsaved
    QTest::newRow("saved") << QStringLiteral("save");
    QTest::newRow("new-answered-no") << QStringLiteral("new");
}

// When no journal can be written, the editor says so once. The mark must go as soon as nothing is
// unsaved, even though the folder is still unusable.
void TestDocumentSafety::unprotectedMarkGoesWithTheUnsavedText()
{
    QFETCH(QString, how);
    // A file where the recovery folder should be: no journal can be written.
    const QString recovery = m_files->path() + QStringLiteral("/state/tagloom/recovery");
    // Creates the parent folders and stops above the last part, whose place a plain file takes
    // next.
    QVERIFY(QDir().mkpath(QFileInfo(recovery).path()));
    QVERIFY(testenv::writeAll(recovery, "a file"));
    const QString p = path(QStringLiteral("page.htm"));
    QVERIFY(testenv::writeAll(p, "on disk\r\n"));
    openThroughDialog(p);
    DocumentSafety *safety = m_editor->safety();
    // The spies must be there before the typing, as they miss signals sent earlier.
    QSignalSpy marks(safety, &DocumentSafety::protectionChanged);
    QSignalSpy statuses(safety, &DocumentSafety::statusMessage);
    typeKeys(field(), QStringLiteral("typed"));
    journalOfThisEditor();
    // The failure is reported from the background write, so the signal may come a little later.
    QTRY_COMPARE(marks.size(), 1);
    // The first argument tells whether the text is protected, the second gives the reason if it is
    // not.
    QCOMPARE(marks.first().at(0).toBool(), false);
    QVERIFY(marks.first().at(1).toString().contains(QLatin1String("is not a folder")));
    QCOMPARE(statuses.size(), 1);
    QCOMPARE(statuses.first().at(0).toString(),
             DocumentSafety::unprotectedStatus(marks.first().at(1).toString()));
    // The same failure again is not a new change of the mark.
    typeKeys(field(), QStringLiteral("x"));
    journalOfThisEditor();
    // Leaves time for a second signal that should not come; without it the count could be read too
    // early.
    QTest::qWait(50);
    QCOMPARE(marks.size(), 1);
    if (how == QLatin1String("save")) {
        QVERIFY(docs()->SaveDocument());
    } else {
        m_dialogs.answers.enqueue(Answer::No);
        docs()->NewDocument();
    }
    // Compared without waiting: the mark is already gone when the save or New returns.
    QCOMPARE(marks.size(), 2);
    QCOMPARE(marks.last().at(0).toBool(), true);
    QVERIFY(safety->isProtected());
    QVERIFY(safety->unprotectedReason().isEmpty());
}

// The journal's encoding and line end must win over what opening the file detects, or the next
// save would write the text in a form that the user did not choose.
void TestDocumentSafety::restoreBringsBackTheJournalsFormat()
{
    // A file that detection reads as the default code page with LF line ends; a journal
    // that says KOI8-R and CR, as the user chose them before the crash.
    const QString p = path(QStringLiteral("page.htm"));
    QVERIFY(testenv::writeAll(p, "hello\n"));
    recovery::JournalStore store;
    QVERIFY(recovery::ensurePrivateFolder(store.folder()).ok);
    recovery::Journal j;
    j.documentPath = p;
    j.written = QDateTime::currentDateTimeUtc();
    j.owner = endedProcess();
    // Both differ from what the file on disk suggests, so the checks below can pass only with the
    // values from the journal.
    j.encoding = "koi8-r";
    j.lineEnd = "cr";
    j.text = QStringLiteral("\u041f\u0440\u0438\u0432\u0435\u0442\n\u043c\u0438\u0440").toUtf8();
    QVERIFY(store.write(store.fileFor(p, j.owner), j).ok);
    m_editor->setScreenGeometry(QRect(0, 0, 1600, 1200));
    m_dialogs.answers.enqueue(Answer::Yes);
    m_editor->LoadApplication(p);
    QCOMPARE(m_dialogs.messages().size(), 1);
    QCOMPARE(docs()->encoding(), Encoding(Encoding::Koi8R));
    QCOMPARE(docs()->lineEnd(), encoding::LineEnd::Cr);
    QCOMPARE(field()->TextUtf8(), j.text);
    QVERIFY(m_editor->main()->text_is_changed);
    // The new journal says the same.
    m_editor->safety()->journal().writer().waitForIdle();
    const recovery::ReadResult again = store.read(m_editor->safety()->journal().journalFile());
    QVERIFY2(again.ok, qPrintable(again.error));
    QCOMPARE(again.journal.encoding, QByteArray("koi8-r"));
    QCOMPARE(again.journal.lineEnd, QByteArray("cr"));
    // The journal written by hand set no identity; the editor's own one also records which file on
    // disk its text belongs to.
    QVERIFY(again.journal.identity.valid);
    // Saved in KOI8-R, with the document's own line break added at the end.
    QVERIFY(docs()->SaveDocument());
    // The LF inside the text stays as it is. The chosen CR applies just to the break that is added
    // at the end.
    QCOMPARE(testenv::readAll(p), QByteArray("\xf0\xd2\xc9\xd7\xc5\xd4\n\xcd\xc9\xd2\r"));
}

// Reopening in another encoding reads the file again and would drop the typed text. If the save
// before it does not go through, the reopening must stop and leave text, mark and journal alone.
void TestDocumentSafety::reopenAfterAFailedSaveKeepsTheText()
{
    const QString p = path(QStringLiteral("page.htm"));
    QVERIFY(testenv::writeAll(p, "on disk\r\n"));
    openThroughDialog(p);
    typeKeys(field(), QStringLiteral("typed"));
    const QString typed = field()->Text();
    const QString journal = journalOfThisEditor();
    QVERIFY(QFileInfo::exists(journal));
    // Changed on disk: the save prompt's Yes asks whether to overwrite, and No stops it.
    QVERIFY(testenv::writeAll(p, "changed by another program\r\n"));
    // Picks KOI8-R at once, so no encoding dialog has to be answered.
    docs()->setEncodingChooser([](QWidget *, const QString &, Encoding, bool) {
        return EncodingChoice{true, Encoding::Koi8R, false};
    });
    // Used in this order: Yes to saving the unsaved text, then No to overwriting the file that has
    // changed on disk.
    m_dialogs.answers.enqueue(Answer::Yes);
    m_dialogs.answers.enqueue(Answer::No);
    docs()->ReopenWithEncoding();
    QCOMPARE(m_dialogs.messages().size(), 2);
    QCOMPARE(m_dialogs.messages().last(), QString::fromLatin1(kChangedOnDiskQuestion));
    // The text would differ here had the file been read again in KOI8-R.
    QCOMPARE(field()->Text(), typed);
    QVERIFY(m_editor->main()->text_is_changed);
    m_editor->safety()->journal().writer().waitForIdle();
    // The text is still unsaved, so the failed attempt must not remove its journal.
    QVERIFY(QFileInfo::exists(journal));
    QCOMPARE(testenv::readAll(p), QByteArray("changed by another program\r\n"));
}

// Makes this file a test program of its own; the moc output below is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestDocumentSafety)
#include "test_documentsafety.moc"
