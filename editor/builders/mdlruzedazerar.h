#pragma once

#include <QLocale>
#include <QString>

#include <array>

/** The table generator of the table tool. */
namespace ruzedazerar {

/** The optional table attributes, in the fixed order they are written. */
enum Attribute {
    Align,
    Valign,
    Border,
    Cellpadding,
    Cellspacing,
    Height,
    Width,
    BGColor,
    AttributeCount
};

/** The attribute name as written in the tag ("align", ... "bgcolor"). */
QString attributeName(int attribute);

struct TableOptions {
    struct Option {
        bool ticked = false;
        QString value;
    };
    std::array<Option, AttributeCount> attributes;
    bool nbsp = false;
};

/** The largest row or column count the tool generates. */
constexpr int kMaxCount = 1000;

enum class CountResult { Ok, NotANumber, TooLarge };

/** Reads a row or column field by the locale's number rules. A fraction is cut down and
 *  a value below 1 gives 0, as a counting loop from 1 would run; more than kMaxCount is
 *  refused. */
CountResult readCount(const QString &text, const QLocale &locale, int *count);

/** The one message for a rows or columns field the tool refuses. */
QString countMessage();

} // namespace ruzedazerar

/** Holds table_text while a table is generated: appended to, taken, empty again. */
class mdlRuzedAzerar
{
public:
    QString table_text;

    void AppendTable(const QString &text) { table_text += text; }
    /** Appends the whole table for the options, rows x cols, in the generator's order. */
    void generate(const ruzedazerar::TableOptions &options, int rows, int cols);
    /** The table text, leaving table_text empty. */
    QString take();

    /** The table text for a options (for callers that need no module state). */
    static QString tableText(const ruzedazerar::TableOptions &options, int rows, int cols);
};
