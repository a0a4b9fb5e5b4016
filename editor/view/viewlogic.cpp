/*
 * Holds the calculations behind the view switches as functions of their arguments, with no widget
 * and no state kept between calls. Settings text is parsed and written here, margin widths, caret
 * texts and window places are worked out, and stylesheets in a page are split into marks. For the
 * last, cssMarks finds the elements with findTag and passes each content to markCss, which appends
 * its marks with offsets into the whole page.
 */
#include "viewlogic.h"

#include <QCoreApplication>
#include <QStringList>

#include <cctype>

namespace viewlogic {

bool switchFromSetting(const QString &value, bool fallback)
{
    // Blanks around the value are ignored, so " 1 " is on, while "true" gives the fallback.
    const QString v = value.trimmed();
    if (v == QLatin1String("1"))
        return true;
    if (v == QLatin1String("0"))
        return false;
    return fallback;
}

int lineNumberDigits(qsizetype lineCount)
{
    int digits = 1;
    // Each division by ten adds a digit: 1000 goes through 100 and 10 to 1, which makes four. A
    // count of 0 is treated as 1.
    for (qsizetype n = qMax<qsizetype>(1, lineCount); n >= 10; n /= 10)
        ++digits;
    return digits;
}

int lineNumberMarginWidth(int digits, int digitWidth)
{
    return (qMax(1, digits) + 1) * qMax(1, digitWidth);
}

qsizetype countCharacters(QByteArrayView utf8)
{
    qsizetype n = 0;
    // Continuation bytes have the form 10xxxxxx. The euro sign is E2 82 AC, of which only E2 is
    // counted.
    for (char c : utf8)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

namespace {

// Takes the tag without its "<", ignores case and returns the position of the "<", or -1.
qsizetype findTag(QByteArrayView text, QByteArrayView tag, qsizetype from)
{
    // "<style" or "</style", followed by a blank, ">" or "/".
    for (qsizetype i = from; (i = text.indexOf('<', i)) >= 0; ++i) {
        // The byte after the name must exist too. Any later "<" has even less room, so the search
        // can end here.
        if (i + 1 + tag.size() >= text.size())
            return -1;
        if (text.sliced(i + 1, tag.size()).compare(tag, Qt::CaseInsensitive) == 0) {
            // The following byte keeps longer names such as "<styles>" from matching.
            const char c = text.at(i + 1 + tag.size());
            if (c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\r' || c == '\n')
                return i;
        }
    }
    return -1;
}

// Collects a run of text up to the next delimiter and names it by the state at that moment. In
// "a{color:red}" the "a" ends at depth 0 as a selector, "color" ends at the colon as a property
// and "red" at the brace as a value.
void markCss(QByteArrayView css, qsizetype base, QList<CssMark> &marks)
{
    qsizetype i = 0;
    int depth = 0;
    bool inValue = false;
    qsizetype runStart = -1;
    const auto endRun = [&](qsizetype end) {
        if (runStart < 0)
            return;
        qsizetype s = runStart, e = end;
        // Trims both ends, so a run of blanks alone yields no mark. The cast matters because
        // isspace is undefined for negative values, which UTF-8 bytes can be as plain char.
        while (s < e && isspace(static_cast<unsigned char>(css.at(s))))
            ++s;
        while (e > s && isspace(static_cast<unsigned char>(css.at(e - 1))))
            --e;
        if (e > s) {
            const CssMark::Kind kind = depth == 0 ? CssMark::Selector
                                     : inValue    ? CssMark::Value
                                                  : CssMark::Property;
            marks.append({base + s, e - s, kind});
        }
        runStart = -1;
    };
    while (i < css.size()) {
        const char c = css.at(i);
        if (c == '/' && i + 1 < css.size() && css.at(i + 1) == '*') {
            endRun(i);
            const qsizetype close = css.indexOf("*/", i + 2);
            const qsizetype end = close < 0 ? css.size() : close + 2;
            marks.append({base + i, end - i, CssMark::Comment});
            i = end;
            continue;
        }
        // A colon separates only inside braces and only once per declaration, so "a:hover" stays
        // one selector and the colon in a URL stays in its value.
        if (c == '{' || c == '}' || c == ';' || (c == ':' && depth > 0 && !inValue)) {
            // Must come before the state changes below, since endRun reads depth and inValue to
            // choose the kind.
            endRun(i);
            if (c == '{')
                ++depth, inValue = false;
            else if (c == '}')
                depth = qMax(0, depth - 1), inValue = false;
            else if (c == ';')
                inValue = false;
            else
                inValue = true;
            ++i;
            continue;
        }
        if (runStart < 0)
            runStart = i;
        ++i;
    }
    // The last run may have no delimiter after it.
    endRun(css.size());
}

} // namespace

QList<CssMark> cssMarks(QByteArrayView html)
{
    QList<CssMark> marks;
    qsizetype from = 0;
    while ((from = findTag(html, "style", from)) >= 0) {
        const qsizetype open = html.indexOf('>', from);
        if (open < 0)
            break;
        const qsizetype start = open + 1;
        // An element that is never closed reaches to the end of the page, as happens while it is
        // being typed.
        qsizetype end = findTag(html, "/style", start);
        if (end < 0)
            end = html.size();
        // Passing start as the base turns offsets in the content into offsets in the page: in
        // "<style>a{}</style>" the selector lies at byte 7.
        markCss(html.sliced(start, end - start), start, marks);
        from = end;
        if (end >= html.size())
            break;
        ++from;
    }
    return marks;
}

QString caretText(qsizetype line, qsizetype column, qsizetype selected)
{
    QString text = QString::number(line) + QLatin1Char(':') + QString::number(column);
    if (selected > 0)
        text += QStringLiteral(" (%1)").arg(selected);
    return text;
}

QString caretToolTip(qsizetype line, qsizetype column, qsizetype selected)
{
    // A free function has no tr(), so the context is named explicitly.
    if (selected > 0)
        return QCoreApplication::translate("ViewCommands",
                                           "Line %1, column %2, %3 characters selected")
            .arg(line)
            .arg(column)
            .arg(selected);
    return QCoreApplication::translate("ViewCommands", "Line %1, column %2").arg(line).arg(column);
}

QRect placeInside(const QRect &wanted, const QRect &available, const QSize &minimum)
{
    // With no known area the place is kept and just the minimum size applied.
    if (!available.isValid())
        return QRect(wanted.topLeft(), wanted.size().expandedTo(minimum));
    // The minimum comes last and so wins over the area when the two conflict.
    QSize size = wanted.size().boundedTo(available.size()).expandedTo(minimum);
    QRect r(wanted.topLeft(), size);
    // Right and bottom first, so that a window larger than the area keeps its top left
    // corner on the screen.
    if (r.right() > available.right())
        r.moveRight(available.right());
    if (r.bottom() > available.bottom())
        r.moveBottom(available.bottom());
    if (r.left() < available.left())
        r.moveLeft(available.left());
    if (r.top() < available.top())
        r.moveTop(available.top());
    return r;
}

QString rectToSetting(const QRect &r)
{
    return QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QRect rectFromSetting(const QString &value)
{
    const QStringList parts = value.split(QLatin1Char(','));
    if (parts.size() != 4)
        return QRect();
    int n[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        n[i] = parts.at(i).trimmed().toInt(&ok);
        // Positions may be negative, as on a screen left of the main one, but numbers beyond
        // 100000 either way are refused.
        if (!ok || qAbs(n[i]) > 100000)
            return QRect();
    }
    if (n[2] <= 0 || n[3] <= 0)
        return QRect();
    return QRect(n[0], n[1], n[2], n[3]);
}

} // namespace viewlogic
