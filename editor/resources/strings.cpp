/*
 * Resolves numeric text ids to strings from one constant table compiled into the program. Both
 * public functions go through the same search in the unnamed namespace, so they agree on which ids
 * exist: one decodes the entry it finds, the other only reports whether there is one. The table
 * does not change and no result is cached, so calls may come in any order.
 */
#include "strings.h"

#include "common/version.h"

namespace {

// An entry only points at its text and does not own it, so the text must last as long as the
// table, as string literals do.
struct Entry {
    int id;
    const char *text; // UTF-8
};

// CR LF inside an entry is written as \r\n.
const Entry kEntries[] = {
    {102, "<html>\r\n<head>\r\n<title></title>\r\n</head>\r\n<body>\r\n\r\n</body>\r\n</html>"},
    {103, "The function \"Quick Preview\" in Preview menu is based on Internet Explorer, so "
          "usually there is no need to start Internet Explorer for preview.\r\n\r\n"
          "The colors of text and background won't be saved into the file."},
    {104, "Preferences"},
    {105, "Paths"},
    {106, "IE Path"},
    {107, "Opera Path"},
    {108, "Mozilla Path"},
    {109, "Colors (applies only to main text field)"},
    {110, "Text..."},
    {111, "Background..."},
    {112, "Tip"},
    {113, "Cancel"},
    {114, "Picture width:"},
    {115, "Picture height:"},
    {116, "Path:"},
    {117, "Alt text:"},
    {118, "Open a picture..."},
    {119, "Close"},
    {120, "Insert tag && close"},
    {121, "Note: Alt text replaces a picture when it cannot be displayed."},
    {122, "Add Image Tool"},
    {123, "Font Master"},
    {124, "ToolTip (tags only!)"},
    {125, "Color:"},
    {126, "Background-color (CSS only!):"},
    {127, "Bold"},
    {128, "Italic"},
    {129, "Insert as tags"},
    {130, "Insert as CSS..."},
    {131, "Font:"},
    {132, "Size:"},
    {133, "Please enter a CSS object, to which the settings will be applied (for example, P or "
          "BODY -- without < and >)"},
    {134, "Please enter a CSS object"},
    {135, "DidaVevavu Tool"},
    {136, "Attribute"},
    {137, "Value"},
    {138, "Result:"},
    {139, "&Insert tag && close"},
    {140, "&Close"},
    {141, "Quick Preview"},
    {142, "Select the parameters you need, and then press \"Insert\"."},
    {143, "RuzedAzerar"},
    {144, "Rows"},
    {145, "Cols"},
    {146, "Align"},
    {147, "Vertical Align"},
    {148, "Border"},
    {149, "Cellpadding"},
    {150, "Cellspacing"},
    {151, "Height"},
    {152, "Width"},
    {153, "BG Color"},
    {154, "Insert &&nbsp; to each cell"},
    {155, "Swatchly"},
    {156, "Insert"},
    {157, "Number of rows in the table"},
    {158, "Number of columns"},
    {159, "Table alignment"},
    {160, "Vertical alignment"},
    {161, "Border of table (0 for none)"},
    {162, "Space beetween border and text"},
    {163, "Space beetween cells"},
    {164, "Table's height (% or pixels)"},
    {165, "Table's width (% or pixels)"},
    {166, "Not Ozric Vell but BackGround"},
    {167, "Otherwise, if the cell is empty, its border won't be displayed"},
    {168, "Find"},
    {169, "Find What:"},
    {30001, tagloom::kReleaseDate},
    {30003, "Find &Next"},
    {30004, "Clear list of recent files (displayed in File menu)"},
};

// Scans from the top and returns the first entry with this id, so a second entry with the same
// number would not be reached. The ids need not be sorted, and a gap such as 30002 ends in
// nullptr. The pointer leads into the static table, so the caller must not delete it.
const Entry *lookup(int id)
{
    for (const Entry &e : kEntries) {
        if (e.id == id)
            return &e;
    }
    return nullptr;
}

} // namespace

QString LoadResString(int id)
{
    const Entry *e = lookup(id);
    // A missing id gives a null QString, which also counts as empty.
    return e ? QString::fromUtf8(e->text) : QString();
}

bool hasResString(int id)
{
    return lookup(id) != nullptr;
}
