#include "textfile.h"

#include "nativepath.h"
#include "recoveryjournal.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace textfile {

namespace {
/** The descriptor of a regular file open for reading, or -1 with *error set. O_NONBLOCK
 *  keeps a FIFO from blocking the open; fstat then refuses anything irregular, and the
 *  descriptor blocks again for reading. */
int openRegularFd(const QString &path, qint64 maxSize, qint64 *size, QString *error)
{
    const QByteArray native = nativepath::toNative(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return -1;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        *error = QCoreApplication::translate("textfile", "Not a regular file");
        ::close(fd);
        return -1;
    }
    if (st.st_size > maxSize) {
        *error = QCoreApplication::translate("textfile", "File too large");
        ::close(fd);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    *size = st.st_size;
    return fd;
}
} // namespace

OpenResult openRegularFile(QFile &file, const QString &path, qint64 maxSize)
{
    OpenResult r;
    qint64 size = 0;
    const int fd = openRegularFd(path, maxSize, &size, &r.error);
    if (fd < 0)
        return r;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        r.error = file.errorString();
        ::close(fd);
        return r;
    }
    r.ok = true;
    r.size = size;
    return r;
}

ReadResult readBytes(const QString &path, qint64 maxSize)
{
    ReadResult r;
    qint64 size = 0;
    const int fd = openRegularFd(path, maxSize, &size, &r.error);
    if (fd < 0)
        return r;
    QByteArray data;
    data.reserve(qsizetype(size));
    char chunk[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            r.error = QString::fromLocal8Bit(std::strerror(errno));
            ::close(fd);
            return r;
        }
        if (n == 0)
            break;
        if (data.size() + n > maxSize) {
            r.error = QCoreApplication::translate("textfile", "File too large");
            ::close(fd);
            return r;
        }
        data.append(chunk, n);
    }
    ::close(fd);
    r.ok = true;
    r.bytes = std::move(data);
    return r;
}

TextResult readText(const QString &path, const CodePage &page)
{
    TextResult t;
    ReadResult r = readBytes(path);
    t.ok = r.ok;
    t.error = r.error;
    if (r.ok)
        t.text = page.decode(r.bytes);
    return t;
}

namespace {

/** The read behind readBytesWithIdentity and readPiecesWithIdentity; sizeHint (if given)
 *  is told the file's size before the first piece. */
ReadResult readPieces(const QString &path, FileIdentity *identity, qsizetype pieceSize,
                      const std::function<bool(QByteArrayView piece)> &take, qint64 maxSize,
                      const std::function<void(qint64 size)> &sizeHint)
{
    ReadResult r;
    if (identity)
        *identity = FileIdentity();
    const QByteArray native = nativepath::toNative(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        r.error = QString::fromLocal8Bit(std::strerror(errno));
        return r;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        r.error = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return r;
    }
    if (!S_ISREG(st.st_mode) || st.st_size > maxSize) {
        r.error = S_ISREG(st.st_mode)
                    ? QCoreApplication::translate("textfile", "File too large")
                    : QCoreApplication::translate("textfile", "Not a regular file");
        ::close(fd);
        return r;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    const FileIdentity before = FileIdentity::ofDescriptor(fd, path);
    if (sizeHint)
        sizeHint(qint64(st.st_size));
    QByteArray buffer(qMax<qsizetype>(1, pieceSize), Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        // A piece is filled before it is handed on, so that its size is the one asked for.
        qsizetype filled = 0;
        ssize_t n = 0;
        while (filled < buffer.size()) {
            n = ::read(fd, buffer.data() + filled, size_t(buffer.size() - filled));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            filled += n;
        }
        if (n < 0 || total + filled > maxSize) {
            r.error = n < 0 ? QString::fromLocal8Bit(std::strerror(errno))
                            : QCoreApplication::translate("textfile", "File too large");
            ::close(fd);
            return r;
        }
        total += filled;
        if (filled > 0 && !take(QByteArrayView(buffer.constData(), filled))) {
            r.error = QCoreApplication::translate("textfile", "Read stopped");
            ::close(fd);
            return r;
        }
        if (filled < buffer.size())
            break;
    }
    // A writer busy during the read leaves another size or time than the one taken first:
    // no identity then, so that the next save asks before it overwrites.
    const FileIdentity after = FileIdentity::ofDescriptor(fd, path);
    ::close(fd);
    if (identity)
        *identity = after.sameContentAs(before) ? before : FileIdentity();
    r.ok = true;
    return r;
}

} // namespace

ReadResult readBytesWithIdentity(const QString &path, FileIdentity *identity, qint64 maxSize)
{
    QByteArray data;
    ReadResult r = readPieces(
        path, identity, qsizetype(1) << 16,
        [&data](QByteArrayView piece) {
            data.append(piece);
            return true;
        },
        maxSize, [&data](qint64 size) { data.reserve(qsizetype(size)); });
    if (r.ok)
        r.bytes = std::move(data);
    return r;
}

ReadResult readPiecesWithIdentity(const QString &path, FileIdentity *identity, qsizetype pieceSize,
                                  const std::function<bool(QByteArrayView piece)> &take,
                                  qint64 maxSize)
{
    return readPieces(path, identity, pieceSize, take, maxSize, {});
}

namespace {

QString systemReason(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

WriteResult failed(const QString &path, const QString &reason)
{
    WriteResult w;
    w.error = reason;
    w.message =
        path.isEmpty()
            ? QCoreApplication::translate("textfile", "Could not save the file: %1").arg(reason)
            : QCoreApplication::translate("textfile", "Could not save %1: %2").arg(path, reason);
    return w;
}

// Blocks of a long write: progress is told after each, and the system starts putting each
// on the disk at once, so that the fsync at the end has little left to wait for.
constexpr qint64 kWriteBlock = qint64(8) << 20;

bool writeAllAt(int fd, const char *data, qint64 size, qint64 offset,
                const std::function<void(qint64, qint64)> &progress = {})
{
    const qint64 total = size;
    qint64 flushed = offset;
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size_t(qMin<qint64>(size, kWriteBlock)),
                                   off_t(offset));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        data += n;
        size -= n;
        offset += n;
        if (total > kWriteBlock) {
#ifdef SYNC_FILE_RANGE_WRITE
            ::sync_file_range(fd, off_t(flushed), off_t(offset - flushed), SYNC_FILE_RANGE_WRITE);
#endif
            flushed = offset;
            if (progress)
                progress(total - size, total);
        }
    }
    return true;
}

bool readAllAt(int fd, QByteArray *out, qint64 size)
{
    out->resize(qsizetype(size));
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, out->data() + done, size_t(size - done), off_t(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            break;
        done += n;
    }
    out->resize(qsizetype(done));
    return true;
}

// The process's umask, read without changing it (umask() would, for every thread at once).
mode_t currentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask & 0777);
            }
        }
    }
    return 022;
}

// Follows symbolic links to the file that is finally written, also to one that does not
// exist yet (a dangling link names the file to create).
bool resolveLinks(const QByteArray &path, QByteArray *final, int *err)
{
    QByteArray current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(current.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            *final = current;
            return true;
        }
        QByteArray target(4096, Qt::Uninitialized);
        const ssize_t n = ::readlink(current.constData(), target.data(), size_t(target.size()));
        if (n < 0) {
            *err = errno;
            return false;
        }
        target.truncate(n);
        if (!target.startsWith('/')) {
            const qsizetype slash = current.lastIndexOf('/');
            target.prepend(slash < 0 ? QByteArray() : current.left(slash + 1));
        }
        current = target;
    }
    *err = ELOOP;
    return false;
}

// Refuses a link that stands at the path since it was read, or that points elsewhere now.
QString linkSwapReason(const QByteArray &native, const FileIdentity *openedAs)
{
    if (!openedAs || !openedAs->valid)
        return QString();
    struct stat st;
    if (::lstat(native.constData(), &st) != 0)
        return QString();
    if (S_ISLNK(st.st_mode)) {
        if (!openedAs->wasLink)
            return QCoreApplication::translate(
                "textfile", "A symbolic link took the file's place after it was opened");
        QByteArray target(4096, Qt::Uninitialized);
        const ssize_t n = ::readlink(native.constData(), target.data(), size_t(target.size()));
        if (n < 0 || target.left(n) != openedAs->linkTarget)
            return QCoreApplication::translate(
                "textfile", "The symbolic link points to another file than when it was opened");
    }
    return QString();
}

QString backupFileName(const QString &folder, const QString &path)
{
    // Short enough for any folder, still telling whose backup it is.
    const QString base = QFileInfo(path).fileName().left(100);
    return QDir(folder).filePath(QStringLiteral("backup-%1-%2-%3")
                                     .arg(::getpid())
                                     .arg(QDateTime::currentMSecsSinceEpoch())
                                     .arg(base));
}

// The folder takes no new file but the file may be written: keep the old bytes in a
// backup, rewrite the file over its old blocks, and put the old bytes back on a failure.
WriteResult writeInPlace(const QString &path, const QByteArray &final, const QByteArray &bytes,
                         const WriteOptions &options)
{
    const int fd = ::open(final.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return failed(path, systemReason(errno));
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return failed(path, QCoreApplication::translate("textfile", "Not a regular file"));
    }
    QByteArray old;
    if (!readAllAt(fd, &old, qint64(st.st_size))) {
        const int err = errno;
        ::close(fd);
        return failed(path, systemReason(err));
    }
    const QString folder = options.backupFolder.isEmpty() ? recovery::defaultFolder()
                                                          : options.backupFolder;
    const recovery::FolderResult place = recovery::ensurePrivateFolder(folder);
    if (!place.ok) {
        ::close(fd);
        return failed(path,
                      QCoreApplication::translate(
                          "textfile",
                          "The folder takes no new file, and no backup could be kept in %1 (%2)")
                          .arg(folder, place.error));
    }
    WriteOptions backupOptions;
    backupOptions.allowInPlace = false;
    backupOptions.newFileMode = 0600;
    const QString backup = backupFileName(folder, path);
    const WriteResult kept = writeBytes(backup, old, backupOptions);
    if (!kept.ok) {
        ::close(fd);
        return failed(path, QCoreApplication::translate(
                                "textfile",
                                "The folder takes no new file, and no backup could be kept: %1")
                                .arg(kept.error));
    }
    if (options.backupMade)
        options.backupMade(backup);

    WriteResult w;
    w.backupPath = backup;
    bool wrote = writeAllAt(fd, bytes.constData(), bytes.size(), 0, options.progress);
    if (wrote && ::ftruncate(fd, off_t(bytes.size())) != 0)
        wrote = false;
    if (wrote && ::fsync(fd) != 0 && errno != EINVAL)
        wrote = false;
    if (!wrote) {
        const int err = errno;
        // The old bytes go back over the blocks they had, so they fit where they were.
        const bool undone = writeAllAt(fd, old.constData(), old.size(), 0)
                         && ::ftruncate(fd, off_t(old.size())) == 0
                         && (::fsync(fd) == 0 || errno == EINVAL);
        ::close(fd);
        WriteResult f = failed(path, systemReason(err));
        f.backupPath = backup;
        if (undone) {
            QFile::remove(backup);
        } else {
            f.backupKept = true;
            f.message += QCoreApplication::translate("textfile", ". The old content is kept in %1")
                             .arg(backup);
        }
        return f;
    }
    w.identity = FileIdentity::ofDescriptor(fd, path);
    ::close(fd);
    QFile::remove(backup);
    w.ok = true;
    w.wroteInPlace = true;
    return w;
}

/** When this process started, in nanoseconds since the epoch (boot time plus the start
 *  ticks of /proc/self/stat); 0 when unknown. Rounded down, so a file named newer than
 *  this surely is. */
qint64 readProcessStartNs()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    QFile boot(QStringLiteral("/proc/stat"));
    if (!stat.open(QIODevice::ReadOnly) || !boot.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray own = stat.read(4096);
    const qsizetype close = own.lastIndexOf(')');
    const QList<QByteArray> fields = close < 0 ? QList<QByteArray>()
                                               : own.mid(close + 2).split(' ');
    if (fields.size() <= 19)
        return 0;
    const qint64 ticks = fields.at(19).toLongLong();
    qint64 btime = 0;
    for (const QByteArray &line : boot.read(1 << 16).split('\n')) {
        if (line.startsWith("btime "))
            btime = line.mid(6).trimmed().toLongLong();
    }
    const long hz = ::sysconf(_SC_CLK_TCK);
    if (btime <= 0 || hz <= 0)
        return 0;
    return btime * 1000000000LL + ticks * (1000000000LL / hz);
}

qint64 processStartNs()
{
    // Kept per process: a forked child has a start of its own.
    static std::atomic<qint64> pid{0};
    static std::atomic<qint64> start{0};
    const qint64 self = qint64(::getpid());
    if (pid.load() != self) {
        start = readProcessStartNs();
        pid = self;
    }
    return start.load();
}

/** Removes the safe writer's temporary files of base in folder that a writer left behind
 *  when it was killed: the writer's own name pattern, ours, older than this process, and
 *  not locked (a live writer holds a lock on its temporary file while it writes). */
void removeLeftoverTemps(const QByteArray &folder, const QByteArray &base)
{
    const qint64 started = processStartNs();
    if (started <= 0)
        return;
    const QByteArray prefix = "." + base.left(200) + ".";
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    while (const struct dirent *e = ::readdir(dir)) {
        const QByteArray name(e->d_name);
        if (!name.startsWith(prefix) || name.size() != prefix.size() + 6)
            continue;
        bool pattern = true;
        for (const char c : name.mid(prefix.size()))
            pattern = pattern
                   && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
        if (!pattern)
            continue;
        const QByteArray full = folder + "/" + name;
        const int fd = ::open(full.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st;
        const bool old = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
                      && qint64(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec < started;
        if (old && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(full.constData());
        ::close(fd);
    }
    ::closedir(dir);
}

} // namespace

WriteResult writeBytes(const QString &path, const QByteArray &bytes)
{
    return writeBytes(path, bytes, WriteOptions());
}

namespace {

/** A write beside the file: the checks made before any byte is written, and the temporary
 *  file that takes the path at the end. */
struct StagedWrite {
    QByteArray native;
    QByteArray final;
    QByteArray folder;
    QByteArray base;
    QByteArray temp;
    bool exists = false;
    struct stat st {};
    int fd = -1;
    bool inPlace = false; // the folder takes no new file: write in place instead
};

/** Makes the checks of writeBytes and creates the temporary file; false with *failure set
 *  when the write is refused, true with w->inPlace set when it goes in place. */
bool stageWrite(const QString &path, const WriteOptions &options, StagedWrite *w,
                WriteResult *failure)
{
    if (path.isEmpty()) {
        *failure = failed(path, QCoreApplication::translate("textfile", "No file name"));
        return false;
    }
    w->native = nativepath::toNative(path);
    const QString swapped = linkSwapReason(w->native, options.openedAs);
    if (!swapped.isEmpty()) {
        *failure = failed(path, swapped);
        return false;
    }
    int err = 0;
    if (!resolveLinks(w->native, &w->final, &err)) {
        *failure = failed(path, systemReason(err));
        return false;
    }
    w->exists = ::stat(w->final.constData(), &w->st) == 0;
    if (!w->exists && errno != ENOENT) {
        *failure = failed(path, systemReason(errno));
        return false;
    }
    if (w->exists && !S_ISREG(w->st.st_mode)) {
        *failure = failed(path, QCoreApplication::translate("textfile", "Not a regular file"));
        return false;
    }
    // A read-only file stays as it is, although its folder would let it be replaced.
    if (w->exists && ::faccessat(AT_FDCWD, w->final.constData(), W_OK, AT_EACCESS) != 0) {
        *failure = failed(path, systemReason(errno));
        return false;
    }
    const qsizetype slash = w->final.lastIndexOf('/');
    w->folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : w->final.left(slash);
    w->base = slash < 0 ? w->final : w->final.mid(slash + 1);
    // Beside the file, hidden, and short enough for the longest name the folder takes.
    w->temp = w->folder + "/." + w->base.left(200) + ".XXXXXX";
    // Created 0600: the old file's mode is given only once its owner is.
    w->fd = ::mkostemp(w->temp.data(), O_CLOEXEC);
    if (w->fd < 0) {
        const int why = errno;
        if (w->exists && options.allowInPlace && (why == EACCES || why == EPERM)) {
            w->inPlace = true;
            return true;
        }
        *failure = failed(path, systemReason(why));
        return false;
    }
    // Held while the file is written: a later save's clean-up leaves a live write alone.
    ::flock(w->fd, LOCK_EX | LOCK_NB);
    return true;
}

WriteResult abandon(StagedWrite &w, const QString &path, int why)
{
    ::close(w.fd);
    ::unlink(w.temp.constData());
    return failed(path, systemReason(why));
}

/** Gives the temporary file (all bytes written) the old file's owner and mode and renames
 *  it into place. fsync done: the caller has put the bytes on the disk already. */
WriteResult commitWrite(StagedWrite &w, const QString &path, const WriteOptions &options)
{
    if (w.exists) {
        // The new file takes the old one's owner where we may set it (root), else stays ours.
        if (::fchown(w.fd, w.st.st_uid, w.st.st_gid) != 0) {
        }
        // Read, write and run bits only: a rewritten file gets no set-user-ID bit back.
        ::fchmod(w.fd, w.st.st_mode & 0777);
    } else {
        ::fchmod(w.fd, mode_t(options.newFileMode & 0777) & ~currentUmask());
    }
    // Taken from the descriptor: the rename keeps it, and no file put there later can pass for it.
    WriteResult r;
    r.identity = FileIdentity::ofDescriptor(w.fd, path);
    // Looked at again just before the rename, which is the moment that counts.
    const QString late = linkSwapReason(w.native, options.openedAs);
    if (!late.isEmpty()) {
        ::close(w.fd);
        ::unlink(w.temp.constData());
        return failed(path, late);
    }
    if (::close(w.fd) != 0) {
        const int why = errno;
        ::unlink(w.temp.constData());
        return failed(path, systemReason(why));
    }
    if (::rename(w.temp.constData(), w.final.constData()) != 0) {
        const int why = errno;
        ::unlink(w.temp.constData());
        return failed(path, systemReason(why));
    }
    // The rename itself reaches the disk with the folder.
    const int dirFd = ::open(w.folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    // A save killed part way left its temporary file: this save of the page takes it away.
    removeLeftoverTemps(w.folder, w.base);
    r.ok = true;
    return r;
}

/** Writes blocks handed over by the calling thread on a thread of its own, each at the
 *  offset after the last, then syncs the file. A few buffers go round between the two, so
 *  their memory is faulted in once. */
class BlockWriter
{
public:
    explicit BlockWriter(int fd) : m_fd(fd), m_thread([this] { run(); }) {}
    ~BlockWriter()
    {
        finish({});
        m_thread.join();
    }

    /** An empty buffer to fill, once one is free (waiting calls pump every 20 ms). */
    QByteArray take(const std::function<void()> &pump)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_made < kBuffers) {
            ++m_made;
            return QByteArray();
        }
        while (m_free.empty() && m_error == 0)
            waitPumping(lock, pump);
        if (m_free.empty())
            return QByteArray();
        QByteArray b = std::move(m_free.back());
        m_free.pop_back();
        return b;
    }
    void give(QByteArray &&block)
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_given += block.size();
            m_full.push_back(std::move(block));
        }
        m_wake.notify_all();
    }
    /** Waits until every block is written and (with sync) on the disk; the error, or 0. */
    int finish(const std::function<void()> &pump, bool sync = false)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_closing) {
            m_closing = true;
            m_sync = sync;
            m_wake.notify_all();
        }
        while (!m_stopped)
            waitPumping(lock, pump);
        return m_error;
    }
    int error()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_error;
    }
    qint64 written()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_written;
    }
    qint64 given()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_given;
    }

private:
    static constexpr int kBuffers = 3;

    void waitPumping(std::unique_lock<std::mutex> &lock, const std::function<void()> &pump)
    {
        if (!pump) {
            m_wake.wait(lock);
            return;
        }
        if (m_wake.wait_for(lock, std::chrono::milliseconds(20)) == std::cv_status::timeout) {
            lock.unlock();
            pump();
            lock.lock();
        }
    }

    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            while (m_full.empty() && !m_closing)
                m_wake.wait(lock);
            if (m_full.empty())
                break;
            QByteArray block = std::move(m_full.front());
            m_full.pop_front();
            const qint64 at = m_written;
            const bool skip = m_error != 0;
            lock.unlock();
            int err = 0;
            const qint64 size = block.size();
            if (!skip) {
                if (!writeAllAt(m_fd, block.constData(), block.size(), at))
                    err = errno ? errno : EIO;
#ifdef SYNC_FILE_RANGE_WRITE
                // The system starts putting the block on the disk at once, so that the
                // fsync at the end has little left to wait for.
                else
                    ::sync_file_range(m_fd, off_t(at), off_t(block.size()), SYNC_FILE_RANGE_WRITE);
#endif
            }
            block.resize(0); // the room stays for the next block
            lock.lock();
            if (err != 0 && m_error == 0)
                m_error = err;
            if (!skip)
                m_written += size;
            m_free.push_back(std::move(block));
            m_wake.notify_all();
        }
        if (m_sync && m_error == 0) {
            lock.unlock();
            const bool synced = ::fsync(m_fd) == 0 || errno == EINVAL;
            const int err = errno;
            lock.lock();
            if (!synced)
                m_error = err;
        }
        m_stopped = true;
        m_wake.notify_all();
    }

    int m_fd;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<QByteArray> m_full;
    std::vector<QByteArray> m_free;
    int m_made = 0;
    qint64 m_written = 0;
    qint64 m_given = 0;
    int m_error = 0;
    bool m_closing = false;
    bool m_sync = false;
    bool m_stopped = false;
    std::thread m_thread;
};

} // namespace

WriteResult writeBytes(const QString &path, const QByteArray &bytes, const WriteOptions &options)
{
    StagedWrite w;
    WriteResult failure;
    if (!stageWrite(path, options, &w, &failure))
        return failure;
    if (w.inPlace)
        return writeInPlace(path, w.final, bytes, options);
    if (!writeAllAt(w.fd, bytes.constData(), bytes.size(), 0, options.progress))
        return abandon(w, path, errno);
    if (::fsync(w.fd) != 0 && errno != EINVAL)
        return abandon(w, path, errno);
    return commitWrite(w, path, options);
}

namespace {

/** Runs a block source to its end, the blocks gathered in *all (if given); false with
 *  *reason set when the source stops. */
bool drainBlocks(const BlockSource &next, QString *reason, QByteArray *all)
{
    QByteArray block;
    for (;;) {
        block.resize(0);
        if (!next(&block, reason))
            return false;
        if (block.isEmpty())
            return true;
        if (all)
            all->append(block);
    }
}

WriteResult declinedWrite()
{
    WriteResult r;
    r.declined = true;
    return r;
}

} // namespace

WriteResult writeBlocks(const QString &path, const BlockSource &next, const WriteOptions &options,
                        const std::function<bool()> &mayReplace)
{
    StagedWrite w;
    WriteResult failure;
    const bool staged = stageWrite(path, options, &w, &failure);
    QString reason;
    if (!staged) {
        // Refused before a byte is written; the source is still run to its end and the
        // question asked, so that its own failures and the answer come first, as they
        // would in writeBytes of bytes made before.
        if (!drainBlocks(next, &reason, nullptr))
            return failed(path, reason);
        if (mayReplace && !mayReplace())
            return declinedWrite();
        return failure;
    }
    if (w.inPlace) {
        // The old bytes are kept before the file is touched: all the new ones first.
        QByteArray all;
        if (!drainBlocks(next, &reason, &all))
            return failed(path, reason);
        if (mayReplace && !mayReplace())
            return declinedWrite();
        return writeInPlace(path, w.final, all, options);
    }
    int err = 0;
    bool stopped = false;
    {
        BlockWriter writer(w.fd);
        std::function<void()> pump;
        if (options.progress)
            pump = [&writer, &options] {
                options.progress(writer.written(), qMax<qint64>(1, writer.given()));
            };
        for (;;) {
            QByteArray block = writer.take(pump);
            if (writer.error() != 0)
                break;
            block.resize(0);
            if (!next(&block, &reason)) {
                stopped = true;
                break;
            }
            if (block.isEmpty())
                break;
            writer.give(std::move(block));
        }
        err = writer.finish(pump, !stopped);
    }
    if (stopped) {
        ::close(w.fd);
        ::unlink(w.temp.constData());
        return failed(path, reason);
    }
    if (err != 0)
        return abandon(w, path, err);
    if (mayReplace && !mayReplace()) {
        ::close(w.fd);
        ::unlink(w.temp.constData());
        return declinedWrite();
    }
    return commitWrite(w, path, options);
}

void ignoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

WriteResult writeText(const QString &path, const QString &text, bool appendCrLf,
                      const CodePage &page)
{
    qsizetype bad = -1;
    QByteArray bytes = page.encode(text, &bad);
    if (bad >= 0) {
        // Name the whole character, also when it takes two UTF-16 units.
        char32_t code = text.at(bad).unicode();
        if (QChar::isHighSurrogate(code) && bad + 1 < text.size()
            && text.at(bad + 1).isLowSurrogate())
            code = QChar::surrogateToUcs4(text.at(bad), text.at(bad + 1));
        // Through failed(), so the message names the file like every other failure.
        return failed(
            path,
            QCoreApplication::translate(
                "textfile", "The character U+%1 at position %2 has no place in the %3 code page")
                .arg(QString::number(uint(code), 16).toUpper().rightJustified(4, QLatin1Char('0')))
                .arg(bad)
                .arg(page.name()));
    }
    if (appendCrLf)
        bytes.append("\r\n", 2);
    return writeBytes(path, bytes);
}

LineReader::LineReader(QIODevice *device, const CodePage &page) : m_device(device), m_page(page) {}

bool LineReader::fill()
{
    if (m_eof || !m_device)
        return false;
    const QByteArray more = m_device->read(1 << 16);
    if (more.isEmpty()) {
        m_eof = true;
        return false;
    }
    // Compact only once new bytes arrived, so offsets stay valid when nothing came.
    if (m_pos > 0) {
        m_buffer.remove(0, m_pos);
        m_lf -= m_pos;
        m_pos = 0;
    }
    m_buffer.append(more);
    return true;
}

bool LineReader::atEnd()
{
    if (m_pos < m_buffer.size())
        return false;
    return !fill();
}

bool LineReader::readLineBytes(QByteArray &line)
{
    if (atEnd())
        return false;
    qsizetype scanned = 0; // bytes after m_pos already known to hold no CR
    for (;;) {
        const char *data = m_buffer.constData();
        const qsizetype size = m_buffer.size();
        // The next LF is looked for once and remembered, so a file with few LFs (or few
        // CRs) is still read in linear time.
        if (m_lf >= size || data[m_lf] != '\n') {
            const void *lf = std::memchr(data + m_lf, '\n', size_t(size - m_lf));
            m_lf = lf ? static_cast<const char *>(lf) - data : size;
        }
        const qsizetype from = m_pos + scanned;
        const void *hit = std::memchr(data + from, '\r', size_t(m_lf - from));
        if (hit) {
            const qsizetype cr = static_cast<const char *>(hit) - data;
            // A CR as the last buffered byte may be the first half of CR LF.
            if (cr + 1 == size) {
                scanned = cr - m_pos;
                if (fill())
                    continue;
                data = m_buffer.constData();
            }
            line = QByteArray(data + m_pos, cr - m_pos);
            qsizetype next = cr + 1;
            if (next < m_buffer.size() && m_buffer.at(next) == '\n')
                ++next;
            consume(next);
            return true;
        }
        if (m_lf < size) {
            // A lone LF, before any CR.
            line = QByteArray(data + m_pos, m_lf - m_pos);
            consume(m_lf + 1);
            return true;
        }
        scanned = size - m_pos;
        if (fill())
            continue;
        line = QByteArray(m_buffer.constData() + m_pos, m_buffer.size() - m_pos);
        consume(m_buffer.size());
        return true;
    }
}

void LineReader::consume(qsizetype next)
{
    m_consumed += next - m_pos;
    m_pos = next;
    // No LF is known to lie before the next search's start.
    if (m_lf < m_pos)
        m_lf = m_pos;
}

bool LineReader::readLine(QString &line)
{
    QByteArray bytes;
    if (!readLineBytes(bytes))
        return false;
    line = m_page.decode(bytes);
    return true;
}

QStringList splitLines(const QString &text)
{
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (text.at(i) == QLatin1Char('\n')) {
            lines << text.mid(start, i - start);
            start = i + 1;
        } else if (text.at(i) == QLatin1Char('\r')) {
            lines << text.mid(start, i - start);
            if (i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines << text.mid(start);
    return lines;
}

} // namespace textfile
