#include "pagecheck.h"

#include <tidy/tidy.h>
#include <tidy/tidybuffio.h>

#include <QRegularExpression>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>

namespace pagecheck {

namespace {

struct Collector {
    QList<Problem> problems;
    const std::function<void(int, int)> *progress = nullptr;
    int lines = 1;
};

// A number as tidy's printf-like format for it asks ("%u", "%d", "%04X"): width, zero
// padding and hex are read from the format, which is never handed to printf itself.
QString formatNumber(qlonglong value, const char *format)
{
    const QByteArray f(format ? format : "%d");
    const char conversion = f.isEmpty() ? 'd' : f.back();
    const bool hex = conversion == 'x' || conversion == 'X';
    QString text = QString::number(value, hex ? 16 : 10);
    if (conversion == 'X')
        text = text.toUpper();
    const qsizetype digits = f.indexOf('%') + 1;
    const bool zero = digits > 0 && digits < f.size() && f[digits] == '0';
    int width = 0;
    for (qsizetype i = digits; i > 0 && i < f.size() && std::isdigit(uchar(f[i])); ++i)
        width = width * 10 + (f[i] - '0');
    return text.rightJustified(width, zero ? QLatin1Char('0') : QLatin1Char(' '));
}

// The conversions of a printf-like format in order ("%s", "%04X", ...), "%%" left out.
QList<QByteArray> conversionsOf(const char *format)
{
    QList<QByteArray> out;
    if (!format)
        return out;
    for (const char *p = format; *p; ++p) {
        if (*p != '%')
            continue;
        if (p[1] == '%') {
            ++p;
            continue;
        }
        const char *start = p++;
        while (*p && !std::isalpha(uchar(*p)))
            ++p;
        if (!*p)
            break;
        out << QByteArray(start, p - start + 1);
    }
    return out;
}

// The message's arguments as text, numbers in tidy's own format for them (U+%04X, ...).
// The format of each is read from the message's English format: the one libtidy 5.6
// hands out per argument points into a copy that is gone once the call returns.
QStringList argumentsOf(TidyMessage message)
{
    QStringList out;
    const QList<QByteArray> formats = conversionsOf(tidyGetMessageFormatDefault(message));
    for (TidyIterator it = tidyGetMessageArguments(message); it;) {
        TidyMessageArgument arg = tidyGetNextMessageArgument(message, &it);
        const qsizetype index = out.size();
        const QByteArray format = index < formats.size() ? formats.at(index) : QByteArray();
        const char *f = format.isEmpty() ? nullptr : format.constData();
        switch (tidyGetArgType(message, &arg)) {
        case tidyFormatType_STRING: {
            const char *value = tidyGetArgValueString(message, &arg);
            out << QString::fromUtf8(value ? value : "");
            break;
        }
        case tidyFormatType_UINT:
            out << formatNumber(qlonglong(tidyGetArgValueUInt(message, &arg)), f);
            break;
        case tidyFormatType_INT:
            out << formatNumber(tidyGetArgValueInt(message, &arg), f);
            break;
        case tidyFormatType_DOUBLE:
            out << QString::number(tidyGetArgValueDouble(message, &arg));
            break;
        default:
            out << QString();
            break;
        }
    }
    return out;
}

Bool TIDY_CALL onMessage(TidyMessage message)
{
    auto *c = static_cast<Collector *>(tidyGetAppData(tidyGetMessageDoc(message)));
    const int line = tidyGetMessageLine(message);
    Severity severity;
    switch (tidyGetMessageLevel(message)) {
    case TidyWarning:
    case TidyAccess:
        severity = Severity::Warning;
        break;
    case TidyError:
    case TidyBadDocument:
    case TidyFatal:
        severity = Severity::Error;
        break;
    default:
        return no; // notes, the summary, "previously mentioned": not problems of a place
    }
    if (line <= 0)
        return no;
    Problem p;
    p.severity = severity;
    p.line = line;
    p.column = std::max(1, tidyGetMessageColumn(message));
    p.message = QString::fromUtf8(tidyGetMessage(message));
    p.id = QString::fromLatin1(tidyGetMessageKey(message));
    p.arguments = argumentsOf(message);
    c->problems.append(p);
    if (c->progress && *c->progress)
        (*c->progress)(line, c->lines);
    return no; // nothing goes to tidy's own error output
}

bool isList(TidyNode node)
{
    switch (tidyNodeGetId(node)) {
    case TidyTag_UL:
    case TidyTag_OL:
    case TidyTag_MENU:
    case TidyTag_DIR:
        return true;
    default:
        return false;
    }
}

bool before(uint line1, uint col1, uint line2, uint col2)
{
    return line1 < line2 || (line1 == line2 && col1 < col2);
}

bool reportedAt(const QList<Problem> &problems, uint line, uint column)
{
    return std::any_of(problems.begin(), problems.end(), [&](const Problem &p) {
        return uint(p.line) == line && uint(p.column) == column;
    });
}

// An HTML5 page's <li> straight in <body> gets an implicit <ul> from tidy without a word.
// A list item whose list was not written before it is one tidy made up.
void findStrayListItems(TidyNode node, QList<Problem> *found, const QList<Problem> &reported)
{
    for (TidyNode child = tidyGetChild(node); child; child = tidyGetNext(child)) {
        if (tidyNodeGetId(child) == TidyTag_LI) {
            const uint line = tidyNodeLine(child);
            const uint column = tidyNodeColumn(child);
            const TidyNode parent = tidyGetParent(child);
            const bool written = parent && isList(parent)
                              && before(tidyNodeLine(parent), tidyNodeColumn(parent), line, column);
            if (!written && line > 0 && !reportedAt(reported, line, column)
                && !(parent
                     && reportedAt(reported, tidyNodeLine(parent), tidyNodeColumn(parent)))) {
                Problem p;
                p.severity = Severity::Warning;
                p.line = int(line);
                p.column = int(std::max(1u, column));
                p.message = QStringLiteral("<li> outside a list (<ul>, <ol> or <menu>)");
                p.id = QStringLiteral("LI_OUTSIDE_LIST");
                found->append(p);
            }
        }
        findStrayListItems(child, found, reported);
    }
}

int countLines(const QByteArray &utf8)
{
    const int lf = int(utf8.count('\n'));
    return 1 + (lf > 0 ? lf : int(utf8.count('\r')));
}

// Appends one character in place of each character of utf8[from, to): line breaks stay.
void maskSpan(const QByteArray &utf8, qsizetype from, qsizetype to, char with, QByteArray *out)
{
    for (qsizetype i = from; i < to; ++i) {
        const char c = utf8[i];
        if (c == '\n' || c == '\r')
            out->append(c);
        else if ((uchar(c) & 0xC0) != 0x80)
            out->append(with);
    }
}

} // namespace

QString severityName(Severity s)
{
    switch (s) {
    case Severity::Info:
        return QStringLiteral("Info");
    case Severity::Warning:
        return QStringLiteral("Warning");
    case Severity::Error:
        return QStringLiteral("Error");
    }
    return QString();
}

QString doctypeOf(QByteArrayView utf8)
{
    // Only the start of the page is looked at: a DOCTYPE comes before the first element.
    const QByteArrayView head = utf8.first(std::min<qsizetype>(utf8.size(), 4096));
    static const QRegularExpression re(
        QStringLiteral("^(?:\\x{FEFF})?\\s*(?:<!--.*?-->\\s*|<\\?.*?\\?>\\s*)*(<!DOCTYPE[^>]*>)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = re.match(QString::fromUtf8(head));
    return m.hasMatch() ? m.captured(1) : QString();
}

QByteArray maskTemplates(const QByteArray &utf8)
{
    QByteArray out;
    out.reserve(utf8.size());
    const qsizetype n = utf8.size();
    bool inTag = false;
    char quote = 0;
    qsizetype i = 0;
    auto startsWith = [&](qsizetype at, const char *s) {
        const qsizetype len = qsizetype(std::strlen(s));
        return at + len <= n && std::memcmp(utf8.constData() + at, s, size_t(len)) == 0;
    };
    while (i < n) {
        const char c = utf8[i];
        if (startsWith(i, "{{")) {
            const qsizetype close = utf8.indexOf("}}", i + 2);
            const qsizetype end = close < 0 ? n : close + 2;
            maskSpan(utf8, i, end, inTag && !quote ? ' ' : 'x', &out);
            i = end;
            continue;
        }
        if (startsWith(i, "<?")) {
            const qsizetype close = utf8.indexOf("?>", i + 2);
            const qsizetype end = close < 0 ? n : close + 2;
            if (inTag)
                maskSpan(utf8, i, end, quote ? 'x' : ' ', &out);
            else
                out.append(utf8.constData() + i, end - i); // tidy reads PHP between tags itself
            i = end;
            continue;
        }
        if (!inTag) {
            if (startsWith(i, "<!--")) {
                const qsizetype close = utf8.indexOf("-->", i + 4);
                const qsizetype end = close < 0 ? n : close + 3;
                out.append(utf8.constData() + i, end - i);
                i = end;
                continue;
            }
            if (c == '<' && i + 1 < n
                && (std::isalpha(uchar(utf8[i + 1])) || utf8[i + 1] == '/' || utf8[i + 1] == '!'))
                inTag = true;
        } else if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            inTag = false;
        }
        out.append(c);
        ++i;
    }
    return out;
}

Result check(const QByteArray &utf8, const Options &options,
             const std::function<void(int, int)> &progress, const std::atomic_bool *cancel)
{
    Result result;
    auto cancelled = [cancel] { return cancel && cancel->load(); };
    if (cancelled()) {
        result.cancelled = true;
        return result;
    }
    const QByteArray input = maskTemplates(utf8);
    Collector collector;
    collector.progress = &progress;
    collector.lines = countLines(input);

    TidyDoc doc = tidyCreate();
    tidySetAppData(doc, &collector);
    tidySetMessageCallback(doc, onMessage);
    tidySetCharEncoding(doc, "utf8");
    // A page without a DOCTYPE is taken for HTML5; one with it is checked by it.
    tidyOptSetValue(doc, TidyDoctype, doctypeOf(utf8).isEmpty() ? "html5" : "auto");
    tidyOptSetInt(doc, TidyAccessibilityCheckLevel, options.accessibility ? 1 : 0);
    tidyOptSetInt(doc, TidyShowErrors, INT_MAX); // tidy stops reporting errors after 6
    tidyOptSetBool(doc, TidyShowWarnings, yes);
    tidyOptSetBool(doc, TidyShowInfo, no);
    tidyOptSetBool(doc, TidyQuiet, yes);
    // A tab is one column, as the editor counts it (tidy would expand it to tab stops).
    tidyOptSetInt(doc, TidyTabSize, 1);
    TidyBuffer errors;
    tidyBufInit(&errors);
    tidySetErrorBuffer(doc, &errors);

    tidyParseString(doc, input.constData());
    if (!cancelled()) {
        QList<Problem> stray;
        findStrayListItems(tidyGetRoot(doc), &stray, collector.problems);
        tidyCleanAndRepair(doc);
        tidyRunDiagnostics(doc);
        collector.problems += stray;
    }
    tidyBufFree(&errors);
    tidyRelease(doc);

    if (cancelled()) {
        result.cancelled = true;
        return result;
    }
    std::stable_sort(collector.problems.begin(), collector.problems.end(),
                     [](const Problem &a, const Problem &b) {
                         return a.line != b.line ? a.line < b.line : a.column < b.column;
                     });
    result.problems = collector.problems;
    return result;
}

} // namespace pagecheck
