#include "linejoiner.h"

#include "common/steadyclock.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>

#include <cstring>
#include <memory>

namespace leanpage {

QString preWarning()
{
    return QCoreApplication::translate(
        "leanpage",
        "Warning! The selected document contains <pre> tag. If you will optimize the document, "
        "the information beetween <pre> and </pre> may be distorted. Do you want to proceed?");
}

QString preWarningTitle()
{
    return QCoreApplication::translate("leanpage", "Warning!");
}

QStringList fileFilters()
{
    // Qt lists a filter's patterns in its last parentheses, separated by blanks; on this
    // system "*" (not "*.*") matches every name.
    return {QCoreApplication::translate("leanpage", "HTML Files (*.htm *.html)"),
            QCoreApplication::translate("leanpage", "CSS files (*.css)"),
            QCoreApplication::translate("leanpage", "All files (*)")};
}

QString counterCaption(qint64 lines)
{
    return QCoreApplication::translate("leanpage", "Changes made: %1").arg(lines);
}

void LineJoiner::reserve(qint64 fileSize)
{
    // Joining never grows the text: each line break of one or two bytes becomes at most
    // one space, and only a last line without a break adds a space of its own. Two more
    // for the CR LF the file is written with.
    m_joined.reserve(qsizetype(fileSize) + 3);
}

void LineJoiner::addLine(const QByteArray &line, bool spaceForBreak)
{
    m_joined.append(line);
    if (spaceForBreak)
        m_joined.append(' ');
    ++m_lines;
}

QByteArray LineJoiner::take()
{
    QByteArray out = std::move(m_joined);
    m_joined = QByteArray();
    m_lines = 0;
    return out;
}

JoinRun::JoinRun()
{
    setClock({});
}

void JoinRun::setClock(Clock clock)
{
    if (clock) {
        m_clock = std::move(clock);
        return;
    }
    m_clock = steadyClockMs();
}

JoinRun::Result JoinRun::joinFile(const QString &path, const Yield &yield)
{
    QFile file;
    const textfile::OpenResult open = textfile::openRegularFile(file, path);
    if (!open.ok)
        return Result();
    const QByteArray head = file.peek(2);
    const Encoding le(Encoding::Utf16Le), be(Encoding::Utf16Be);
    const std::optional<Encoding> utf16 = head == le.bom() ? std::optional<Encoding>(le)
                                        : head == be.bom() ? std::optional<Encoding>(be)
                                                           : std::nullopt;
    if (!utf16)
        return join(&file, open.size, yield);
    // Its breaks are two bytes each: joined in UTF-8, where they are ASCII.
    QByteArray utf8 = utf16->decodeFileToUtf8(file.readAll());
    if (file.error() != QFileDevice::NoError) {
        Result failed;
        failed.status = Status::ReadFailed;
        return failed;
    }
    QBuffer buffer(&utf8);
    buffer.open(QIODevice::ReadOnly);
    Result r = join(&buffer, utf8.size(), yield);
    r.utf16 = utf16;
    return r;
}

JoinRun::Result JoinRun::join(QIODevice *device, qint64 sizeHint, const Yield &yield)
{
    Result r;
    LineJoiner joiner;
    joiner.reserve(sizeHint);
    textfile::LineReader reader(device, CodePage::system());
    QByteArray line;
    qint64 n = 0;
    qint64 nextCheck = kLinesPerClockCheck;
    qint64 bytesAtCheck = 0;
    qint64 sliceStart = m_clock();
    while (!reader.atEnd()) {
        // Reading the clock is cheap but not free: look at it every few hundred lines or
        // every 64 KiB, whichever comes first (an interval of 0 gives a turn for every line).
        if (n >= nextCheck || reader.bytesRead() - bytesAtCheck >= kBytesPerClockCheck
            || m_yieldMs <= 0) {
            nextCheck = n + kLinesPerClockCheck;
            bytesAtCheck = reader.bytesRead();
            if (m_clock() - sliceStart >= m_yieldMs) {
                if (yield && !yield(n)) {
                    r.status = Status::Cancelled;
                    r.lines = n;
                    return r;
                }
                sliceStart = m_clock();
            }
        }
        if (!reader.readLineBytes(line))
            break;
        joiner.addLine(line, m_space);
        ++n;
    }
    r.lines = n;
    // A read error looks like the end of the file to the reader: never give a part.
    const auto *file = qobject_cast<const QFileDevice *>(device);
    if (file && file->error() != QFileDevice::NoError) {
        r.status = Status::ReadFailed;
        return r;
    }
    r.status = Status::Joined;
    r.joined = joiner.take();
    return r;
}

textfile::WriteResult writeJoined(const QString &target, QByteArray joined,
                                  std::optional<Encoding> utf16)
{
    // Written beside the target and renamed into place, so a failed write leaves the old
    // file whole.
    joined.append("\r\n", 2);
    if (utf16)
        return textfile::writeBytes(target, utf16->encodeFileFromUtf8(joined));
    return textfile::writeBytes(target, joined);
}

qsizetype findPre(const QByteArray &text)
{
    const char *data = text.constData();
    const qsizetype size = text.size();
    qsizetype from = 0;
    while (from + 5 <= size) {
        const void *hit = std::memchr(data + from, '<', size_t(size - from - 4));
        if (!hit)
            return -1;
        const qsizetype at = static_cast<const char *>(hit) - data;
        if ((data[at + 1] | 0x20) == 'p' && (data[at + 2] | 0x20) == 'r'
            && (data[at + 3] | 0x20) == 'e' && data[at + 4] == '>')
            return at;
        from = at + 1;
    }
    return -1;
}

bool needsPreWarning(const QString &match)
{
    return match == QLatin1String("<pre>");
}

bool joinedNeedsPreWarning(const QByteArray &joined)
{
    // The joined text is searched where it was built, as bytes in the code page: they fold
    // letter case exactly as the text does, and copying a text of many megabytes into a
    // text field would cost more than reading it.
    const qsizetype pre = findPre(joined);
    return pre >= 0 && needsPreWarning(QString::fromLatin1(joined.mid(pre, 5)));
}

} // namespace leanpage
