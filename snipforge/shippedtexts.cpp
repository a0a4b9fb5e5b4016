/*
 * Keeps the fixed texts of the shipped snippet library as literals and swaps a text for its
 * translation when it is one of them. The table marks each literal for Qt's translation tools
 * under the context "snippets" but leaves it untranslated, so it serves both as the list of what
 * is shipped and as the source of the lookup keys. One function turns the table into a string
 * list; the other builds a set from that list on its first call and tests each text against it
 * before asking the catalogue. A text outside the table goes back to the caller as it came. The
 * form passes titles, tag lines and comments through this lookup before it cuts and shows them,
 * but not the code.
 */
#include "shippedtexts.h"

#include <QCoreApplication>
#include <QSet>

namespace snippets {

namespace {

// The titles, must-be-inside lines and comments of the library in data/codes, as its
// files give them: listed here so that the catalogue holds them.
const char *const kShipped[] = {
    // Must be inside
    QT_TRANSLATE_NOOP("snippets", "(none: the whole file)"),
    // Titles
    QT_TRANSLATE_NOOP("snippets", "Page skeleton (HTML 4.01)"),
    QT_TRANSLATE_NOOP("snippets", "Page skeleton (HTML5)"),
    QT_TRANSLATE_NOOP("snippets", "Character set: windows-1251"),
    QT_TRANSLATE_NOOP("snippets", "Character set: KOI8-R"),
    QT_TRANSLATE_NOOP("snippets", "Character set: UTF-8 (HTML5)"),
    QT_TRANSLATE_NOOP("snippets", "Meta: description and keywords"),
    QT_TRANSLATE_NOOP("snippets", "Meta: author and robots"),
    QT_TRANSLATE_NOOP("snippets", "Meta: refresh / redirect"),
    QT_TRANSLATE_NOOP("snippets", "Meta: viewport for phones"),
    QT_TRANSLATE_NOOP("snippets", "Base address and target"),
    QT_TRANSLATE_NOOP("snippets", "Favicon"),
    QT_TRANSLATE_NOOP("snippets", "External stylesheet"),
    QT_TRANSLATE_NOOP("snippets", "Style block"),
    QT_TRANSLATE_NOOP("snippets", "External script"),
    QT_TRANSLATE_NOOP("snippets", "Script block with noscript"),
    QT_TRANSLATE_NOOP("snippets", "Table with header row"),
    QT_TRANSLATE_NOOP("snippets", "Table with caption and sections"),
    QT_TRANSLATE_NOOP("snippets", "Table row"),
    QT_TRANSLATE_NOOP("snippets", "Form skeleton"),
    QT_TRANSLATE_NOOP("snippets", "Text field with label"),
    QT_TRANSLATE_NOOP("snippets", "Password field"),
    QT_TRANSLATE_NOOP("snippets", "Check boxes and radio buttons"),
    QT_TRANSLATE_NOOP("snippets", "Drop-down list"),
    QT_TRANSLATE_NOOP("snippets", "Text area"),
    QT_TRANSLATE_NOOP("snippets", "Submit and reset buttons"),
    QT_TRANSLATE_NOOP("snippets", "Hidden field"),
    QT_TRANSLATE_NOOP("snippets", "File upload"),
    QT_TRANSLATE_NOOP("snippets", "Unordered list"),
    QT_TRANSLATE_NOOP("snippets", "Ordered list"),
    QT_TRANSLATE_NOOP("snippets", "Definition list"),
    QT_TRANSLATE_NOOP("snippets", "List item"),
    QT_TRANSLATE_NOOP("snippets", "Link"),
    QT_TRANSLATE_NOOP("snippets", "Link to a new window"),
    QT_TRANSLATE_NOOP("snippets", "E-mail link"),
    QT_TRANSLATE_NOOP("snippets", "Anchor and link to it"),
    QT_TRANSLATE_NOOP("snippets", "Image"),
    QT_TRANSLATE_NOOP("snippets", "Image as a link"),
    QT_TRANSLATE_NOOP("snippets", "Inline frame"),
    QT_TRANSLATE_NOOP("snippets", "Embedded video"),
    QT_TRANSLATE_NOOP("snippets", "Embedded sound"),
    // Comments
    QT_TRANSLATE_NOOP("snippets", "A complete HTML 4.01 Transitional page: replace the title and "
                                  "write the content inside <body>."),
    QT_TRANSLATE_NOOP("snippets",
                      "A minimal HTML5 page with its character set, viewport and title."),
    QT_TRANSLATE_NOOP("snippets", "Tells the browser the page is written in the Cyrillic code page "
                                  "windows-1251; put it first in <head>."),
    QT_TRANSLATE_NOOP(
        "snippets",
        "For pages saved in KOI8-R; the declared set must match the bytes of the file."),
    QT_TRANSLATE_NOOP(
        "snippets", "The short HTML5 form; it must come within the first 1024 bytes of the page."),
    QT_TRANSLATE_NOOP("snippets", "Search engines show the description under the page title; keep "
                                  "it under about 160 characters."),
    QT_TRANSLATE_NOOP(
        "snippets",
        "Names the author and tells robots whether to index the page and follow its links."),
    QT_TRANSLATE_NOOP("snippets",
                      "Loads another address after 5 seconds; use 0 for an immediate redirect."),
    QT_TRANSLATE_NOOP(
        "snippets",
        "Makes phones lay the page out at the device width instead of a zoomed-out desktop width."),
    QT_TRANSLATE_NOOP(
        "snippets",
        "Relative links resolve against href; target makes every link open in the named window."),
    QT_TRANSLATE_NOOP("snippets",
                      "The small icon in the browser tab; 16x16 or 32x32 pixels, .ico or .png."),
    QT_TRANSLATE_NOOP("snippets", "Links a .css file; several pages can share one stylesheet."),
    QT_TRANSLATE_NOOP(
        "snippets",
        "Rules for this page only; the comment markers hide the rules from very old browsers."),
    QT_TRANSLATE_NOOP(
        "snippets",
        "Loads a script file; the closing tag is required even though the element is empty."),
    QT_TRANSLATE_NOOP("snippets", "The noscript part is shown only when scripts are switched off."),
    QT_TRANSLATE_NOOP(
        "snippets",
        "A simple bordered table; th cells are the column headings, td cells the data."),
    QT_TRANSLATE_NOOP("snippets",
                      "caption, thead, tfoot and tbody; colspan joins cells across columns."),
    QT_TRANSLATE_NOOP("snippets", "One more row of three cells for an existing table."),
    QT_TRANSLATE_NOOP("snippets", "action names the address that receives the fields; method post "
                                  "sends them in the request body."),
    QT_TRANSLATE_NOOP(
        "snippets",
        "Clicking the label puts the cursor in the field; the name is what the server receives."),
    QT_TRANSLATE_NOOP("snippets",
                      "The typed characters are shown as dots; send such forms over https only."),
    QT_TRANSLATE_NOOP(
        "snippets",
        "Radio buttons with the same name exclude each other; check boxes are independent."),
    QT_TRANSLATE_NOOP("snippets",
                      "A select box; add multiple and size=\"5\" for a list with several choices."),
    QT_TRANSLATE_NOOP("snippets",
                      "A multi-line field; the text between the tags is its starting content."),
    QT_TRANSLATE_NOOP("snippets",
                      "Submit sends the form; reset puts every field back to its starting value."),
    QT_TRANSLATE_NOOP("snippets", "Sent with the form but never shown; do not put secrets in it, "
                                  "the user can read the source."),
    QT_TRANSLATE_NOOP("snippets",
                      "A file field works only when the form has method post and this enctype."),
    QT_TRANSLATE_NOOP("snippets", "A bulleted list; type can be disc, circle or square."),
    QT_TRANSLATE_NOOP("snippets", "A numbered list; type=\"a\" or \"I\" numbers with letters or "
                                  "Roman numerals, start sets the first number."),
    QT_TRANSLATE_NOOP("snippets", "Terms (dt) with their descriptions (dd), as in a glossary."),
    QT_TRANSLATE_NOOP("snippets", "One more item for an existing list (works inside <ol> too)."),
    QT_TRANSLATE_NOOP("snippets",
                      "The title text appears as a tool tip when the mouse rests on the link."),
    QT_TRANSLATE_NOOP("snippets", "target=\"_blank\" opens a new window; rel=\"noopener\" keeps "
                                  "that page from reaching back into yours."),
    QT_TRANSLATE_NOOP("snippets", "Opens the visitor's mail program; the subject is optional."),
    QT_TRANSLATE_NOOP("snippets",
                      "Put the anchor where the jump should land; the link with # jumps there."),
    QT_TRANSLATE_NOOP(
        "snippets",
        "Always give alt text; width and height let the page lay out before the image arrives."),
    QT_TRANSLATE_NOOP(
        "snippets",
        "border=\"0\" removes the blue frame that old browsers draw around linked images."),
    QT_TRANSLATE_NOOP(
        "snippets",
        "Shows another page inside this one; the text inside is for browsers without frames."),
    QT_TRANSLATE_NOOP(
        "snippets",
        "An HTML5 video with its controls; the link inside is for browsers without video support."),
    QT_TRANSLATE_NOOP(
        "snippets",
        "An HTML5 audio player with controls; give an mp3 and an ogg file for every browser."),
};

} // namespace

// Gives the source texts, not their translations, in table order: the "(none: the whole file)"
// line first, then the titles, then the comments. The texts carry no mark of which group they
// belong to, so a caller that needs one group has to know the order.
QStringList shippedTexts()
{
    QStringList list;
    // QT_TRANSLATE_NOOP leaves just the literal in the table, so this loop reads plain char
    // pointers. Literals written in two pieces were already joined by the compiler and give one
    // list item, not two. The decoding as UTF-8 has to match the encoding in shownText, so that a
    // text turns back into the same bytes that serve as its catalogue key.
    for (const char *t : kShipped)
        list << QString::fromUtf8(t);
    return list;
}

// The match is exact, on the whole text: "Table row" is found and translated, while "table row" or
// "Table row" with a blank at its end comes back unchanged. It goes by the text alone, so a title
// from any folder that reads just like a shipped one is translated too. When a shipped text is
// reworded in the library, its literal in the table has to change with it, or the new wording
// stays untranslated.
QString shownText(const QString &text)
{
    // Built once, on the first call, and kept for later ones, since the table cannot change while
    // the program runs. It holds source texts only and no translations, so a translator installed
    // later still takes effect at the next call.
    static const QSet<QString> shipped = [] {
        // The list needs a name here because both iterators below must come from the same list;
        // two separate calls would give the ends of two different ones.
        const QStringList l = shippedTexts();
        return QSet<QString>(l.cbegin(), l.cend());
    }();
    // Asking first confines translation to the table: a text that merely matches some other
    // catalogue entry under "snippets" is left alone.
    if (!shipped.contains(text))
        return text;
    // The context must be the same word as in the table's macros, or the entry is not found.
    // Without a matching entry, translate gives back the source text, so an untranslated language
    // shows the English. The pointer leads into a temporary byte array that lives only until this
    // statement ends, so it must not be stored for later use.
    return QCoreApplication::translate("snippets", text.toUtf8().constData());
}

} // namespace snippets
