#pragma once

#include <QString>
#include <QStringView>

class CodePage;

/**
 * Characters to character references of HTML and back, over the standard's named
 * references (entitytable) and numeric ones.
 */
namespace htmlentities {

struct EntityOptions {
    /** Leave ASCII alone: & < > " stay as they are. Other ASCII always stays. */
    bool leaveAscii = true;
    /** Leave the characters the document's code page can hold alone. */
    bool leaveEncodable = true;
};

/**
 * Writes a reference for each character that the options do not leave alone: its named
 * reference where the standard has one for that character alone (the shortest name),
 * else a decimal one (&#1234;, the code point for characters beyond the BMP). Never
 * converted: ASCII other than & < > ", the controls U+0080..U+009F (a reference to
 * 128..159 means a windows-1252 character in HTML), half a surrogate pair. page may be
 * nullptr (no code page: leaveEncodable keeps nothing). *converted receives the number of
 * references written.
 */
QString CharactersToEntities(QStringView text, const EntityOptions &options, const CodePage *page,
                             qsizetype *converted = nullptr);

/**
 * Replaces named, decimal and hexadecimal references by their characters.
 * - A named reference with ';' converts when the standard has the name.
 * - A legacy name without ';' (&amp, &copy, ...) converts only when the letters and
 *   digits after '&' are exactly that name and no '=' follows (so "&copyright" and an
 *   attribute's "?a=1&copy=2" are left alone).
 * - Numeric references need their ';' and at least one digit. 0, a surrogate, beyond
 *   U+10FFFF and 128..159 without a windows-1252 character stay unchanged; the other
 *   128..159 give their windows-1252 characters, as browsers read them.
 * *converted receives the number of references replaced.
 */
QString EntitiesToCharacters(QStringView text, qsizetype *converted = nullptr);

/** The characters a name (without '&', with its ';' if it has one) stands for, or a null
 *  string when the standard has no such name. */
QString charactersForName(QStringView name);

} // namespace htmlentities
