#pragma once

#include <QByteArray>
#include <QString>

/** What a file was when it was read: taken from the descriptor that was read (so it
 *  describes exactly those bytes), plus whether the path was a symbolic link and to what.
 *  Compared with the path at save time, it tells whether saving would overwrite someone
 *  else's change. */
struct FileIdentity {
    bool valid = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 mtimeSeconds = 0;
    qint64 mtimeNanoseconds = 0;
    bool wasLink = false;
    QByteArray linkTarget; // the link's own text (readlink), when wasLink

    /** The identity of the file open on fd, which was opened by path. */
    static FileIdentity ofDescriptor(int fd, const QString &path);
    /** The identity of what path names now (links followed); invalid when there is none. */
    static FileIdentity ofPath(const QString &path);

    /** Same file, same size and modification time (the link part is not compared). */
    bool sameContentAs(const FileIdentity &other) const;
};

/** What became of a file since its identity was taken. */
enum class FileChange {
    Unchanged,
    Changed,    // same file, other size or modification time (written since)
    Replaced,   // another file stands at the path (renamed over it, or the link points elsewhere)
    BecameLink, // a symbolic link stands at the path where a plain file was opened
    Deleted,    // nothing (or a dangling link) at the path
};

/** Compares what stands at path now with what was read. An invalid identity (a document
 *  never read from disk) gives Unchanged when nothing is there, else Replaced. */
FileChange checkFileIdentity(const FileIdentity &read, const QString &path);

/** A short English name of the change, for logs and messages. */
QString describeFileChange(FileChange change);

/** The question shown before a save would overwrite a file changed on disk since it was
 *  opened: buttons Yes and No, No the default. In English; shown through
 *  QCoreApplication::translate("fileidentity", kChangedOnDiskQuestion). */
inline constexpr const char *kChangedOnDiskQuestion = QT_TRANSLATE_NOOP(
    "fileidentity", "The file was changed on disk since it was opened. Overwrite it?");
