/*
 * Records which file a path led to and its state, and later tells what has happened to it. Device
 * and inode say which file it is, while size and modification time stand for its content, which is
 * never read. A link's own text is kept beside these, because stat() follows links and would not
 * show one. checkFileIdentity() looks at the path itself first and at the file behind it second.
 */
#include "fileidentity.h"

#include "nativepath.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

FileIdentity fromStat(const struct stat &st)
{
    FileIdentity id;
    id.valid = true;
    id.device = quint64(st.st_dev);
    id.inode = quint64(st.st_ino);
    id.size = qint64(st.st_size);
    id.mtimeSeconds = qint64(st.st_mtim.tv_sec);
    id.mtimeNanoseconds = qint64(st.st_mtim.tv_nsec);
    return id;
}

QByteArray readLink(const QByteArray &native)
{
    QByteArray buf(4096, Qt::Uninitialized);
    // readlink() adds no terminator, so the length comes from n. A text longer than the buffer is
    // cut to 4096 bytes.
    const ssize_t n = ::readlink(native.constData(), buf.data(), size_t(buf.size()));
    return n < 0 ? QByteArray() : buf.left(n);
}

// Whether path is a link now, and its text.
bool linkAt(const QByteArray &native, QByteArray *target, bool *exists)
{
    struct stat st;
    *exists = ::lstat(native.constData(), &st) == 0;
    if (!*exists || !S_ISLNK(st.st_mode))
        return false;
    *target = readLink(native);
    return true;
}

} // namespace

// fstat() keeps to the open file even if the path has since been renamed over; only the link part
// is looked up by path.
FileIdentity FileIdentity::ofDescriptor(int fd, const QString &path)
{
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return FileIdentity();
    FileIdentity id = fromStat(st);
    bool exists = false;
    id.wasLink = linkAt(nativepath::toNative(path), &id.linkTarget, &exists);
    return id;
}

FileIdentity FileIdentity::ofPath(const QString &path)
{
    const QByteArray native = nativepath::toNative(path);
    struct stat st;
    if (path.isEmpty() || ::stat(native.constData(), &st) != 0)
        return FileIdentity();
    FileIdentity id = fromStat(st);
    bool exists = false;
    id.wasLink = linkAt(native, &id.linkTarget, &exists);
    return id;
}

bool FileIdentity::sameContentAs(const FileIdentity &other) const
{
    return valid && other.valid && device == other.device && inode == other.inode
        && size == other.size && mtimeSeconds == other.mtimeSeconds
        && mtimeNanoseconds == other.mtimeNanoseconds;
}

FileChange checkFileIdentity(const FileIdentity &read, const QString &path)
{
    const QByteArray native = nativepath::toNative(path);
    QByteArray target;
    bool exists = false;
    // An empty path leaves exists false and so counts as nothing there.
    const bool isLink = !path.isEmpty() && linkAt(native, &target, &exists);
    if (!exists)
        return read.valid ? FileChange::Deleted : FileChange::Unchanged;
    if (!read.valid)
        return FileChange::Replaced;
    // Tested before device and inode, which would match if the new link leads to the very file
    // that was read.
    if (isLink && !read.wasLink)
        return FileChange::BecameLink;
    if (read.wasLink && (!isLink || target != read.linkTarget))
        return FileChange::Replaced;
    const FileIdentity now = FileIdentity::ofPath(path);
    if (!now.valid)
        return FileChange::Deleted; // a link whose target is gone
    // Programs that save by renaming a new file into place change the inode, so this gives
    // Replaced even for equal content.
    if (now.device != read.device || now.inode != read.inode)
        return FileChange::Replaced;
    if (!now.sameContentAs(read))
        return FileChange::Changed;
    return FileChange::Unchanged;
}

QString describeFileChange(FileChange change)
{
    switch (change) {
    case FileChange::Unchanged:
        return QStringLiteral("unchanged");
    case FileChange::Changed:
        return QCoreApplication::translate("fileidentity", "changed on disk");
    case FileChange::Replaced:
        return QCoreApplication::translate("fileidentity", "replaced by another file");
    case FileChange::BecameLink:
        return QCoreApplication::translate("fileidentity", "replaced by a symbolic link");
    case FileChange::Deleted:
        return QStringLiteral("deleted");
    }
    return QString();
}
