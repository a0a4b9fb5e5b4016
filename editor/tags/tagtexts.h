#pragma once

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <QTime>

#include <optional>

/**
 * The editor's tag vocabulary: what each tag button does, its hint, and the items of the
 * ten tag pop-up menus. Plain data, no widgets; TagCommands wires it to the window.
 */
namespace tagtexts {

/** What a click on a tag button does. */
enum class ButtonAction {
    Insert, // insert a fixed text
    PopUp,  // pop up a menu, then maybe give the focus to txtMain
    Table,  // open the table builder
};

struct Button {
    QString name; // control name, e.g. "cmdB"
    ButtonAction action;
    QString text;                // inserted text (Insert) or menu name (PopUp)
    QString hint;                // status-line hint; empty: none
    bool focusAfterMenu = false; // PopUp: give txtMain the focus once the menu closes
};

/** What choosing a pop-up menu item does. */
enum class ItemKind {
    Insert,        // InsertTag with the text
    InsertDirect,  // set the selected text directly, focus untouched
    InsertRefocus, // InsertTag, then focus to txtMain once more
    Tool,          // open a tag builder dialog
    Tip,           // disabled remark
    Separator,
};

/** The tag builder a menu item or a button opens (RuzedAzerar: the Table button's). */
enum class Tool { None, Font, DurAviri, DidaVevavu, RuzedAzerar };

struct MenuItem {
    ItemKind kind;
    QString name; // control name; empty for a separator
    QString caption;
    QString text; // inserted text (insert kinds)
    Tool tool = Tool::None;
};

struct Menu {
    QString name;   // control name, e.g. "mnuPopUpH"
    QString button; // the button that pops it up
    QList<MenuItem> items;
};

/** The 26 buttons, top row first, then the right-hand column. */
const QList<Button> &buttons();
/** The ten pop-up menus. */
const QList<Menu> &menus();
/** The button or menu of that name, or nullptr. */
const Button *button(const QString &name);
const Menu *menu(const QString &name);

/** A tag text that is an opening tag followed directly by its own closing tag
 *  ("<b></b>", "<a href=\"\"></a>"), split in two. */
struct TagPair {
    QString open;
    QString close;
};
/** The two halves of such a text; nullopt for any other text (a single tag, an entity,
 *  a closing tag of another name, text between the tags). Quoted attribute values may
 *  hold '>'. */
std::optional<TagPair> splitPair(const QString &text);
/** What a tag button or menu item puts in place of a selection when tags wrap: the
 *  selection between the two halves of a pair; any other text as it is. */
QString wrapped(const QString &text, const QString &selection);

/** Where the user types next in an inserted text (for "Caret Inside Inserted Tags"), as an
 *  offset into it: inside its first empty value (href="|", charset=| ), else between its
 *  first start tag and the end tag right after it (<b>|</b>, <title>|</title>), else at
 *  its end (<br>|, &amp;|). */
qsizetype caretPlace(const QString &text);

/** The page template of the Insert menu (numbered text 102): eight lines joined by
 *  CR LF, 68 characters. */
QString htmlTemplate();

/** The four entity items of the Insert menu: control name and inserted text. */
struct Entity {
    QString name;
    QString text;
};
const QList<Entity> &entities();

/** The date in the locale's short-date format. */
QString dateText(const QLocale &locale, const QDate &date);
/** The time in the locale's own time representation with hours, minutes and seconds. */
QString timeText(const QLocale &locale, const QTime &time);
/** The locale's time format with seconds and without a time-zone part. */
QString timeFormatWithSeconds(const QLocale &locale);

} // namespace tagtexts
