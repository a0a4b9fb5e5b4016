/*
 * Shortens overlong text for display, either as one string or line by line, marking each cut with
 * an ellipsis. A scan for an overlong run comes first in cutLines, so unaffected text is returned
 * without being rebuilt.
 */
#include "shownline.h"

namespace shownline {

namespace {
const QChar kEllipsis(0x2026);

bool isBreak(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

/** The length of a cut at most max long that splits no surrogate pair. */
qsizetype cutLength(QStringView line, qsizetype max)
{
    qsizetype n = max;
    // Callers pass only a line longer than max, which keeps this index in range. With max 5 and a
    // high surrogate at index 4, the cut is 4.
    if (n > 0 && line.at(n - 1).isHighSurrogate())
        --n;
    return n;
}
} // namespace

QString cut(const QString &text, qsizetype max)
{
    if (text.size() <= max)
        return text;
    // The ellipsis comes on top of max, so the result can be max + 1 long.
    return text.left(cutLength(text, max)) + kEllipsis;
}

bool needsCut(const QString &text, qsizetype max)
{
    qsizetype run = 0;
    for (const QChar c : text) {
        run = isBreak(c) ? 0 : run + 1;
        if (run > max)
            return true;
    }
    return false;
}

QString cutLines(const QString &text, qsizetype max)
{
    if (!needsCut(text, max))
        return text;
    QString out;
    qsizetype start = 0;
    const qsizetype size = text.size();
    while (start < size) {
        qsizetype end = start;
        while (end < size && !isBreak(text.at(end)))
            ++end;
        const QStringView line = QStringView(text).mid(start, end - start);
        if (line.size() > max) {
            out += line.left(cutLength(line, max));
            out += kEllipsis;
        } else {
            out += line;
        }
        // The break itself: CR LF, CR or LF.
        qsizetype next = end;
        // CR is tested before LF, so CR LF passes as one break, while LF CR takes two rounds.
        if (next < size && text.at(next) == QLatin1Char('\r'))
            ++next;
        if (next < size && text.at(next) == QLatin1Char('\n'))
            ++next;
        out += QStringView(text).mid(end, next - end);
        start = next;
    }
    return out;
}

} // namespace shownline
