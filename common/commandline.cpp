/*
 * Sorts a program's arguments into a Result and holds the helpers that act on file names. parse()
 * only fills the Result; finish() prints it and hands back the exit status, so r.exit must be
 * checked before files or values are used. Paths are raw bytes where they meet system calls and
 * nativepath strings in a Result and in messages: joinedPath() and startSelfFor() work on the
 * bytes, while unreadableMessage() takes the string form and converts it back. No state is kept
 * between calls.
 */
#include "commandline.h"

#include "common/version.h"
#include "dialogs.h"
#include "nativepath.h"

#include <QCoreApplication>
#include <QCommandLineParser>
#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace commandline {

QList<QByteArray> arguments(int argc, char **argv)
{
    QList<QByteArray> args;
    for (int i = 1; i < argc; ++i)
        args << QByteArray(argv[i]);
    return args;
}

QString versionText(const QString &programName)
{
    return QStringLiteral("%1 %2\nRelease date: %3\n")
        .arg(programName, QLatin1String(tagloom::kVersion), QLatin1String(tagloom::kReleaseDate));
}

namespace {

// Both texts go in through one arg() call, so a "%1" typed by the user inside what is not expanded
// in turn.
QString usageError(const Program &program, const QString &what)
{
    return QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n")
        .arg(program.name, what);
}

} // namespace

// The checks run in a fixed order: bad options, help, version, stray files. So "--help --version"
// shows the help, and "--help page.htm" does too even when the program takes no files, but an
// unknown option beside --help is still a usage error.
Result parse(const Program &program, const QList<QByteArray> &args)
{
    QCommandLineParser parser;
    // "-style" is one unknown option, not the letters s, t, y, l and e.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(program.description);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and quit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and release date and quit."));
    parser.addOption(help);
    parser.addOption(version);
    for (const ValueOption &v : program.valueOptions)
        parser.addOption(QCommandLineOption(v.name, v.description, v.valueName));
    if (program.takesFiles)
        parser.addPositionalArgument(QStringLiteral("files"),
                                     QStringLiteral(
                                         "Documents to open, each in a window of its own."),
                                     QStringLiteral("[file...]"));

    // The parser takes the first entry for the program's name and skips it; without it the first
    // real argument would be lost.
    QStringList list{program.name};
    for (const QByteArray &a : args)
        list << nativepath::fromNative(a);

    Result r;
    // parse() returns on failure, where the parser's process() would print and end the program
    // itself.
    if (!parser.parse(list)) {
        r.exit = true;
        r.exitCode = kUsageError;
        r.err = usageError(program, parser.errorText());
        return r;
    }
    if (parser.isSet(help)) {
        r.exit = true;
        // Without an application object the parser does not know the program's name.
        r.out = parser.helpText().replace(QStringLiteral("<executable_name>"), program.name);
        return r;
    }
    if (parser.isSet(version)) {
        r.exit = true;
        r.out = versionText(program.name);
        return r;
    }
    const QStringList positional = parser.positionalArguments();
    if (!program.takesFiles && !positional.isEmpty()) {
        r.exit = true;
        r.exitCode = kUsageError;
        r.err = usageError(program, QStringLiteral("takes no file arguments: '%1'.")
                                        .arg(nativepath::display(positional.constFirst())));
        return r;
    }
    r.files = positional;
    // Only options really given are entered, so a missing key can be told from an option given an
    // empty value.
    for (const ValueOption &v : program.valueOptions) {
        if (parser.isSet(v.name))
            r.values.insert(v.name, parser.value(v.name));
    }
    return r;
}

int finish(const Result &r)
{
    // Standard output is flushed first, so its text is out before anything on standard error even
    // when it is buffered.
    if (!r.out.isEmpty()) {
        std::fputs(r.out.toUtf8().constData(), stdout);
        std::fflush(stdout);
    }
    if (!r.err.isEmpty())
        std::fputs(r.err.toUtf8().constData(), stderr);
    return r.exitCode;
}

QByteArray absolutePath(const QByteArray &path, const QByteArray &cwd)
{
    if (path.startsWith('/') || path.isEmpty())
        return path;
    // "a.htm" in "/home/u" gives "/home/u/a.htm"; a cwd of "/" gets no second slash. "." and ".."
    // are left in the path as they are.
    QByteArray base = cwd;
    if (!base.endsWith('/'))
        base += '/';
    return base + path;
}

QByteArray currentDir()
{
    QByteArray buf(PATH_MAX, Qt::Uninitialized);
    // Fails when the folder was removed or its path does not fit the buffer; the result is then
    // empty.
    if (::getcwd(buf.data(), size_t(buf.size())) == nullptr)
        return QByteArray();
    buf.truncate(qsizetype(std::strlen(buf.constData())));
    return buf;
}

namespace {

bool existsAt(const QByteArray &path, const QByteArray &cwd)
{
    // stat() follows links, so a dangling link does not count as existing, while a folder does.
    struct stat st;
    return !path.isEmpty() && ::stat(absolutePath(path, cwd).constData(), &st) == 0;
}

} // namespace

QByteArray joinedPath(const QList<QByteArray> &args, const QByteArray &cwd)
{
    if (args.size() < 2 || args.contains(QByteArray("--")))
        return QByteArray();
    // One argument that exists by itself means that the arguments are separate names. Otherwise
    // "My" and "page.htm" are tried as "My page.htm".
    for (const QByteArray &a : args) {
        if (existsAt(a, cwd))
            return QByteArray();
    }
    const QByteArray joined = args.join(' ');
    return existsAt(joined, cwd) ? joined : QByteArray();
}

QString unreadableMessage(const QString &path)
{
    // The file is really opened instead of having its permission bits judged, and reason stays
    // empty as long as nothing speaks against it.
    const QByteArray native = nativepath::toNative(path);
    QString reason;
    // O_NONBLOCK: a FIFO of that name must not hang the start.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        reason = QString::fromLocal8Bit(std::strerror(errno));
    } else {
        // Opening a folder for reading succeeds, so the type is checked as well. fstat() asks
        // about the descriptor, and so about the very file that was opened.
        struct stat st;
        if (::fstat(fd, &st) != 0)
            reason = QString::fromLocal8Bit(std::strerror(errno));
        else if (S_ISDIR(st.st_mode))
            reason = QString::fromLocal8Bit(std::strerror(EISDIR));
        else if (!S_ISREG(st.st_mode))
            reason = QCoreApplication::translate("commandline", "Not a regular file");
        ::close(fd);
    }
    if (reason.isEmpty())
        return QString();
    return QCoreApplication::translate("commandline", "The file %1 cannot be opened: %2.")
        .arg(nativepath::display(path), reason);
}

QString readableOrReport(const QString &path, Dialogs &dialogs, QWidget *parent,
                         const QString &title)
{
    const QString message = unreadableMessage(path);
    if (message.isEmpty())
        return path;
    dialogs.message(parent, message, title, Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
    return QString();
}

// True means that the program was started, not that it could open the file. The new process
// inherits the current folder, so a relative name still fits.
bool startSelfFor(const QByteArray &file, QString *error)
{
    QByteArray self(PATH_MAX, Qt::Uninitialized);
    // readlink() writes no ending zero. Cutting the array to n bytes gives it one, which execv()
    // needs.
    const ssize_t n = ::readlink("/proc/self/exe", self.data(), size_t(self.size() - 1));
    if (n <= 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    self.truncate(n);
    int pipefd[2];
    // Close-on-exec is what reports success: a working execv() shuts the last write end, and the
    // parent then reads end of file with no bytes.
    if (::pipe2(pipefd, O_CLOEXEC) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // Twice forked, so the new editor belongs to no one here and leaves no zombie; the
    // pipe carries errno back when the program cannot be run.
    const pid_t child = ::fork();
    if (child < 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        ::close(pipefd[0]);
        ::close(pipefd[1]);
        return false;
    }
    if (child == 0) {
        ::close(pipefd[0]);
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            char *argv[] = {self.data(), const_cast<char *>("--"),
                            const_cast<char *>(file.constData()), nullptr};
            ::execv(self.constData(), argv);
            // errno is saved at once, as the write() may change it.
            const int e = errno;
            (void)!::write(pipefd[1], &e, sizeof e);
            ::_exit(127);
        }
        if (grandchild < 0) {
            const int e = errno;
            (void)!::write(pipefd[1], &e, sizeof e);
        }
        ::_exit(0);
    }
    ::close(pipefd[1]);
    int status = 0;
    // The child ends right after its own fork, so this wait is short; a signal only restarts it.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The parent has closed its own write end by now; with it open, the read below would never see
    // the end of the pipe after a successful start.
    int e = 0;
    ssize_t got;
    do {
        got = ::read(pipefd[0], &e, sizeof e);
    } while (got < 0 && errno == EINTR);
    ::close(pipefd[0]);
    // A whole int is the errno of a failed fork or execv; zero bytes mean that the program is
    // running.
    if (got == ssize_t(sizeof e)) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(e));
        return false;
    }
    return true;
}

} // namespace commandline
