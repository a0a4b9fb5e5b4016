/*
 * Keeps the interface texts in one constant table and hands them out by number. A request scans
 * the table, and the text found is either decoded from UTF-8 as it stands or passed through Qt's
 * translation. The source strings double as translation keys, so rewording an entry detaches it
 * from its existing translations until those are updated. Nothing is cached here, so a text is
 * translated afresh at the moment of each call.
 */
#include "strings.h"

#include "common/version.h"

#include <QCoreApplication>

namespace {

// One row of the table. The text is a bare pointer that nobody copies or frees, so it must point
// at storage that lives as long as the program, as string literals do.
struct Entry {
    // Numbers must be unique: the scan stops at the first hit, so a second row with the same
    // number would never be reached. Row order does not matter otherwise.
    int id;
    // QT_TRANSLATE_NOOP leaves the literal unchanged and only marks it for Qt's extraction tool;
    // the translation itself happens on loading.
    const char *text; // UTF-8
};

// CR LF inside an entry is written as \r\n.
const Entry kEntries[] = {
    {102, "<html>\r\n<head>\r\n<title></title>\r\n</head>\r\n<body>\r\n\r\n</body>\r\n</html>"},
    {103, QT_TRANSLATE_NOOP(
              "Resources",
              "The function \"Quick Preview\" in Preview menu is based on Internet Explorer, so "
              "usually there is no need to start Internet Explorer for preview.\r\n\r\n"
              "The colors of text and background won't be saved into the file.")},
    {104, QT_TRANSLATE_NOOP("Resources", "Preferences")},
    {105, QT_TRANSLATE_NOOP("Resources", "Paths")},
    {106, QT_TRANSLATE_NOOP("Resources", "IE Path")},
    {107, QT_TRANSLATE_NOOP("Resources", "Opera Path")},
    {108, QT_TRANSLATE_NOOP("Resources", "Mozilla Path")},
    {109, QT_TRANSLATE_NOOP("Resources", "Colors (applies only to main text field)")},
    {110, QT_TRANSLATE_NOOP("Resources", "Text...")},
    {111, QT_TRANSLATE_NOOP("Resources", "Background...")},
    {112, QT_TRANSLATE_NOOP("Resources", "Tip")},
    {113, QT_TRANSLATE_NOOP("Resources", "Cancel")},
    {114, QT_TRANSLATE_NOOP("Resources", "Picture width:")},
    {115, QT_TRANSLATE_NOOP("Resources", "Picture height:")},
    {116, QT_TRANSLATE_NOOP("Resources", "Path:")},
    {117, QT_TRANSLATE_NOOP("Resources", "Alt text:")},
    {118, QT_TRANSLATE_NOOP("Resources", "Open a picture...")},
    {119, QT_TRANSLATE_NOOP("Resources", "Close")},
    {120, QT_TRANSLATE_NOOP("Resources", "Insert tag && close")},
    {121, QT_TRANSLATE_NOOP("Resources",
                            "Note: Alt text replaces a picture when it cannot be displayed.")},
    {122, QT_TRANSLATE_NOOP("Resources", "Add Image Tool")},
    {123, QT_TRANSLATE_NOOP("Resources", "Font Master")},
    {124, QT_TRANSLATE_NOOP("Resources", "ToolTip (tags only!)")},
    {125, QT_TRANSLATE_NOOP("Resources", "Color:")},
    {126, QT_TRANSLATE_NOOP("Resources", "Background-color (CSS only!):")},
    {127, QT_TRANSLATE_NOOP("Resources", "Bold")},
    {128, QT_TRANSLATE_NOOP("Resources", "Italic")},
    {129, QT_TRANSLATE_NOOP("Resources", "Insert as tags")},
    {130, QT_TRANSLATE_NOOP("Resources", "Insert as CSS...")},
    {131, QT_TRANSLATE_NOOP("Resources", "Font:")},
    {132, QT_TRANSLATE_NOOP("Resources", "Size:")},
    {133, QT_TRANSLATE_NOOP(
              "Resources",
              "Please enter a CSS object, to which the settings will be applied (for example, P or "
              "BODY -- without < and >)")},
    {134, QT_TRANSLATE_NOOP("Resources", "Please enter a CSS object")},
    {135, QT_TRANSLATE_NOOP("Resources", "DidaVevavu Tool")},
    {136, QT_TRANSLATE_NOOP("Resources", "Attribute")},
    {137, QT_TRANSLATE_NOOP("Resources", "Value")},
    {138, QT_TRANSLATE_NOOP("Resources", "Result:")},
    {139, QT_TRANSLATE_NOOP("Resources", "&Insert tag && close")},
    {140, QT_TRANSLATE_NOOP("Resources", "&Close")},
    {141, QT_TRANSLATE_NOOP("Resources", "Quick Preview")},
    {142,
     QT_TRANSLATE_NOOP("Resources", "Select the parameters you need, and then press \"Insert\".")},
    {143, QT_TRANSLATE_NOOP("Resources", "RuzedAzerar")},
    {144, QT_TRANSLATE_NOOP("Resources", "Rows")},
    {145, QT_TRANSLATE_NOOP("Resources", "Cols")},
    {146, QT_TRANSLATE_NOOP("Resources", "Align")},
    {147, QT_TRANSLATE_NOOP("Resources", "Vertical Align")},
    {148, QT_TRANSLATE_NOOP("Resources", "Border")},
    {149, QT_TRANSLATE_NOOP("Resources", "Cellpadding")},
    {150, QT_TRANSLATE_NOOP("Resources", "Cellspacing")},
    {151, QT_TRANSLATE_NOOP("Resources", "Height")},
    {152, QT_TRANSLATE_NOOP("Resources", "Width")},
    {153, QT_TRANSLATE_NOOP("Resources", "BG Color")},
    {154, QT_TRANSLATE_NOOP("Resources", "Insert &&nbsp; to each cell")},
    {155, QT_TRANSLATE_NOOP("Resources", "Swatchly")},
    {156, QT_TRANSLATE_NOOP("Resources", "Insert")},
    {157, QT_TRANSLATE_NOOP("Resources", "Number of rows in the table")},
    {158, QT_TRANSLATE_NOOP("Resources", "Number of columns")},
    {159, QT_TRANSLATE_NOOP("Resources", "Table alignment")},
    {160, QT_TRANSLATE_NOOP("Resources", "Vertical alignment")},
    {161, QT_TRANSLATE_NOOP("Resources", "Border of table (0 for none)")},
    {162, QT_TRANSLATE_NOOP("Resources", "Space beetween border and text")},
    {163, QT_TRANSLATE_NOOP("Resources", "Space beetween cells")},
    {164, QT_TRANSLATE_NOOP("Resources", "Table's height (% or pixels)")},
    {165, QT_TRANSLATE_NOOP("Resources", "Table's width (% or pixels)")},
    {166, QT_TRANSLATE_NOOP("Resources", "Not Ozric Vell but BackGround")},
    {167, QT_TRANSLATE_NOOP("Resources",
                            "Otherwise, if the cell is empty, its border won't be displayed")},
    {168, QT_TRANSLATE_NOOP("Resources", "Find")},
    {169, QT_TRANSLATE_NOOP("Resources", "Find What:")},
    {30001, tagloom::kReleaseDate},
    {30003, QT_TRANSLATE_NOOP("Resources", "Find &Next")},
    {30004, QT_TRANSLATE_NOOP("Resources", "Clear list of recent files (displayed in File menu)")},
};

// Walks the rows from the top and returns a pointer into the table, which stays valid for the
// whole run. For 104 it passes 102 and 103 and stops at the third row.
const Entry *lookup(int id)
{
    for (const Entry &e : kEntries) {
        if (e.id == id)
            return &e;
    }
    // Null means an unknown number; callers must test for it before reading the row.
    return nullptr;
}

} // namespace

QString LoadResString(int id)
{
    // An unknown number ends in a null QString, which also tests as empty.
    const Entry *e = lookup(id);
    if (!e)
        return QString();
    // The page template goes into documents and the date is data: neither is translated.
    if (id == 102 || id == 30001)
        return QString::fromUtf8(e->text);
    // The context must be spelled as in the marks above, or the translation is not found. Without
    // a match Qt returns the source text, so 113 gives "Cancel" when no translator is installed.
    return QCoreApplication::translate("Resources", e->text);
}

// Tests for the row itself and not its text, so it does no decoding or translation.
bool hasResString(int id)
{
    return lookup(id) != nullptr;
}
