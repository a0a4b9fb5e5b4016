/*
 * Keeps a fixed table that pairs a readable character name with the HTML reference to insert for
 * it, and answers look-ups by position. The form fills its list from entities() and later passes
 * the chosen row to textForIndex(), so the order of the table is the only link between a shown
 * name and its text. The table is built once and then only read. The text shown before any choice
 * comes from initialText(), which does not consult the table.
 */
#include "entities.h"

namespace glyphbox {

// The local static is built on the first call and lives until the program exits, so the returned
// reference stays valid and callers need no copy.
const QList<Entity> &entities()
{
    // A new entry may go anywhere as long as the list is filled from this same table, since rows
    // and indexes then shift together. The text is not always a single reference: "Double
    // brockets" yields an opening and a closing one. Reference names are case-sensitive, so
    // "&Delta;" and "&delta;" are different characters.
    static const QList<Entity> table = {
        {QStringLiteral("Left Brocket"), QStringLiteral("&lt;")},
        {QStringLiteral("Right Brocket"), QStringLiteral("&gt;")},
        {QStringLiteral("Quotes"), QStringLiteral("&quot;")},
        {QStringLiteral("Copyright"), QStringLiteral("&copy;")},
        {QStringLiteral("Paragraph"), QStringLiteral("&sect;")},
        {QStringLiteral("Registered Trademark"), QStringLiteral("&reg;")},
        {QStringLiteral("Non-breaking space"), QStringLiteral("&nbsp;")},
        {QStringLiteral("Pound"), QStringLiteral("&pound;")},
        {QStringLiteral("Double brockets"), QStringLiteral("&laquo;&raquo;")},
        {QStringLiteral("Degree"), QStringLiteral("&deg;")},
        {QStringLiteral("Plus-minus"), QStringLiteral("&plusmn;")},
        {QStringLiteral("Squared"), QStringLiteral("&sup2;")},
        {QStringLiteral("Cubed"), QStringLiteral("&sup3;")},
        {QStringLiteral("Micro-"), QStringLiteral("&micro;")},
        // The trailing blank is part of the label as the list has always shown it.
        {QStringLiteral("Middle dot "), QStringLiteral("&middot;")},
        {QStringLiteral("1/2"), QStringLiteral("&frac12;")},
        {QStringLiteral("1/4"), QStringLiteral("&frac14;")},
        {QStringLiteral("A accent grave"), QStringLiteral("&agrave;")},
        {QStringLiteral("A accent circumflexe"), QStringLiteral("&acirc;")},
        {QStringLiteral("C cedille"), QStringLiteral("&ccedil;")},
        {QStringLiteral("E accent grave"), QStringLiteral("&egrave;")},
        {QStringLiteral("E accent aigue"), QStringLiteral("&eacute;")},
        {QStringLiteral("E accent circumflexe"), QStringLiteral("&ecirc;")},
        {QStringLiteral("O accent circumflexe"), QStringLiteral("&ocirc;")},
        {QStringLiteral("U accent grave"), QStringLiteral("&ugrave;")},
        {QStringLiteral("Division"), QStringLiteral("&divide;")},
        {QStringLiteral("Function"), QStringLiteral("&fnof;")},
        {QStringLiteral("Delta"), QStringLiteral("&Delta;")},
        {QStringLiteral("Alpha"), QStringLiteral("&alpha;")},
        {QStringLiteral("Beta"), QStringLiteral("&beta;")},
        {QStringLiteral("Gamma"), QStringLiteral("&gamma;")},
        {QStringLiteral("Pi"), QStringLiteral("&pi;")},
        {QStringLiteral("Rho"), QStringLiteral("&rho;")},
        {QStringLiteral("Phi"), QStringLiteral("&phi;")},
        {QStringLiteral("Left arrow"), QStringLiteral("&larr;")},
        {QStringLiteral("Up arrow"), QStringLiteral("&uarr;")},
        {QStringLiteral("Right arrow"), QStringLiteral("&rarr;")},
        {QStringLiteral("Down arrow"), QStringLiteral("&darr;")},
        {QStringLiteral("Belong to"), QStringLiteral("&isin;")},
        {QStringLiteral("Not belong to"), QStringLiteral("&notin;")},
        {QStringLiteral("Square root"), QStringLiteral("&radic;")},
        {QStringLiteral("Infinite"), QStringLiteral("&infin;")},
        {QStringLiteral("Approximately"), QStringLiteral("&asymp;")},
        {QStringLiteral("Not equal"), QStringLiteral("&ne;")},
        {QStringLiteral("Less or equal"), QStringLiteral("&le;")},
        {QStringLiteral("Greater or equal"), QStringLiteral("&ge;")},
        {QStringLiteral("Perpendicular"), QStringLiteral("&perp;")},
        {QStringLiteral("Spades"), QStringLiteral("&spades;")},
        {QStringLiteral("Clubs"), QStringLiteral("&clubs;")},
        {QStringLiteral("Hearts"), QStringLiteral("&hearts;")},
        {QStringLiteral("Diamonds"), QStringLiteral("&diams;")},
        {QStringLiteral("Ampersand"), QStringLiteral("&amp;")},
        {QStringLiteral("Hyphen"), QStringLiteral("&ndash;")},
        {QStringLiteral("Dash"), QStringLiteral("&mdash;")},
        {QStringLiteral("Euro"), QStringLiteral("&euro;")},
    };
    return table;
}

// Turns a list row into its reference: 0 gives "&lt;", while -1 and the table's size both give
// nothing.
std::optional<QString> textForIndex(int index)
{
    const QList<Entity> &table = entities();
    // The test must come before at(), which requires a valid index and does not report a bad one
    // to its caller. Both sides are signed, so -1 is caught as negative and not turned into a huge
    // number.
    if (index < 0 || index >= table.size())
        return std::nullopt;
    return table.at(index).text;
}

// Matches the text of entry 0, but as a literal of its own: reordering the table or changing its
// first entry does not change what is returned here.
QString initialText()
{
    return QStringLiteral("&lt;");
}

} // namespace glyphbox
