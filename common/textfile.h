#pragma once

#include "codepage.h"
#include "fileidentity.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <functional>

class QFile;

/** Whole-file reads and writes in the code page; the one writer every program uses. */
namespace textfile {

/** Files larger than this are refused as unreadable rather than exhausting memory. */
constexpr qint64 kMaxFileSize = qint64(1) << 30; // 1 GiB

struct ReadResult {
    bool ok = false;
    QByteArray bytes;
    QString error; // a short English reason when !ok
};

struct OpenResult {
    bool ok = false;
    qint64 size = 0; // the file's size when it was opened
    QString error;   // a short English reason when !ok
};

/** Opens a regular file for reading into file. Directories, FIFOs, devices and files over
 *  maxSize are refused without blocking. */
OpenResult openRegularFile(QFile &file, const QString &path, qint64 maxSize = kMaxFileSize);

/** Reads a regular file whole. Directories, FIFOs, devices and files over kMaxFileSize
 *  are refused without blocking. */
ReadResult readBytes(const QString &path, qint64 maxSize = kMaxFileSize);

struct TextResult {
    bool ok = false;
    QString text;
    QString error;
};
TextResult readText(const QString &path, const CodePage &page = CodePage::system());

/** Reads like readBytes and also takes the identity of what was read, from the same
 *  descriptor (no window in which another file could take its place unseen). */
ReadResult readBytesWithIdentity(const QString &path, FileIdentity *identity,
                                 qint64 maxSize = kMaxFileSize);

/** Reads like readBytesWithIdentity, handing the bytes to take() a piece of at most
 *  pieceSize bytes at a time, in order, instead of keeping them (the result's bytes stay
 *  empty). take() answering false stops the read, which then fails. */
ReadResult readPiecesWithIdentity(const QString &path, FileIdentity *identity, qsizetype pieceSize,
                                  const std::function<bool(QByteArrayView piece)> &take,
                                  qint64 maxSize = kMaxFileSize);

struct WriteResult {
    bool ok = false;
    QString error;   // when !ok: the reason alone, as the system gives it ("Permission denied")
    QString message; // when !ok: "Could not save <path>: <reason>", fit to show
    bool wroteInPlace = false; // the folder took no new file: the file was rewritten in place
    QString backupPath;        // the copy of the old file an in-place write made first
    bool backupKept = false;   // that copy is still there (the undo after a failure failed)
    FileIdentity identity;     // what now stands at the path, when ok
    bool declined = false;     // writeBlocks: mayReplace said no, the file is as it was
};

struct WriteOptions {
    /** The identity taken when the document was read: a symbolic link that stands at the
     *  path now but did not then (or points elsewhere now) makes the write refuse. */
    const FileIdentity *openedAs = nullptr;
    /** Where an in-place write keeps the old file first; empty: the recovery folder. */
    QString backupFolder;
    /** Rewrite in place when the folder takes no new file but the file is writable. */
    bool allowInPlace = true;
    /** Permissions of a file that did not exist (less the umask). */
    unsigned newFileMode = 0666;
    /** Called once an in-place write's backup is safely on disk, before the file is touched. */
    std::function<void(const QString &backupPath)> backupMade;
    /** Called between the blocks of a long write with the bytes written so far and in
     *  all, so that the caller can show progress (it may let the event loop run). */
    std::function<void(qint64 done, qint64 total)> progress;
};

/** Replaces the file with exactly these bytes: written beside it and renamed into place,
 *  so a failed write leaves an existing file whole; the old file's permissions (and, where
 *  the writer may set it, its owner) are kept; a symbolic link stays and its target is
 *  written.
 *  A target that exists and is not a regular file (directory, FIFO, device) is refused. */
WriteResult writeBytes(const QString &path, const QByteArray &bytes);

/** writeBytes with options. The new file gets the old one's owner and mode while it is
 *  still the open temporary file, so it never stands in place with the wrong ones. Where
 *  the folder refuses a new file but the file is writable, the old bytes go to a backup
 *  first and the file is rewritten in place; a failure then puts the old bytes back. */
WriteResult writeBytes(const QString &path, const QByteArray &bytes, const WriteOptions &options);

/** The bytes of a write made block by block: appends the next bytes to *block (handed in
 *  empty, its room kept from the last time) and answers true; leaves it empty once all
 *  bytes are given. Answering false stops the write, which fails with *reason and leaves
 *  the file as it was. */
using BlockSource = std::function<bool(QByteArray *block, QString *reason)>;

/** writeBytes of the bytes next() gives, written block by block as they come: a writer
 *  thread puts each block on the disk while next() makes the following one, so no buffer
 *  holds the whole file and the encoding overlaps the writing. next() and mayReplace run
 *  on the calling thread; options.progress is called while it waits for the writer (with
 *  the bytes written and given so far). mayReplace, when given, is asked once every byte
 *  is on the disk and before the new file takes the path: false leaves the file as it was
 *  (the result is not ok, with declined set and no message). Where the folder takes no new
 *  file, the blocks are gathered and written in place as writeBytes does. */
WriteResult writeBlocks(const QString &path, const BlockSource &next, const WriteOptions &options,
                        const std::function<bool()> &mayReplace = {});

/** Makes a file-size limit (RLIMIT_FSIZE) an ordinary failed write instead of a signal
 *  that ends the program; every program calls it first thing in main(). */
void ignoreFileSizeSignal();

/** Encodes text (plus CR LF when appendCrLf) and writes it with writeBytes. A character
 *  the code page cannot encode fails the write and names the character in the error;
 *  nothing is written then. */
WriteResult writeText(const QString &path, const QString &text, bool appendCrLf,
                      const CodePage &page = CodePage::system());

/** The suite's line reader: a line ends at CR LF, at a lone CR or at a lone LF (files made
 *  on this platform mostly end their lines with LF alone); the break is not part of the
 *  line. A final text without a break is a last line; a text ending in a break has no
 *  empty line after it. */
class LineReader
{
public:
    explicit LineReader(QIODevice *device, const CodePage &page = CodePage::system());
    /** Reads the next line; false at the end. */
    bool readLine(QString &line);
    bool readLineBytes(QByteArray &line);
    bool atEnd();
    /** Bytes consumed so far (for progress). */
    qint64 bytesRead() const { return m_consumed; }

private:
    bool fill();
    /** Moves past the line just read, up to the buffer offset next. */
    void consume(qsizetype next);
    QIODevice *m_device;
    const CodePage &m_page;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qsizetype m_lf = 0; // no LF in [m_pos, m_lf); m_buffer[m_lf] is one unless m_lf is the end
    qint64 m_consumed = 0;
    bool m_eof = false;
};

/** Splits a text already in memory by the same rules as LineReader. */
QStringList splitLines(const QString &text);

} // namespace textfile
