// Work is never lost: an editor killed with unsaved text offers it again at the next start,
// and every save that fails says so, keeps the text changed and leaves the old file whole.
#include "faultsupport.h"

#include "documents/documents.h"
#include "documents/documentsafety.h"
#include "shell/editor.h"
#include "shell/frmmain.h"
#include "common/codepage.h"
#include "common/recoveryjournal.h"
#include "common/settingsstore.h"
#include "common/textfield.h"
#include "support/editortestbase.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using Answer = Dialogs::Answer;

namespace {

using faults::becomePlainUser;
using faults::giveToPlainUser;
using faults::plainGid;
using faults::plainUid;
using faults::setMode;

// Runs the editor in forked child processes and judges it from the parent by the files left on
// disk and the dialogs recorded. One test kills a child that holds typed text, then starts a new
// editor that takes the text back and saves it. The other saves in a child with dropped rights, a
// file-size limit or a FIFO as target and gets the findings back as a report. The parent's own
// editor must be gone before a fork, as its journal thread would not exist in the child. Both work
// under the folder that init() prepares.
ino_t inodeOf(const QString &path)
{
    // lstat looks at the name itself, so a link put in the file's place would show as another
    // inode. 0 stands for a path that cannot be read.
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// The old file: longer than the full-disk limit, so a half-written file would show.
QByteArray oldBytes()
{
    QByteArray b;
    // Ten lines of 16 bytes and forty of 17 make 840 bytes, against the limit of 64 in the
    // full-disk row.
    for (int i = 0; i < 50; ++i)
        b += "old line " + QByteArray::number(i) + " \xEF\xF0\xE8\r\n";
    return b;
}

// Typed: Cyrillic letters and CR LF line ends, longer than the full-disk limit.
QString typedText()
{
    // Twenty lines of 15 characters and 32 more give 332. The text ends without a line break, so
    // the saved file is expected to hold one CR LF more.
    return QStringLiteral("\u0430\u0431\u0432 long line\r\n").repeated(20)
         + QStringLiteral(
               "\u041F\u0440\u0438\u0432\u0435\u0442, \u043C\u0438\u0440!\r\n"
               "\u0412\u0442\u043E\u0440\u0430\u044F \u0441\u0442\u0440\u043E\u043A\u0430\r\n"
               "end");
}

// What stands in the way of a save. Only the first case is expected to succeed, by writing into
// the existing file; the other three must fail with the page untouched.
enum class Failure { ReadOnlyFolderWritableFile, ReadOnlyFile, FullDisk, Fifo };

} // namespace

// Lets a data column carry Failure. The macro specialises a Qt template, so it stands outside the
// unnamed namespace.
Q_DECLARE_METATYPE(Failure)

class TestRecovery : public EditorTestBase
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void killedEditorsTextIsRestored_data();
    void killedEditorsTextIsRestored();
    void failedSaveIsSaidAloud_data();
    void failedSaveIsSaidAloud();

private:
    QString path(const QString &name) const { return m_files->path() + QLatin1Char('/') + name; }
    QTemporaryDir m_config;
    // The folder a row has set to 0555, or empty. It is recorded so that cleanup() can open it
    // again even when the test stopped at a failed check.
    QString m_locked;
};

void TestRecovery::initTestCase()
{
    qunsetenv("TAGLOOM_CODEPAGE");
    QVERIFY(m_config.isValid());
    testenv::isolateSettings(m_config);
}

void TestRecovery::init()
{
    // This comes first because path() needs m_files. The state folder is set only afterwards, so
    // it takes the restart() below to give the test an editor started with it.
    QVERIFY(openFreshEditor());
    // A temporary folder starts as 0700. 0711 lets the plain user pass through to paths it knows,
    // without being able to list the folder.
    QVERIFY(setMode(m_files->path(), 0711));
    qputenv("XDG_STATE_HOME", QFile::encodeName(path(QStringLiteral("state"))));
    restart();
    m_locked.clear();
}

void TestRecovery::cleanup()
{
    // Without write permission on the folder, an ordinary user could not delete what is inside it.
    if (!m_locked.isEmpty())
        setMode(m_locked, 0755);
    closeEditor();
}

void TestRecovery::killedEditorsTextIsRestored_data()
{
    QTest::addColumn<bool>("named");
    QTest::addColumn<bool>("byTimer");
    QTest::addColumn<bool>("edits"); // typing after the first journal: edits appended to it
    // The journal written by its timer once typing paused, or handed over at once.
    QTest::newRow("command-line-file-journal-by-timer") << true << true << false;
    QTest::newRow("command-line-file-journal-flushed") << true << false << false;
    QTest::newRow("unnamed-document-journal-flushed") << false << false << false;
    QTest::newRow("command-line-file-edit-log-by-timer") << true << true << true;
    QTest::newRow("unnamed-document-edit-log-flushed") << false << false << true;
}

void TestRecovery::killedEditorsTextIsRestored()
{
    QFETCH(bool, named);
    QFETCH(bool, byTimer);
    QFETCH(bool, edits);
    const QString page = path(QStringLiteral("page.htm"));
    QVERIFY(testenv::writeAll(page, oldBytes()));
    QString text = typedText();
    const QString firstText = text;
    // The edits: Cyrillic letters around a CR LF at the end, a CR LF and the letters around it
    // taken out of the first line, a letter typed over a selection.
    const qsizetype firstEnd = text.indexOf(QLatin1String("\r\n"));
    // Traced on the first line: its CR LF starts at 13, so remove(12, 4) takes the last letter,
    // the CR LF and the first letter of the next line, and two lines become one. The child makes
    // the same edits in the same order, since each position counts on the ones before.
    if (edits) {
        text += QStringLiteral("\u0434\u0430\r\n\u0438");
        text.remove(firstEnd - 1, 4);
        text.replace(0, 2, QStringLiteral("\u044f"));
    }

    // The first editor types, its journal reaches the disk, and it is killed: no close
    // handling, no destructors. It runs in a child forked while this process runs alone.
    m_editor.reset();
    // fork copies only the calling thread. A lock held by another thread at that moment would stay
    // locked in the child for good.
    QVERIFY2(faults::waitUntilAlone(), qPrintable(faults::unsafeThreads().join(QLatin1Char(' '))));
    int fds[2];
    QVERIFY(::pipe(fds) == 0);
    // The child gets a copy of unflushed output, which would appear twice if both processes wrote
    // it out.
    std::fflush(stdout);
    const pid_t pid = ::fork();
    QVERIFY(pid >= 0);
    if (pid == 0) {
        ::close(fds[0]);
        ScriptedDialogs dialogs;
        SettingsStore store;
        Editor editor(dialogs, store, m_files->path());
        if (named)
            editor.documents()->OpenCommandLineFile(page);
        TextField *field = editor.main()->txtMain;
        field->SetText(firstText);
        const QString journal = editor.safety()->journal().journalFile();
        QByteArray first;
        if (edits) {
            // The whole text has to be on disk before the edits begin; its bytes are kept in
            // first, to be compared with the start of the later journal.
            editor.safety()->journal().writeNow();
            editor.safety()->journal().writer().waitForIdle();
            first = testenv::readAll(journal);
            field->SetSelStart(field->length());
            field->SetSelText(QStringLiteral("\u0434\u0430\r\n\u0438"));
            field->SetSelStart(firstEnd - 1);
            field->SetSelLength(4);
            field->SetSelText(QString());
            field->SetSelStart(0);
            field->SetSelLength(2);
            field->SetSelText(QStringLiteral("\u044f"));
            editor.safety()->textChanged();
        }
        if (byTimer) {
            QElapsedTimer clock;
            clock.start();
            // With edits the journal exists already, so existence proves nothing; it must have
            // grown past the first snapshot.
            const auto written = [&] {
                return QFileInfo::exists(journal)
                    && (!edits || QFileInfo(journal).size() > first.size());
            };
            // The timer fires only while events are processed. Giving up after 20 seconds stays
            // below the parent's 30, so a missing journal is reported as such and not as silence.
            while (!written() && clock.elapsed() < 20000) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
                ::usleep(20000);
            }
            // The file can be seen before its last bytes are written, so the writer is left to
            // finish.
            editor.safety()->journal().writer().waitForIdle();
        } else {
            editor.safety()->journal().writeNow();
            editor.safety()->journal().writer().waitForIdle();
        }
        // With edits, they were appended after the whole text written first.
        const QByteArray bytes = testenv::readAll(journal);
        const bool appended = bytes.size() > first.size() && bytes.startsWith(first);
        // One letter tells the parent the outcome: x for no journal, e for edits that were not
        // appended, r for ready. Without edits the append check is ignored.
        const char ready = !QFileInfo::exists(journal) ? 'x' : edits && !appended ? 'e' : 'r';
        if (::write(fds[1], &ready, 1) != 1)
            ::_exit(3);
        // Waiting here keeps the editor alive until the kill. Leaving the block would run its
        // destructors and the test would no longer show a crash.
        for (;;)
            ::pause();
    }
    ::close(fds[1]);
    // The parent has closed its own write end, so a child that dies early ends the pipe: poll
    // returns, read gives 0 bytes and heard is false without the full wait.
    struct pollfd p = {fds[0], POLLIN, 0};
    char ready = 0;
    const bool heard = ::poll(&p, 1, 30000) == 1 && ::read(fds[0], &ready, 1) == 1;
    ::close(fds[0]);
    ::kill(pid, SIGKILL);
    // The child is killed and reaped before the checks below, because a failed QVERIFY leaves the
    // function at once.
    int status = 0;
    ::waitpid(pid, &status, 0);
    QVERIFY(heard);
    QCOMPARE(ready, 'r');
    // Death by SIGKILL shows that the child was still running, and had not crashed or left through
    // _exit(3).
    QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    QCOMPARE(testenv::readAll(page), oldBytes());

    // The next start offers the text; Yes (the default) puts it back exactly, unsaved.
    restart();
    m_editor->setScreenGeometry(QRect(0, 0, 1600, 1200));
    // The answer must be queued before loading, since the question is asked during
    // LoadApplication().
    m_dialogs.answers.enqueue(Answer::Yes);
    m_editor->LoadApplication(named ? page : QString());
    QCOMPARE(m_dialogs.messages().size(), 1);
    QVERIFY(m_dialogs.asked.first().hasDefault);
    QCOMPARE(m_dialogs.asked.first().defaultAnswer, Answer::Yes);
    TextField *field = m_editor->main()->txtMain;
    QCOMPARE(field->Text(), text);
    QCOMPARE(field->TextUtf8(), text.toUtf8());
    QVERIFY(m_editor->main()->text_is_changed);
    QCOMPARE(m_editor->documents()->fileName(), named ? page : QString());

    // Saved, it is on disk byte for byte, and no journal is left.
    const QString target = named ? page : path(QStringLiteral("new.htm"));
    if (!named)
        m_dialogs.files.enqueue(target);
    QVERIFY(m_editor->documents()->SaveDocument());
    QCOMPARE(testenv::readAll(target), CodePage::system().encode(text) + "\r\n");
    // The journal writer works on its own thread, so the folder is listed only once it is idle.
    m_editor->safety()->journal().writer().waitForIdle();
    QCOMPARE(QDir(recovery::defaultFolder()).entryList(QDir::Files), QStringList());

    // A third start offers nothing.
    restart();
    // Drops the record of the earlier offer, which would otherwise count as a message of this
    // start.
    m_dialogs.clear();
    m_editor->setScreenGeometry(QRect(0, 0, 1600, 1200));
    m_editor->LoadApplication(named ? page : QString());
    QVERIFY(m_dialogs.messages().isEmpty());
}

void TestRecovery::failedSaveIsSaidAloud_data()
{
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<bool>("expectOk");
    QTest::addColumn<QString>("reason");
    QTest::newRow("read-only-folder-writable-file-in-place")
        << Failure::ReadOnlyFolderWritableFile << true << QString();
    QTest::newRow("read-only-file-in-read-only-folder")
        << Failure::ReadOnlyFile << false << QStringLiteral("Permission denied");
    // The full disk is played by a file-size limit, so the system's reason is this one and not "No
    // space left on device".
    QTest::newRow("full-disk") << Failure::FullDisk << false << QStringLiteral("File too large");
    QTest::newRow("fifo-target") << Failure::Fifo << false << QStringLiteral("Not a regular file");
}

// The parent prepares folder, page and FIFO, the child saves and checks what the user sees, and
// the parent then checks the disk.
void TestRecovery::failedSaveIsSaidAloud()
{
    QFETCH(Failure, failure);
    QFETCH(bool, expectOk);
    QFETCH(QString, reason);
    const QString folder = path(QStringLiteral("site"));
    const QString page = folder + QStringLiteral("/page.htm");
    const QString fifo = folder + QStringLiteral("/fifo");
    const QString state = path(QStringLiteral("plainstate"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QDir().mkpath(state));
    QVERIFY(testenv::writeAll(page, oldBytes()));
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0644) == 0);
    // Permission bits do not stop root, so these two rows mean something only once the child has
    // given up its rights.
    const bool plainUser = failure == Failure::ReadOnlyFolderWritableFile
                        || failure == Failure::ReadOnlyFile;
    if (plainUser) {
        QVERIFY(setMode(page, failure == Failure::ReadOnlyFile ? 0444 : 0644));
        QVERIFY(giveToPlainUser(page));
        QVERIFY(giveToPlainUser(folder));
        QVERIFY(giveToPlainUser(state));
        QVERIFY(setMode(state, 0700));
        // Closed last, after the files in it have been made and handed over.
        QVERIFY(setMode(folder, 0555));
        m_locked = folder;
    }
    const QString target = failure == Failure::Fifo ? fifo : page;
    const QStringList before = faults::entries(folder);
    const ino_t inode = inodeOf(page);
    const QString text = typedText();

    m_editor.reset(); // the child starts its own; this one's journal thread must not run
    const faults::ChildResult r = faults::runInChild(
        [&] {
            faults::Checks c;
            ScriptedDialogs dialogs;
            SettingsStore store;
            Editor editor(dialogs, store, m_files->path());
            editor.documents()->OpenCommandLineFile(page);
            if (plainUser) {
                QString dropped = becomePlainUser();
                if (!dropped.isEmpty())
                    return dropped;
                // The in-place write keeps its backup in this user's recovery folder.
                qputenv("XDG_STATE_HOME", QFile::encodeName(state));
            }
            editor.main()->txtMain->SetText(text);
            bool ok = false;
            // The page is what was opened, so the FIFO is reached by saving under its name.
            // Opening a FIFO for writing normally blocks until there is a reader, so the refusal
            // has to come without such a wait.
            if (failure == Failure::Fifo) {
                dialogs.files.enqueue(fifo);
                ok = editor.documents()->SaveDocumentAs();
            } else {
                ok = editor.documents()->SaveDocument();
            }
            c.check(ok == expectOk, QStringLiteral("saved: %1").arg(ok));
            c.check(editor.main()->text_is_changed == !expectOk,
                    QStringLiteral("text_is_changed is %1").arg(editor.main()->text_is_changed));
            c.check(editor.main()->txtMain->Text() == text, QStringLiteral("the text changed"));
            const QStringList shown = dialogs.messages();
            if (expectOk) {
                c.check(shown.isEmpty(),
                        QStringLiteral("messages: ") + shown.join(QLatin1Char('|')));
                return c.report();
            }
            c.check(shown.size() == 1, QStringLiteral("messages: ") + shown.join(QLatin1Char('|')));
            // Guards last(), which must not be called on an empty list; the wrong count has been
            // noted already.
            if (shown.size() == 1) {
                const ScriptedDialogs::Asked &a = dialogs.asked.last();
                c.check(a.text.startsWith(QStringLiteral("Could not save %1: ").arg(target)),
                        QStringLiteral("message: ") + a.text);
                c.check(a.text.contains(reason), QStringLiteral("no reason: ") + a.text);
                c.check(a.icon == Dialogs::Icon::Warning, QStringLiteral("not a warning"));
                c.check(a.buttons == Dialogs::Buttons::Ok, QStringLiteral("not OK only"));
            }
            return c.report();
        },
        failure == Failure::FullDisk ? rlim_t(64) : faults::kNoLimit, 30000);
    QVERIFY2(r.ok, qPrintable(r.report));
    QCOMPARE(testenv::readAll(page),
             expectOk ? CodePage::system().encode(text) + "\r\n" : oldBytes());
    // In place: the same file; otherwise nothing new beside it, and the FIFO stays one.
    QCOMPARE(inodeOf(page), inode);
    QCOMPARE(faults::entries(folder), before);
    struct stat st;
    QVERIFY(::lstat(QFile::encodeName(fifo).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
}

// The editor's windows need the GUI application object this macro creates. The moc include follows
// because the Q_OBJECT class lives in a .cpp file.
QTEST_MAIN(TestRecovery)
#include "test_recovery.moc"
