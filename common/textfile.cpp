#include "textfile.h"

#include "nativepath.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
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
        *error = QStringLiteral("Not a regular file");
        ::close(fd);
        return -1;
    }
    if (st.st_size > maxSize) {
        *error = QStringLiteral("File too large");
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
            r.error = QStringLiteral("File too large");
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

QString errnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

/** QSaveFile's way for a name given as bytes: a new file beside the target, written,
 *  synced and renamed into place; a symbolic link stays and its target is replaced.
 *  mode: the old file's permission bits, or -1 for a new file (0666 less the umask). */
bool replaceByBytes(const QByteArray &native, const QByteArray &bytes, int mode, QString *error)
{
    QByteArray target = native;
    char resolved[PATH_MAX];
    struct stat lst;
    if (::lstat(native.constData(), &lst) == 0 && S_ISLNK(lst.st_mode)
        && ::realpath(native.constData(), resolved) != nullptr)
        target = QByteArray(resolved);
    const qsizetype slash = target.lastIndexOf('/');
    QByteArray temp = (slash >= 0 ? target.left(slash + 1) : QByteArray()) + ".tagloom-save-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        *error = errnoText();
        return false;
    }
    if (mode < 0) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = int(0666 & ~mask);
    }
    bool ok = ::fchmod(fd, mode_t(mode)) == 0;
    qsizetype done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ok = false;
        else
            done += n;
    }
    ok = ok && ::fsync(fd) == 0;
    if (!ok)
        *error = errnoText();
    if (::close(fd) != 0 && ok) {
        *error = errnoText();
        ok = false;
    }
    if (ok && ::rename(temp.constData(), target.constData()) != 0) {
        *error = errnoText();
        ok = false;
    }
    if (!ok)
        ::unlink(temp.constData());
    return ok;
}

} // namespace

WriteResult writeBytes(const QString &path, const QByteArray &bytes)
{
    WriteResult w;
    if (path.isEmpty()) {
        w.error = QStringLiteral("No file name");
        return w;
    }
    struct stat st;
    const QByteArray native = nativepath::toNative(path);
    const bool exists = ::stat(native.constData(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        w.error = QStringLiteral("Not a regular file: %1").arg(nativepath::display(path));
        return w;
    }
    if (nativepath::hasRawBytes(path)) {
        // QSaveFile would name the file through QFile::encodeName and so write another one.
        if (!replaceByBytes(native, bytes, exists ? int(st.st_mode & 0777) : -1, &w.error))
            return w;
        if (exists && ::chown(native.constData(), st.st_uid, st.st_gid) != 0) {
            // Not ours to give away (no root): the file stays the writer's.
        }
        w.ok = true;
        return w;
    }
    QSaveFile file(path);
    // Keep writing into a read-only directory impossible rather than falling back to a direct write.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        w.error = file.errorString();
        return w;
    }
    // Flushed here: QSaveFile::commit() does not see a failure to write out its buffer
    // (a full disk on a small write) and would put the truncated file in place.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        w.error = file.errorString();
        file.cancelWriting(); // the temporary file goes with the QSaveFile
        return w;
    }
    if (!file.commit()) {
        w.error = file.errorString();
        return w;
    }
    if (exists) {
        // The new file takes the old one's place: its owner too, where we may set it.
        if (::chown(native.constData(), st.st_uid, st.st_gid) != 0) {
            // Not ours to give away (no root): the file stays the writer's.
        }
        // Read, write and run bits only: a rewritten file gets no set-user-ID bit back.
        ::chmod(native.constData(), st.st_mode & 0777);
    }
    w.ok = true;
    return w;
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
        WriteResult w;
        w.error = QStringLiteral("The character U+%1 at position %2 has no place in the %3 code page")
                      .arg(QString::number(uint(code), 16).toUpper().rightJustified(4, QLatin1Char('0')))
                      .arg(bad)
                      .arg(page.name());
        return w;
    }
    if (appendCrLf)
        bytes.append("\r\n", 2);
    return writeBytes(path, bytes);
}

LineReader::LineReader(QIODevice *device, const CodePage &page)
    : m_device(device), m_page(page)
{
}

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
        const void *hit = std::memchr(data + m_pos + scanned, '\r', size_t(size - m_pos - scanned));
        if (m_loneLfEnds) {
            // A lone LF ends the line where it comes before the next CR.
            const char *from = data + m_pos + scanned;
            const char *to = hit ? static_cast<const char *>(hit) : data + size;
            if (const void *lf = std::memchr(from, '\n', size_t(to - from))) {
                const qsizetype at = static_cast<const char *>(lf) - data;
                line = QByteArray(data + m_pos, at - m_pos);
                m_consumed += at + 1 - m_pos;
                m_pos = at + 1;
                return true;
            }
        }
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
            m_consumed += next - m_pos;
            m_pos = next;
            return true;
        }
        scanned = size - m_pos;
        if (fill())
            continue;
        line = QByteArray(m_buffer.constData() + m_pos, m_buffer.size() - m_pos);
        m_consumed += m_buffer.size() - m_pos;
        m_pos = m_buffer.size();
        return true;
    }
}

bool LineReader::readLine(QString &line)
{
    QByteArray bytes;
    if (!readLineBytes(bytes))
        return false;
    line = m_page.decode(bytes);
    return true;
}

QStringList splitLines(const QString &text, LoneLf loneLf)
{
    QStringList lines;
    const qsizetype n = text.size();
    const bool lfEnds = loneLf == LoneLf::EndsLine;
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (lfEnds && text.at(i) == QLatin1Char('\n')) {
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
