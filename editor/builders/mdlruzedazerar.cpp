/*
 * Writes an HTML table as text, with the helpers that read and check its row and column counts.
 * generate() appends the pieces to table_text and take() hands them over and empties it, so each
 * generate() needs its own take() or the next table follows the last one in the same string.
 * tableText() does both on a temporary object.
 */
#include "mdlruzedazerar.h"

#include <QCoreApplication>

#include <cmath>
#include <utility>

namespace ruzedazerar {

QString attributeName(int attribute)
{
    static const char *const names[AttributeCount] = {"align",       "valign",      "border",
                                                      "cellpadding", "cellspacing", "height",
                                                      "width",       "bgcolor"};
    // Out-of-range numbers, AttributeCount included, give an empty name rather than reading past
    // the array.
    if (attribute < 0 || attribute >= AttributeCount)
        return QString();
    return QString::fromLatin1(names[attribute]);
}

// With the limit of 1000, 2.7 gives 2, 0.5 and -3 give 0, and 1000.5 is TooLarge because the
// comparison precedes the rounding. count is written only on Ok and may be null.
CountResult readCount(const QString &text, const QLocale &locale, int *count)
{
    bool ok = false;
    const double value = locale.toDouble(text, &ok);
    if (!ok || std::isnan(value))
        return CountResult::NotANumber;
    if (value > kMaxCount)
        return CountResult::TooLarge;
    if (count)
        *count = value < 1 ? 0 : int(std::floor(value));
    return CountResult::Ok;
}

QString countMessage()
{
    return QCoreApplication::translate("frmRuzedAzerar",
                                       "Rows and Cols must be numbers not greater than %1.")
        .arg(kMaxCount);
}

} // namespace ruzedazerar

void mdlRuzedAzerar::generate(const ruzedazerar::TableOptions &options, int rows, int cols)
{
    using namespace ruzedazerar;
    const QString crlf = QStringLiteral("\r\n");
    const QString rowOpen = QStringLiteral("<tr>") + crlf + crlf;
    const QString rowClose = crlf + QStringLiteral("</tr>") + crlf;
    const QString cell = QStringLiteral("<td>")
                       + (options.nbsp ? QStringLiteral("&nbsp;") : QString())
                       + QStringLiteral("</td>") + crlf;
    const QString end = crlf + QStringLiteral("</table>");

    QString head = QStringLiteral("<table");
    for (int a = 0; a < AttributeCount; ++a) {
        const TableOptions::Option &option = options.attributes[size_t(a)];
        if (option.ticked)
            head += QLatin1Char(' ') + attributeName(a) + QStringLiteral("=\"") + option.value
                  + QLatin1Char('"');
    }
    head += QLatin1Char('>') + crlf;

    // Negative counts are taken as 0, which also keeps the reserved size from going negative.
    rows = qMax(rows, 0);
    cols = qMax(cols, 0);
    // Up to 1000 x 1000 cells: reserve once instead of growing step by step.
    const qsizetype perRow = rowOpen.size() + qsizetype(cols) * cell.size() + rowClose.size();
    // For 2 x 2 without attributes or nbsp: head 9, two rows of 8 + 2 * 11 + 9 = 39, end 10, so 97
    // characters in all.
    table_text.reserve(table_text.size() + head.size() + qsizetype(rows) * perRow + end.size());

    AppendTable(head);
    for (int row = 1; row <= rows; ++row) {
        AppendTable(rowOpen);
        for (int c = 1; c <= cols; ++c)
            AppendTable(cell);
        AppendTable(rowClose);
    }
    AppendTable(end);
}

QString mdlRuzedAzerar::take()
{
    return std::exchange(table_text, QString());
}

QString mdlRuzedAzerar::tableText(const ruzedazerar::TableOptions &options, int rows, int cols)
{
    mdlRuzedAzerar module;
    module.generate(options, rows, cols);
    return module.take();
}
