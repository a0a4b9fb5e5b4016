#pragma once

// Running a step in a child process: the child may get a file-size limit (a full disk for
// every write past it, also as root) and a watchdog turns a hang into a plain failure.

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <csignal>
#include <cstdio>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace faults {

// Who the permission rows run as: root passes every permission check, so as root the
// child becomes nobody; anyone else stays who they are.
inline uid_t plainUid()
{
    if (::geteuid() != 0)
        return ::geteuid();
    const struct passwd *pw = ::getpwnam("nobody");
    return pw ? pw->pw_uid : 65534;
}

inline gid_t plainGid()
{
    if (::geteuid() != 0)
        return ::getegid();
    const struct passwd *pw = ::getpwnam("nobody");
    return pw ? pw->pw_gid : 65534;
}

// In the child: gives up root for good. Empty when it worked.
inline QString becomePlainUser()
{
    if (::geteuid() != 0)
        return QString();
    const gid_t gid = plainGid();
    const uid_t uid = plainUid();
    if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
        return QStringLiteral("could not give up root");
    if (::geteuid() == 0 || ::access("/root", W_OK) == 0)
        return QStringLiteral("still root after setuid");
    return QString();
}

inline bool giveToPlainUser(const QString &path)
{
    return ::lchown(QFile::encodeName(path).constData(), plainUid(), plainGid()) == 0;
}

inline bool setMode(const QString &path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

struct ChildResult {
    bool ok = false; // the child ran to its end and its checks held
    QString report;  // what went wrong, for the test's failure message
};

constexpr rlim_t kNoLimit = RLIM_INFINITY;

// The names of this process's threads but the caller's.
inline QStringList otherThreads()
{
    QStringList names;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    const QString self = QString::number(::gettid());
    for (const QString &id : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (id == self)
            continue;
        QFile comm(tasks.filePath(id + QStringLiteral("/comm")));
        names << (comm.open(QIODevice::ReadOnly) ? QString::fromUtf8(comm.readAll().trimmed())
                                                 : id);
    }
    return names;
}

// The threads that may stay while a child is forked: Qt Test's watchdog, which only sleeps
// on its timer while a test function runs.
inline QStringList unsafeThreads()
{
    QStringList names = otherThreads();
    names.removeAll(QStringLiteral("QtTest Watchdog"));
    return names;
}

/** Waits until no thread is left that could hold a lock, at most timeoutMs. A fork copies
 *  only the calling thread: one that held a lock at that moment (the allocator's, as a
 *  thread ends) leaves it locked in the child for good, and the child hangs at its next
 *  malloc. */
inline bool waitUntilAlone(int timeoutMs = 10000)
{
    QElapsedTimer clock;
    clock.start();
    // Qt's own work (icons, fonts) leaves pooled threads waiting for more; this ends them.
    QThreadPool::globalInstance()->waitForDone(timeoutMs);
    while (!unsafeThreads().isEmpty()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        ::usleep(1000);
    }
    return true;
}

/** Runs step in a forked child and waits at most timeoutMs. step returns an empty string
 *  when its checks held, else what failed. With fileSizeLimit set, every write past that
 *  many bytes fails with EFBIG, as on a full disk (SIGXFSZ is ignored in the child). The
 *  caller ends its own threads first (an editor's journal writer): the child is forked
 *  only once the caller runs alone. */
inline ChildResult runInChild(const std::function<QString()> &step, rlim_t fileSizeLimit = kNoLimit,
                              int timeoutMs = 120000)
{
    ChildResult result;
    if (!waitUntilAlone()) {
        result.report = QStringLiteral("threads still run, a forked child could hang: %1")
                            .arg(unsafeThreads().join(QStringLiteral(", ")));
        return result;
    }
    int fds[2];
    if (::pipe(fds) != 0) {
        result.report = QStringLiteral("pipe() failed");
        return result;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        result.report = QStringLiteral("fork() failed");
        return result;
    }
    if (pid == 0) {
        ::close(fds[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        if (fileSizeLimit != kNoLimit) {
            struct rlimit r;
            r.rlim_cur = fileSizeLimit;
            r.rlim_max = fileSizeLimit;
            ::setrlimit(RLIMIT_FSIZE, &r);
        }
        const QByteArray report = step().toUtf8();
        if (!report.isEmpty() && ::write(fds[1], report.constData(), size_t(report.size())) < 0)
            ::_exit(3);
        ::_exit(report.isEmpty() ? 0 : 1);
    }
    ::close(fds[1]);
    QElapsedTimer clock;
    clock.start();
    int status = 0;
    bool timedOut = false;
    for (;;) {
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid)
            break;
        if (clock.elapsed() > timeoutMs) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            timedOut = true;
            break;
        }
        ::usleep(2000);
    }
    QByteArray report;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        report.append(buf, n);
    ::close(fds[0]);
    result.report = QString::fromUtf8(report);
    if (timedOut) {
        result.report = QStringLiteral("hung: killed after %1 ms").arg(timeoutMs);
    } else if (WIFSIGNALED(status)) {
        result.report = QStringLiteral("crashed with signal %1").arg(WTERMSIG(status));
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        result.ok = true;
    } else if (result.report.isEmpty()) {
        result.report = QStringLiteral("exit code %1").arg(WEXITSTATUS(status));
    }
    return result;
}

/** Collects the checks made in a child: the first failed one is its report. */
class Checks
{
public:
    void check(bool ok, const QString &what)
    {
        if (!ok && m_failed.isEmpty())
            m_failed = what;
    }
    QString report() const { return m_failed; }

private:
    QString m_failed;
};

/** Every name in a folder, hidden ones too (a save's temporary file would show here). */
inline QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                   | QDir::NoDotAndDotDot,
                               QDir::Name);
}

} // namespace faults
