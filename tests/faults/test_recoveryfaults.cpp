// Recovery under a second crash and a damaged recovery folder: editors killed in forked
// children at the moments that matter, journals that cannot be written, files swapped under
// an unedited page, journals reached through other spellings of a path, a huge damaged
// journal at start, and the temporary file a killed save leaves behind.
#include "faultsupport.h"

#include "documents/documents.h"
#include "documents/documentsafety.h"
#include "documents/frmencoding.h"
#include "shell/editor.h"
#include "shell/frmmain.h"
#include "common/encoding.h"
#include "common/recoveryjournal.h"
#include "common/settingsstore.h"
#include "common/textfield.h"
#include "common/textfile.h"
#include "support/editortestbase.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>
#include <optional>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

using Answer = Dialogs::Answer;

namespace {

enum class Fault {
    KillAfterYes,        // the restored editor is killed `delay` ms after Yes
    KillAfterReopen,     // killed after Reopen with Encoding; restored and saved
    DirectoryInstead,    // a folder takes the unedited page's place
    FifoInstead,         // a FIFO takes the unedited page's place
    JournalFolderIsLink, // the recovery folder is a symbolic link
    JournalFolderIsFile, // a file stands where the recovery folder should be
    JournalDiskFull,     // every write past a few bytes fails, as on a full disk
    SymlinkedFolder,     // the killed editor opened the page through a symlinked folder
    DotDotSpelling,      // ... through a path with ".."
    HugeJournalAtStart,  // a damaged 900 MB journal lies in the folder
    LeftoverTemporary,   // a save killed part way left its temporary file
};

// A child that runs an editor until it is killed: it tells the parent one byte when it is
// at the point the test kills it.
struct Child {
    pid_t pid = -1;
    int fd = -1;
};

[[noreturn]] void runUntilKilled()
{
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ::usleep(5000);
    }
}

Child spawn(const std::function<void(const std::function<void(char)> &say)> &body)
{
    Child c;
    if (!faults::waitUntilAlone())
        return c;
    int fds[2];
    if (::pipe(fds) != 0)
        return c;
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        body([fd = fds[1]](char ch) {
            if (::write(fd, &ch, 1) != 1)
                ::_exit(3);
        });
        runUntilKilled();
    }
    ::close(fds[1]);
    c.pid = pid;
    c.fd = fds[0];
    return c;
}

// What the child said (0 when it said nothing in time).
char heard(const Child &c, int timeoutMs = 60000)
{
    struct pollfd p = {c.fd, POLLIN, 0};
    char ch = 0;
    if (::poll(&p, 1, timeoutMs) != 1 || ::read(c.fd, &ch, 1) != 1)
        return 0;
    return ch;
}

bool killNow(Child &c)
{
    if (c.pid <= 0)
        return false;
    ::kill(c.pid, SIGKILL);
    int status = 0;
    ::waitpid(c.pid, &status, 0);
    ::close(c.fd);
    c.pid = -1;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

void pump(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ::usleep(2000);
    }
}

recovery::ProcessStamp endedProcess()
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    recovery::ProcessStamp s = recovery::ProcessStamp::current();
    s.pid = pid;
    return s;
}

qint64 statusKb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

bool holdsCyrillic(Encoding e)
{
    qsizetype bad = -1;
    e.encode(u"\u043c\u0438\u0440", &bad);
    return bad < 0;
}

const QString kTyped = QStringLiteral("\u043c\u0438\u0440 typed\r\n");
const QString kOnDisk = QStringLiteral("<p>on disk</p>\r\n");

} // namespace

Q_DECLARE_METATYPE(Fault)

class TestRecoveryFaults : public EditorTestBase
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void recoveryHolds_data();
    void recoveryHolds();

private:
    QString path(const QString &name) const { return m_files->path() + QLatin1Char('/') + name; }
    QString recoveryFolder() const { return path(QStringLiteral("state/tagloom/recovery")); }
    /** An editor in a child opens path, types kTyped at the end and journals it, and is
     *  killed. False when it did not get that far. */
    bool typeAndKill(const QString &openAs, std::optional<Encoding> reopenAs = std::nullopt,
                     const QString &typed = kTyped);
    /** The next start on path: one question, answered Yes; the text expected comes back. */
    void startAndRestore(const QString &page, const QString &expected);

    void killAfterYes(int delayMs);
    void killAfterReopen(Encoding e);
    void notRegularFile(Fault fault);
    void unwritableJournal(Fault fault);
    void otherSpelling(Fault fault);
    void hugeJournalAtStart();
    void leftoverTemporary();

    QTemporaryDir m_config;
};

void TestRecoveryFaults::initTestCase()
{
    qunsetenv("TAGLOOM_CODEPAGE");
    QVERIFY(m_config.isValid());
    testenv::isolateSettings(m_config);
}

void TestRecoveryFaults::init()
{
    QVERIFY(openFreshEditor());
    qputenv("XDG_STATE_HOME", QFile::encodeName(path(QStringLiteral("state"))));
    restart();
}

void TestRecoveryFaults::cleanup()
{
    closeEditor();
}

void TestRecoveryFaults::recoveryHolds_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<int>("encoding");
    for (const int ms : {200, 1000, 2000, 3000})
        QTest::addRow("killed-%d-ms-after-restore", ms) << Fault::KillAfterYes << ms << 0;
    for (const Encoding e : Encoding::all())
        QTest::addRow("killed-after-reopen-as-%s", qPrintable(e.name()))
            << Fault::KillAfterReopen << 0 << int(e.id());
    QTest::newRow("folder-swapped-in-under-unedited-page") << Fault::DirectoryInstead << 0 << 0;
    QTest::newRow("fifo-swapped-in-under-unedited-page") << Fault::FifoInstead << 0 << 0;
    QTest::newRow("journal-folder-is-a-symlink") << Fault::JournalFolderIsLink << 0 << 0;
    QTest::newRow("journal-folder-is-a-file") << Fault::JournalFolderIsFile << 0 << 0;
    QTest::newRow("journal-disk-full") << Fault::JournalDiskFull << 0 << 0;
    QTest::newRow("page-opened-through-symlinked-folder") << Fault::SymlinkedFolder << 0 << 0;
    QTest::newRow("page-opened-through-dotdot") << Fault::DotDotSpelling << 0 << 0;
    QTest::newRow("damaged-900-mb-journal-at-start") << Fault::HugeJournalAtStart << 0 << 0;
    QTest::newRow("leftover-temporary-file-of-killed-save") << Fault::LeftoverTemporary << 0 << 0;
}

void TestRecoveryFaults::recoveryHolds()
{
    QFETCH(Fault, fault);
    QFETCH(int, delayMs);
    QFETCH(int, encoding);
    switch (fault) {
    case Fault::KillAfterYes:
        return killAfterYes(delayMs);
    case Fault::KillAfterReopen:
        return killAfterReopen(Encoding(Encoding::Id(encoding)));
    case Fault::DirectoryInstead:
    case Fault::FifoInstead:
        return notRegularFile(fault);
    case Fault::JournalFolderIsLink:
    case Fault::JournalFolderIsFile:
    case Fault::JournalDiskFull:
        return unwritableJournal(fault);
    case Fault::SymlinkedFolder:
    case Fault::DotDotSpelling:
        return otherSpelling(fault);
    case Fault::HugeJournalAtStart:
        return hugeJournalAtStart();
    case Fault::LeftoverTemporary:
        return leftoverTemporary();
    }
}

bool TestRecoveryFaults::typeAndKill(const QString &openAs, std::optional<Encoding> reopenAs,
                                     const QString &typed)
{
    m_editor.reset(); // no journal thread of this process may run across the fork
    Child c = spawn([&](const std::function<void(char)> &say) {
        ScriptedDialogs dialogs;
        SettingsStore store;
        Editor editor(dialogs, store, m_files->path());
        editor.documents()->OpenCommandLineFile(openAs);
        if (reopenAs) {
            const Encoding e = *reopenAs;
            editor.documents()->setEncodingChooser([e](QWidget *, const QString &, Encoding, bool) {
                return EncodingChoice{true, e, false};
            });
            editor.documents()->ReopenWithEncoding();
            if (editor.documents()->encoding() != e)
                say('e');
        }
        TextField *field = editor.main()->txtMain;
        field->SetSelStart(field->length());
        field->SetSelText(typed);
        editor.safety()->journal().writeNow();
        editor.safety()->journal().writer().waitForIdle();
        say(QFileInfo::exists(editor.safety()->journal().journalFile()) ? 'r' : 'x');
    });
    const char said = heard(c);
    const bool killed = killNow(c);
    return said == 'r' && killed;
}

void TestRecoveryFaults::startAndRestore(const QString &page, const QString &expected)
{
    restart();
    m_dialogs.clear();
    m_editor->setScreenGeometry(QRect(0, 0, 1600, 1200));
    m_dialogs.answers.enqueue(Answer::Yes);
    m_editor->LoadApplication(page);
    QCOMPARE(m_dialogs.messages().size(), 1);
    QVERIFY2(m_dialogs.messages().first().contains(QLatin1String("restore the unsaved text")),
             qPrintable(m_dialogs.messages().first()));
    QCOMPARE(m_editor->main()->txtMain->Text(), expected);
    QVERIFY(m_editor->main()->text_is_changed);
}

void TestRecoveryFaults::killAfterYes(int delayMs)
{
    const QString page = path(QStringLiteral("page.htm"));
    QVERIFY(testenv::writeAll(page, kOnDisk.toLatin1()));
    QVERIFY(typeAndKill(page));
    const QString expected = kOnDisk + kTyped;

    // The second editor restores the text and is killed soon after Yes, before or after its
    // own journal would fall due: at every moment one journal holds the text.
    m_editor.reset();
    Child c = spawn([&](const std::function<void(char)> &say) {
        ScriptedDialogs dialogs;
        dialogs.answers.enqueue(Answer::Yes);
        SettingsStore store;
        Editor editor(dialogs, store, m_files->path());
        editor.setScreenGeometry(QRect(0, 0, 1600, 1200));
        editor.LoadApplication(page);
        say(editor.main()->txtMain->Text() == expected ? 'r' : 'n');
    });
    const char said = heard(c);
    ::usleep(useconds_t(delayMs) * 1000);
    QVERIFY(killNow(c));
    QCOMPARE(said, 'r');

    // The third start offers it again.
    startAndRestore(page, expected);
    QCOMPARE(testenv::readAll(page), kOnDisk.toLatin1());
}

void TestRecoveryFaults::killAfterReopen(Encoding e)
{
    const bool cyrillic = holdsCyrillic(e);
    // Plain ASCII on disk: detection finds the default code page again (a mark only for the
    // encodings that write one), so only the journal knows the choice.
    const QString first = QStringLiteral("<p>page</p>\r\n");
    const QString typed = cyrillic ? kTyped : QStringLiteral("\u00e0 bient\u00f4t\r\n");
    const QString page = path(QStringLiteral("page.htm"));
    QVERIFY(testenv::writeAll(page, e.encodeFile(first)));
    QVERIFY(typeAndKill(page, e, typed));

    startAndRestore(page, first + typed);
    // Back in the encoding that was chosen, not the one detection finds again.
    QCOMPARE(m_editor->documents()->encoding().name(), e.name());
    QCOMPARE(m_editor->documents()->lineEnd(), encoding::LineEnd::CrLf);
    QVERIFY(m_editor->documents()->SaveDocument());
    QCOMPARE(testenv::readAll(page), e.encodeFile(first + typed));
    m_editor->safety()->journal().writer().waitForIdle();
    QCOMPARE(QDir(recoveryFolder()).entryList(QDir::Files), QStringList());
}

void TestRecoveryFaults::notRegularFile(Fault fault)
{
    const QString page = path(QStringLiteral("page.htm"));
    const QString saveAs = path(QStringLiteral("saved-as.htm"));
    QVERIFY(testenv::writeAll(page, kOnDisk.toLatin1()));
    const bool folder = fault == Fault::DirectoryInstead;
    m_editor.reset();
    const faults::ChildResult r = faults::runInChild(
        [&] {
            faults::Checks c;
            ScriptedDialogs dialogs;
            SettingsStore store;
            Editor editor(dialogs, store, m_files->path());
            editor.documents()->OpenCommandLineFile(page);
            TextField *field = editor.main()->txtMain;
            // Unedited: a reload would once have been offered, and Yes emptied the page.
            QFile::remove(page);
            const bool swapped = folder ? QDir().mkdir(page)
                                        : ::mkfifo(QFile::encodeName(page).constData(), 0644) == 0;
            c.check(swapped, QStringLiteral("could not swap the file"));
            // The folder: Yes, Save As; the FIFO: No, and the page stays.
            dialogs.answers.enqueue(folder ? Answer::Yes : Answer::No);
            dialogs.files.enqueue(saveAs);
            editor.safety()->checkDisk();
            const QStringList shown = dialogs.messages();
            c.check(shown.size() == 1, QStringLiteral("messages: ") + shown.join(QLatin1Char('|')));
            if (shown.size() == 1) {
                const QString what = folder ? QStringLiteral("a folder")
                                            : QStringLiteral("a FIFO (named pipe)");
                c.check(shown.first() == DocumentSafety::notRegularFileQuestion(page, what),
                        QStringLiteral("message: ") + shown.first());
                c.check(dialogs.asked.first().defaultAnswer == Answer::Yes,
                        QStringLiteral("Save As is not the default"));
                c.check(!shown.first().contains(QLatin1String("reload")),
                        QStringLiteral("reload offered: ") + shown.first());
            }
            c.check(field->Text() == kOnDisk, QStringLiteral("the page changed: ") + field->Text());
            if (folder) {
                c.check(testenv::readAll(saveAs) == kOnDisk.toLatin1(),
                        QStringLiteral("Save As did not write the text"));
                c.check(editor.documents()->fileName() == saveAs,
                        QStringLiteral("file name: ") + editor.documents()->fileName());
            } else {
                // Declined: not asked again for the same state.
                editor.safety()->checkDisk();
                c.check(dialogs.messages().size() == 1, QStringLiteral("asked again"));
                c.check(!QFileInfo::exists(saveAs), QStringLiteral("saved although declined"));
            }
            return c.report();
        },
        faults::kNoLimit, 30000);
    QVERIFY2(r.ok, qPrintable(r.report));
}

void TestRecoveryFaults::unwritableJournal(Fault fault)
{
    const QString page = path(QStringLiteral("page.htm"));
    QVERIFY(testenv::writeAll(page, kOnDisk.toLatin1()));
    const QString recovery = recoveryFolder();
    QVERIFY(QDir().mkpath(QFileInfo(recovery).path()));
    const QString elsewhere = path(QStringLiteral("elsewhere"));
    QString reason;
    if (fault == Fault::JournalFolderIsLink) {
        QVERIFY(QDir().mkpath(elsewhere));
        QVERIFY(QFile::link(elsewhere, recovery));
        reason = QStringLiteral("symbolic link, which is refused");
    } else if (fault == Fault::JournalFolderIsFile) {
        QVERIFY(testenv::writeAll(recovery, "not a folder"));
        reason = QStringLiteral("is not a folder");
    } else {
        reason = QStringLiteral("No space left for the recovery journal");
    }
    const bool full = fault == Fault::JournalDiskFull;
    m_editor.reset();
    const faults::ChildResult r = faults::runInChild(
        [&] {
            faults::Checks c;
            ScriptedDialogs dialogs;
            SettingsStore store;
            Editor editor(dialogs, store, m_files->path());
            editor.documents()->OpenCommandLineFile(page);
            DocumentSafety *safety = editor.safety();
            safety->setRepeatStatusMs(100);
            QStringList statuses;
            QList<bool> protection;
            QObject::connect(safety, &DocumentSafety::statusMessage, safety,
                             [&](const QString &t) { statuses << t; });
            QObject::connect(safety, &DocumentSafety::protectionChanged, safety,
                             [&](bool on, const QString &) { protection << on; });
            TextField *field = editor.main()->txtMain;
            field->SetSelStart(field->length());
            field->SetSelText(kTyped);
            safety->journal().writeNow();
            safety->journal().writer().waitForIdle();
            pump(50);
            // Said at once, with the reason, and the document is marked as not protected.
            c.check(!statuses.isEmpty(), QStringLiteral("nothing said"));
            if (!statuses.isEmpty()) {
                c.check(statuses.first().startsWith(
                            DocumentSafety::unprotectedStatus(QString()).left(30)),
                        QStringLiteral("status: ") + statuses.first());
                c.check(statuses.first().contains(reason),
                        QStringLiteral("no reason: ") + statuses.first());
            }
            c.check(protection == QList<bool>{false}, QStringLiteral("not marked unprotected"));
            c.check(!safety->isProtected(), QStringLiteral("isProtected"));
            c.check(safety->unprotectedReason().contains(reason),
                    QStringLiteral("reason: ") + safety->unprotectedReason());
            // Said again while it lasts (every minute; a tenth of a second here).
            const qsizetype once = statuses.size();
            pump(450);
            c.check(statuses.size() >= once + 2,
                    QStringLiteral("said %1 times only").arg(statuses.size()));
            if (full)
                return c.report();
            // Mended: the next good write clears it, and nothing more is said.
            QFile::remove(recovery);
            field->SetSelText(kTyped);
            safety->journal().writeNow();
            safety->journal().writer().waitForIdle();
            pump(50);
            c.check(protection == (QList<bool>{false, true}), QStringLiteral("not cleared"));
            c.check(safety->isProtected(), QStringLiteral("still unprotected"));
            const qsizetype after = statuses.size();
            pump(300);
            c.check(statuses.size() == after, QStringLiteral("still said after it cleared"));
            c.check(QFileInfo(safety->journal().journalFile()).isFile(),
                    QStringLiteral("no journal after the folder was mended"));
            return c.report();
        },
        full ? rlim_t(64) : faults::kNoLimit, 30000);
    QVERIFY2(r.ok, qPrintable(r.report));
    // Nothing was written through the link.
    if (fault == Fault::JournalFolderIsLink)
        QCOMPARE(faults::entries(elsewhere), QStringList());
}

void TestRecoveryFaults::otherSpelling(Fault fault)
{
    const QString site = path(QStringLiteral("site"));
    QVERIFY(QDir().mkpath(site + QStringLiteral("/sub")));
    const QString page = site + QStringLiteral("/page.htm");
    QVERIFY(testenv::writeAll(page, kOnDisk.toLatin1()));
    QString openAs;
    if (fault == Fault::SymlinkedFolder) {
        QVERIFY(QFile::link(site, path(QStringLiteral("sitelink"))));
        openAs = path(QStringLiteral("sitelink/page.htm"));
    } else {
        openAs = site + QStringLiteral("/sub/../page.htm");
    }
    QVERIFY(typeAndKill(openAs));
    // Opened by its plain path, the same file is offered its journal.
    startAndRestore(page, kOnDisk + kTyped);
}

void TestRecoveryFaults::hugeJournalAtStart()
{
    m_editor.reset();
    const QString folder = recoveryFolder();
    const faults::ChildResult r = faults::runInChild(
        [&] {
            faults::Checks c;
            const recovery::JournalStore journals(folder);
            if (!recovery::ensurePrivateFolder(folder).ok)
                return QStringLiteral("no recovery folder");
            // A header that holds 100 bytes of text, then 900 MB (sparse): damaged.
            const auto plant = [&] {
                recovery::Journal j;
                j.written = QDateTime::currentDateTimeUtc();
                j.owner = endedProcess();
                j.text = QByteArray(100, 'a');
                const QString file = journals.fileFor(QString(), j.owner);
                const QByteArray bytes = recovery::encodeJournal(j);
                const int fd = ::open(QFile::encodeName(file).constData(),
                                      O_WRONLY | O_CREAT | O_TRUNC, 0600);
                const bool ok = fd >= 0
                             && ::write(fd, bytes.constData(), size_t(bytes.size()))
                                    == ssize_t(bytes.size())
                             && ::ftruncate(fd, off_t(900) << 20) == 0;
                if (fd >= 0)
                    ::close(fd);
                return ok ? file : QString();
            };
            // One start: its time to the window and the memory it took at its peak.
            const auto start = [&](qint64 *ms, qint64 *peakKb, QStringList *statuses) {
                QFile refs(QStringLiteral("/proc/self/clear_refs"));
                if (refs.open(QIODevice::WriteOnly))
                    refs.write("5"); // the peak starts again from here
                refs.close();
                const qint64 before = statusKb("VmRSS:");
                ScriptedDialogs dialogs;
                SettingsStore store;
                Editor editor(dialogs, store, m_files->path());
                QObject::connect(editor.safety(), &DocumentSafety::statusMessage, editor.safety(),
                                 [statuses](const QString &t) { *statuses << t; });
                editor.setScreenGeometry(QRect(0, 0, 1600, 1200));
                QElapsedTimer clock;
                clock.start();
                editor.LoadApplication(QString());
                *ms = clock.elapsed();
                *peakKb = statusKb("VmHWM:") - before;
                c.check(dialogs.messages().isEmpty(),
                        QStringLiteral("asked: ") + dialogs.messages().join(QLatin1Char('|')));
            };
            qint64 plainMs = LLONG_MAX, plainKb = 0, hugeMs = LLONG_MAX, hugeKb = 0;
            QStringList statuses;
            for (int i = 0; i < 3; ++i) {
                qint64 ms = 0, kb = 0;
                start(&ms, &kb, &statuses);
                plainMs = qMin(plainMs, ms);
                plainKb = qMax(plainKb, kb);
            }
            c.check(statuses.isEmpty(), QStringLiteral("status without a journal"));
            for (int i = 0; i < 3; ++i) {
                const QString file = plant();
                if (file.isEmpty())
                    return QStringLiteral("could not plant the journal");
                qint64 ms = 0, kb = 0;
                QStringList said;
                start(&ms, &kb, &said);
                hugeMs = qMin(hugeMs, ms);
                hugeKb = qMax(hugeKb, kb);
                // Set aside after one look, with a line in the status area.
                c.check(!QFileInfo::exists(file), QStringLiteral("left in the folder"));
                c.check(QFileInfo::exists(folder + QStringLiteral("/damaged/")
                                          + QFileInfo(file).fileName()),
                        QStringLiteral("not in damaged/"));
                c.check(said.size() == 1 && said.first().contains(QLatin1String("set aside")),
                        QStringLiteral("status: ") + said.join(QLatin1Char('|')));
            }
            // Within 1.2 times a start without it; a start takes a few hundredths of a second
            // here, so a few milliseconds of the scheduler's noise are allowed beyond that.
            c.check(hugeMs * 10 <= plainMs * 12 || hugeMs <= plainMs + 20,
                    QStringLiteral("%1 ms to the window with it, %2 ms without")
                        .arg(hugeMs)
                        .arg(plainMs));
            c.check(hugeKb <= plainKb + 50 * 1024,
                    QStringLiteral("%1 kB at the peak with it, %2 kB without")
                        .arg(hugeKb)
                        .arg(plainKb));
            return c.report();
        },
        faults::kNoLimit, 120000);
    QVERIFY2(r.ok, qPrintable(r.report));
}

void TestRecoveryFaults::leftoverTemporary()
{
    const QString page = path(QStringLiteral("big.htm"));
    QVERIFY(testenv::writeAll(page, kOnDisk.toLatin1()));
    m_editor.reset();
    // A save killed part way through its write.
    const faults::ChildResult killed = faults::runInChild(
        [&] {
            textfile::WriteOptions o;
            o.progress = [](qint64 done, qint64) {
                if (done > 0)
                    ::raise(SIGKILL);
            };
            textfile::writeBytes(page, QByteArray(qsizetype(64) << 20, 'x'), o);
            return QStringLiteral("the save was not killed");
        },
        faults::kNoLimit, 60000);
    QVERIFY2(killed.report.contains(QLatin1String("signal 9")), qPrintable(killed.report));
    const auto temporaries = [&] {
        QStringList out;
        for (const QString &name : faults::entries(m_files->path())) {
            if (name.startsWith(QLatin1String(".big.htm.")))
                out << name;
        }
        return out;
    };
    const QStringList left = temporaries();
    QCOMPARE(left.size(), 1);
    QCOMPARE(testenv::readAll(page), kOnDisk.toLatin1());
    // A live save's temporary file (locked) and a file of another pattern stay.
    const QString live = path(QStringLiteral(".big.htm.LiVe01"));
    const QString other = path(QStringLiteral(".big.htm.bak"));
    QVERIFY(testenv::writeAll(live, "being written"));
    QVERIFY(testenv::writeAll(other, "someone's backup"));
    const int liveFd = ::open(QFile::encodeName(live).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(liveFd >= 0 && ::flock(liveFd, LOCK_EX | LOCK_NB) == 0);
    // Older than the next editor: the start time is known to the second.
    ::usleep(1200000);

    const faults::ChildResult saved = faults::runInChild(
        [&] {
            faults::Checks c;
            ScriptedDialogs dialogs;
            SettingsStore store;
            Editor editor(dialogs, store, m_files->path());
            editor.documents()->OpenCommandLineFile(page);
            TextField *field = editor.main()->txtMain;
            field->SetSelStart(field->length());
            field->SetSelText(QStringLiteral("more\r\n"));
            c.check(editor.documents()->SaveDocument(), QStringLiteral("not saved"));
            return c.report();
        },
        faults::kNoLimit, 30000);
    ::close(liveFd);
    QVERIFY2(saved.ok, qPrintable(saved.report));
    QCOMPARE(testenv::readAll(page), (kOnDisk + QStringLiteral("more\r\n")).toLatin1());
    QStringList expected{QStringLiteral(".big.htm.LiVe01"), QStringLiteral(".big.htm.bak")};
    QCOMPARE(temporaries(), expected);
}

QTEST_MAIN(TestRecoveryFaults)
#include "test_recoveryfaults.moc"
