#include "linejoiner.h"

#include <cstring>

namespace leanpage {

const QString kPreWarning = QStringLiteral(
    "Warning! The selected document contains <pre> tag. If you will optimize the document, "
    "the information beetween <pre> and </pre> may be distorted. Do you want to proceed?");
const QString kPreWarningTitle = QStringLiteral("Warning!");

QStringList fileFilters()
{
    // Qt lists a filter's patterns in its last parentheses, separated by blanks; on this
    // system "*" (not "*.*") matches every name.
    return {QStringLiteral("HTML Files (*.htm *.html)"), QStringLiteral("CSS files (*.css)"),
            QStringLiteral("All files (*)")};
}

QString counterCaption(qint64 lines)
{
    return QStringLiteral("Changes made: ") + QString::number(lines);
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

} // namespace leanpage
