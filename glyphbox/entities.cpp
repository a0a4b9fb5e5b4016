/*
 * Holds the fixed table that pairs an English character name with the HTML reference text it
 * stands for, and answers the lookups the list window needs. The names are stored untranslated and
 * pass through the translator when shownLabel is called, so the table itself does not depend on
 * the interface language. An entry's position is its identity: the window fills its list in table
 * order and hands the row number to textForIndex, so both sides must keep the same order. The text
 * is the reference as typed in HTML source, such as "&copy;", not the character it produces.
 */
#include "entities.h"

#include <QCoreApplication>

namespace glyphbox {

// Builds the table on the first call and returns the same constant object from then on, so callers
// may keep the reference and no call after the first pays for the construction.
const QList<Entity> &entities()
{
    // QT_TRANSLATE_NOOP yields its plain source string and only marks it for extraction under the
    // context "glyphbox::Entity"; nothing is translated here. A new entry needs the same macro and
    // context, or its name will not be picked up for translation. Inserting or moving an entry
    // shifts the index of those after it. A text may hold more than one reference: index 8 yields
    // "&laquo;&raquo;", a pair of quotation marks in one go.
    static const QList<Entity> table = {
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "Left Brocket")),
         QStringLiteral("&lt;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "Right Brocket")),
         QStringLiteral("&gt;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "Quotes")),
         QStringLiteral("&quot;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "Copyright")),
         QStringLiteral("&copy;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "Paragraph")),
         QStringLiteral("&sect;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "Registered Trademark")),
         QStringLiteral("&reg;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "Non-breaking space")),
         QStringLiteral("&nbsp;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "Pound")),
         QStringLiteral("&pound;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "Double brockets")),
         QStringLiteral("&laquo;&raquo;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "Degree")),
         QStringLiteral("&deg;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "Plus-minus")),
         QStringLiteral("&plusmn;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "Squared")),
         QStringLiteral("&sup2;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "Cubed")),
         QStringLiteral("&sup3;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "Micro-")),
         QStringLiteral("&micro;")},
        // The trailing blank is part of the label as the list has always shown it.
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "Middle dot ")),
         QStringLiteral("&middot;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "1/2")),
         QStringLiteral("&frac12;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "1/4")),
         QStringLiteral("&frac14;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "A accent grave")),
         QStringLiteral("&agrave;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "A accent circumflexe")),
         QStringLiteral("&acirc;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "C cedille")),
         QStringLiteral("&ccedil;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "E accent grave")),
         QStringLiteral("&egrave;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "E accent aigue")),
         QStringLiteral("&eacute;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "E accent circumflexe")),
         QStringLiteral("&ecirc;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "O accent circumflexe")),
         QStringLiteral("&ocirc;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "U accent grave")),
         QStringLiteral("&ugrave;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "Division")),
         QStringLiteral("&divide;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "Function")),
         QStringLiteral("&fnof;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "Delta")),
         QStringLiteral("&Delta;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "Alpha")),
         QStringLiteral("&alpha;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "Beta")),
         QStringLiteral("&beta;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "Gamma")),
         QStringLiteral("&gamma;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "Pi")), QStringLiteral("&pi;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "Rho")),
         QStringLiteral("&rho;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "Phi")),
         QStringLiteral("&phi;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "Left arrow")),
         QStringLiteral("&larr;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "Up arrow")),
         QStringLiteral("&uarr;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "Right arrow")),
         QStringLiteral("&rarr;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "Down arrow")),
         QStringLiteral("&darr;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "Belong to")),
         QStringLiteral("&isin;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "Not belong to")),
         QStringLiteral("&notin;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "Square root")),
         QStringLiteral("&radic;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "Infinite")),
         QStringLiteral("&infin;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "Approximately")),
         QStringLiteral("&asymp;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "Not equal")),
         QStringLiteral("&ne;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "Less or equal")),
         QStringLiteral("&le;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "Greater or equal")),
         QStringLiteral("&ge;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "Perpendicular")),
         QStringLiteral("&perp;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "Spades")),
         QStringLiteral("&spades;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "Clubs")),
         QStringLiteral("&clubs;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "Hearts")),
         QStringLiteral("&hearts;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "Diamonds")),
         QStringLiteral("&diams;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "Ampersand")),
         QStringLiteral("&amp;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "Hyphen")),
         QStringLiteral("&ndash;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "Dash")),
         QStringLiteral("&mdash;")},
        {QString::fromLatin1(QT_TRANSLATE_NOOP("glyphbox::Entity", "Euro")),
         QStringLiteral("&euro;")},
    };
    // The static local lives until the program ends, which is what makes returning it by reference
    // valid.
    return table;
}

// Looks the stored English name up in the installed translators on each call, so a label fetched
// after a language change comes out in the new language, while strings fetched earlier stay as
// they were.
QString shownLabel(const Entity &entity)
{
    // The context must match the one in the table's macros exactly, and the whole label is the
    // key, including the trailing blank of "Middle dot ". Without a matching translation Qt
    // returns the English source text. The labels are plain ASCII, so toLatin1 loses nothing, and
    // its temporary array lives until the call has returned, which keeps the pointer valid.
    return QCoreApplication::translate("glyphbox::Entity", entity.label.toLatin1().constData());
}

// Turns a list row into its reference text with a bounds check, so a caller can pass a row number
// without testing it first. Index 0 gives "&lt;", 54 gives "&euro;", and both -1 and 55 give
// nothing.
std::optional<QString> textForIndex(int index)
{
    const QList<Entity> &table = entities();
    // The check has to come before at(), which requires an index inside the list.
    if (index < 0 || index >= table.size())
        return std::nullopt;
    return table.at(index).text;
}

// Equals the text of entry 0 but is written out separately, so a change to the first entry does
// not carry over to it.
QString initialText()
{
    return QStringLiteral("&lt;");
}

} // namespace glyphbox
