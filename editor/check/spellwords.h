#pragma once

#include <QList>
#include <QString>
#include <QStringView>

/**
 * The words of a page that spelling looks at: the text between tags, and the values of
 * title and alt attributes. Tags, attribute names and other values, comments, entities
 * standing alone, URLs and e-mail addresses, and the insides of script and style are left
 * out. An entity inside a word (`&shy;`, `&eacute;`) is decoded into the word that is
 * checked, and the word's span covers it.
 */
namespace spellwords {

struct Word {
    qsizetype start = 0;  // in the text given, UTF-16 units
    qsizetype length = 0; // of the span in the text, entities included
    QString word;         // as checked: entities decoded, soft hyphens dropped
};

/** Where a stretch of a page starts: in text, or inside script or style. */
enum class Context { Text, Script, Style };

/** The words that start within [from, to) of text; text before from is read only to
 *  know where from stands (inside a tag, a comment or an attribute value). */
QList<Word> extractWords(QStringView text, qsizetype from = 0, qsizetype to = -1,
                         Context context = Context::Text);

/** The primary language of the page's first lang attribute ("ru", "en"), lower case;
 *  empty when the page names none. */
QString pageLanguage(QStringView text);

} // namespace spellwords
