#pragma once

#include "common/codepage.h"

#include <QString>
#include <QStringList>

namespace stylewright {

/** What "Add style" reads from the window: the selector and the six properties, each
 *  with its tick and its value exactly as its control holds it. */
struct RuleFields {
    QString selector;
    bool fontFamily = false;
    QString fontFamilyValue;
    bool fontSize = false;
    QString fontSizeValue;
    QString fontSizeUnit;
    bool color = false;
    QString colorValue;
    bool backgroundColor = false;
    QString backgroundColorValue;
    bool textDecoration = false;
    QString textDecorationValue;
    bool textAlign = false;
    QString textAlignValue;
};

/** One rule as "Add style" appends it: the selector line, "{", one declaration per ticked
 *  property in the fixed order, "}", then an empty line; every line ends with CR LF.
 *  Values go out verbatim, empty ones included. */
QString BuildRule(const RuleFields &fields);

/** The lists of the value controls, in the order they are shown. */
QStringList selectorList();       // Combo1, in its own order
QStringList sizeUnitList();       // Combo3, sorted
QStringList textDecorationList(); // Combo4, sorted
QStringList textAlignList();      // Combo5, in its own order

/** The three entries the font list always holds besides the system's fonts. */
QStringList extraFontEntries();
/** The font list: the extra entries and the given font names, sorted case-insensitively
 *  (a stable sort, so equal names keep the extra entries first). */
QStringList fontList(const QStringList &systemFamilies);

/** Sorts like a sorted list box: case-insensitive alphabetical order, stable. */
QStringList sortedCaseInsensitive(QStringList items);

/** The first line of every saved stylesheet. */
QString headerLine();
/** The save dialog's filters, "CSS files" first. */
QStringList saveFilters();

/** The bytes a save writes for this text area text: the header line, CR LF, the text,
 *  CR LF, in the code page. Returns false (and the offset in *firstUnencodable) when the
 *  text holds a character the code page has no byte for. */
bool stylesheetBytes(const QString &text, QByteArray *bytes, qsizetype *firstUnencodable = nullptr,
                     const CodePage &page = CodePage::system());

struct SaveResult {
    bool ok = false;
    /** Offset in the text area's text of a character the code page cannot write, or -1. */
    qsizetype firstUnencodable = -1;
    QString error; // a short English reason when !ok
};

/** Writes the stylesheet to path through the suite's safe writer: a failed save leaves an
 *  existing file whole, and a character the code page cannot encode writes nothing. */
SaveResult SaveStylesheet(const QString &path, const QString &text,
                          const CodePage &page = CodePage::system());

/** The message shown when a save fails; names the file, or the character and its line. */
QString saveFailureMessage(const QString &path, const QString &text, const SaveResult &result,
                           const CodePage &page = CodePage::system());

/** The text of a plain-text document (QTextDocument::toRawText) with its paragraph and
 *  line separators turned into CR LF, as the text area's text is read. */
QString crLfFromDocumentText(const QString &raw);

/** The Tip message and its title. */
QString tipText();
QString tipTitle();

} // namespace stylewright
