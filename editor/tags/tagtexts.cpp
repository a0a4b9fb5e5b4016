/*
 * Holds the fixed tables of tag buttons, pop-up menus and entities, and does the text work on what
 * they insert. Buttons and menus are tied by name alone: a pop-up button carries the name of its
 * menu and the menu names its button back, so both spellings must agree exactly. The tables are
 * built on first use and not changed afterwards, which lets the lookups hand out pointers into
 * them. The remaining functions keep no state: they pick a caret offset, split a tag pair to wrap
 * a selection, and format dates and times by locale.
 */
#include "tagtexts.h"

#include "resources/strings.h"

namespace tagtexts {

namespace {

// Converts one byte to one character, so the literals passed in must be Latin-1; a UTF-8 letter
// outside ASCII would come out as two or more wrong characters.
QString s(const char *text)
{
    return QString::fromLatin1(text);
}

Button insertButton(const char *name, const char *text, const char *hint)
{
    return {s(name), ButtonAction::Insert, s(text), s(hint), false};
}

// The menu name travels in the field that holds the inserted text for an Insert button, so a
// reader must check the action before using it.
Button popUpButton(const char *name, const char *menu, const char *hint, bool focusAfter)
{
    return {s(name), ButtonAction::PopUp, s(menu), s(hint), focusAfter};
}

// Without a separate text the caption doubles as the inserted text, so what the user reads is
// exactly what goes into the field. The "<ol>" items pass both, to show the short form and insert
// the pair.
MenuItem ins(const char *name, const char *caption, const char *text = nullptr)
{
    return {ItemKind::Insert, s(name), s(caption), s(text ? text : caption), Tool::None};
}

MenuItem tip(const char *name, const char *caption)
{
    return {ItemKind::Tip, s(name), s(caption), QString(), Tool::None};
}

// The inserted text stays empty, since the item is carried out through its Tool value instead.
MenuItem tool(const char *name, const char *caption, Tool which)
{
    return {ItemKind::Tool, s(name), s(caption), QString(), which};
}

MenuItem sep()
{
    return {ItemKind::Separator, QString(), QString(), QString(), Tool::None};
}

} // namespace

// The list is created at the first call and lives until the program ends, so references and
// pointers into it stay valid.
const QList<Button> &buttons()
{
    // QT_TRANSLATE_NOOP only marks a hint for the translation tools; the list stores the source
    // text, and whoever shows it must look it up in the context "TagTexts". The three pop-ups that
    // pass false for the focus step, cmdFONT, cmdIMG and cmdMETA, are the ones whose menus contain
    // a Tool item.
    static const QList<Button> list = {
        popUpButton("cmdA", "mnupopUpA",
                    QT_TRANSLATE_NOOP("TagTexts", "Inserts a hyperlink or an anchor"), true),
        insertButton("cmdB", "<b></b>", QT_TRANSLATE_NOOP("TagTexts", "Makes text bold")),
        insertButton("cmdBIG", "<big></big>",
                     QT_TRANSLATE_NOOP("TagTexts", "Makes font size bigger")),
        popUpButton("cmdBR", "mnuPopUpBr", QT_TRANSLATE_NOOP("TagTexts", "New line"), true),
        insertButton("cmdCENTER", "<center></center>",
                     QT_TRANSLATE_NOOP("TagTexts", "Makes hypertext centered")),
        popUpButton("cmdDIV", "mnuPopUpDIV",
                    QT_TRANSLATE_NOOP("TagTexts", "Insert a new text block"), true),
        popUpButton("cmdFONT", "mnuPopUpFont",
                    QT_TRANSLATE_NOOP("TagTexts", "Changes font properties"), false),
        popUpButton("cmdH", "mnuPopUpH", QT_TRANSLATE_NOOP("TagTexts", "Makes a header"), true),
        popUpButton("cmdHR", "mnuPopUpHR",
                    QT_TRANSLATE_NOOP("TagTexts", "Inserts a horizontal line"), true),
        insertButton("cmdI", "<i></i>", QT_TRANSLATE_NOOP("TagTexts", "Makes the text italic")),
        popUpButton("cmdIMG", "mnuPopUpIMG", QT_TRANSLATE_NOOP("TagTexts", "Adds an image"), false),
        insertButton("cmdLI", "<li></li>", QT_TRANSLATE_NOOP("TagTexts", "A new list item")),
        popUpButton("cmdMETA", "mnuPopUpMETA",
                    QT_TRANSLATE_NOOP("TagTexts",
                                      "Inserts metatags. They won't be displayed in browser"),
                    false),
        popUpButton("cmdOL", "mnuPopUpOL",
                    QT_TRANSLATE_NOOP("TagTexts", "Creates a new ordered list"), true),
        popUpButton("cmdP", "mnuPopUpP", QT_TRANSLATE_NOOP("TagTexts", "Simply a new paragraph"),
                    true),
        insertButton("cmdPRE", "<pre></pre>",
                     QT_TRANSLATE_NOOP("TagTexts", "Marks the text as pre-formatted")),
        insertButton("cmdSMALL", "<small></small>",
                     QT_TRANSLATE_NOOP("TagTexts", "Decreases font size")),
        insertButton("cmdSTRIKE", "<strike></strike>",
                     QT_TRANSLATE_NOOP("TagTexts", "Makes the text strike-through")),
        insertButton("cmdSUB", "<sub></sub>", QT_TRANSLATE_NOOP("TagTexts", "Subscript")),
        insertButton("cmdSUP", "<sup></sup>", QT_TRANSLATE_NOOP("TagTexts", "Superscript")),
        {s("cmdTABLE"), ButtonAction::Table, QString(), QString(), false},
        insertButton("cmdTD", "<td></td>",
                     QT_TRANSLATE_NOOP("TagTexts", "Creates a cell in the table")),
        insertButton("cmdTR", "<tr></tr>",
                     QT_TRANSLATE_NOOP("TagTexts", "Begins a new row in the table")),
        insertButton("cmdTH", "<th></th>",
                     QT_TRANSLATE_NOOP("TagTexts", "Creates a header in table")),
        insertButton("cmdU", "<u></u>", QT_TRANSLATE_NOOP("TagTexts", "Makes the text underlined")),
        insertButton("cmdUL", "<ul></ul>", QT_TRANSLATE_NOOP("TagTexts", "Creates unsorted list")),
    };
    return list;
}

const QList<Menu> &menus()
{
    // The lambda runs once, to initialise the static list. It allows statements between the
    // entries, which the br and font menus need to change item kinds before they are copied in.
    static const QList<Menu> list = [] {
        QList<Menu> m;
        m.append({s("mnuPopUpH"),
                  s("cmdH"),
                  {ins("mnuPopUpH1", "<h1></h1>"), ins("mnuPopUpH2", "<h2></h2>"),
                   ins("mnuPopUpH3", "<h3></h3>"), ins("mnuPopUpH4", "<h4></h4>"),
                   ins("mnuPopUpH5", "<h5></h5>"), ins("mnuPopUpH6", "<h6></h6>"), sep(),
                   tip("mnuPopUpHtip1", QT_TRANSLATE_NOOP("TagTexts", "H1 - the biggest,")),
                   tip("mnuPopUpHtip2", QT_TRANSLATE_NOOP("TagTexts", "H6 - the smallest"))}});
        m.append({s("mnupopUpA"),
                  s("cmdA"),
                  {ins("mnupopUpAHref", "<a href=\"\"></a>"),
                   ins("mnupopUpAHrefTarget", "<a href=\"\" target=\"\"></a>"),
                   ins("mnuPopUpAName", "<a name=\"\"></a>")}});
        MenuItem brbr = ins("mnuPopUpBrbr", "<br>");
        // ins() always yields the kind Insert, so the plain <br> is switched here, before the copy
        // goes into the menu; a later change to brbr would not reach the list.
        brbr.kind = ItemKind::InsertDirect;
        m.append({s("mnuPopUpBr"),
                  s("cmdBR"),
                  {brbr, ins("mnuPopUpBRbrClearAll", "<br clear=\"all\">"),
                   ins("mnuPopUpBRbrClearLeft", "<br clear=\"left\">"),
                   ins("mnuPopUpBrbrClearRight", "<br clear=\"right\">"), sep(),
                   tip("mnuBRTip1", QT_TRANSLATE_NOOP("TagTexts", "To insert <br>,")),
                   tip("mnuBRTip2", QT_TRANSLATE_NOOP("TagTexts", "press Shift+Enter"))}});
        m.append({s("mnuPopUpDIV"),
                  s("cmdDIV"),
                  {ins("mnuPopUpDIVLeft", "<div align=\"left\"></div>"),
                   ins("mnuPopUpDIVCenter", "<div align=\"center\"></div>"),
                   ins("mnuPopUpDIVRight", "<div align=\"right\"></div>"),
                   ins("mnuPopUpDIVJustify", "<div align=\"justify\"></div>")}});
        QList<MenuItem> font = {ins("mnuPopUpFONTColor", "<font color=\"\"></font>"),
                                ins("mnuPopUpFONTFace", "<font face=\"\"></font>"),
                                ins("mnuPopUpFONTSize", "<font size=\"\"></font>"),
                                ins("mnuPopUpFONTColorFaceSize",
                                    "<font color=\"\" face=\"\" size=\"\"></font>")};
        // Runs while the list holds only the four font tags. If the separator and the tool item
        // were appended first, they would become InsertRefocus too and lose their own behaviour.
        for (MenuItem &it : font)
            it.kind = ItemKind::InsertRefocus;
        font << sep()
             << tool("mnuPopUpFontTool", QT_TRANSLATE_NOOP("TagTexts", "Start Font Tool"),
                     Tool::Font);
        m.append({s("mnuPopUpFont"), s("cmdFONT"), font});
        m.append(
            {s("mnuPopUpHR"),
             s("cmdHR"),
             {ins("mnuPopUpHRhr", "<hr>"), ins("mnuPopUpHRNoshade", "<hr noshade>"),
              ins("mnuPopUpHRIEMUSTDIE", "<hr noshade color=\"\">"), sep(),
              tip("mnuPopUpHRTip0", QT_TRANSLATE_NOOP("TagTexts", "Line color is supported by")),
              tip("mnuPopUpHRTip1", QT_TRANSLATE_NOOP("TagTexts", "Internet Explorer only."))}});
        m.append(
            {s("mnuPopUpIMG"),
             s("cmdIMG"),
             {ins("mnuPopUpIMGWithParams", "<img src=\"\" width=\"\" height=\"\" alt=\"\">"), sep(),
              tool("mnuPopUpIMGTool", QT_TRANSLATE_NOOP("TagTexts", "Start DurAviri Tool"),
                   Tool::DurAviri)}});
        // The blank after "charset=" matters: caretPlace recognises the equals sign, blank and
        // quote as the spot where the character set is typed. The blank stays in the text after
        // the caret.
        m.append(
            {s("mnuPopUpMETA"),
             s("cmdMETA"),
             {ins("mnuPopUpKeywords", "<meta name=\"keywords\" content=\"\">"),
              ins("mnuPopUpMETADescription", "<meta name=\"description\" content=\"\">"),
              ins("mnuPopUpMETARobots", "<meta name=\"robots\" content=\"\">"), sep(),
              ins("mnuPopUpMETAContentType",
                  "<meta http-equiv=\"content-type\" content=\"text/html; charset= \">"),
              ins("mnuPopUpMETARefresh", "<meta http-equiv=\"refresh\" content=\"\">"),
              ins("mnuPopUpMETAPragma", "<meta http-equiv=\"pragma\" content=\"no-cache\">"), sep(),
              tool("mnuPopUpMETAMMTool", QT_TRANSLATE_NOOP("TagTexts", "Start DidaVevavu Tool"),
                   Tool::DidaVevavu)}});
        // These show only the opening tag but insert both tags.
        m.append({s("mnuPopUpOL"),
                  s("cmdOL"),
                  {ins("mnuPopUpOL1", "<ol>", "<ol></ol>"),
                   ins("mnuPopUpOLI", "<ol type=\"I\">", "<ol type=\"I\"></ol>"),
                   ins("mnuPopUpOLABig", "<ol type=\"A\">", "<ol type=\"A\"></ol>"),
                   ins("mnuPopUpOLAsmall", "<ol type=\"a\">", "<ol type=\"a\"></ol>")}});
        m.append({s("mnuPopUpP"),
                  s("cmdP"),
                  {ins("MnuPopUpPPP", "<p></p>"), sep(),
                   ins("mnuPopUpPPcenter", "<p align=\"center\"></p>"),
                   ins("mnuPopUpPPright", "<p align=\"right\"></p>"),
                   ins("mnuPopUpPPjustify", "<p align=\"justify\"></p>")}});
        return m;
    }();
    return list;
}

const Button *button(const QString &name)
{
    // A linear search with an exact, case-sensitive comparison; "cmdb" does not find "cmdB".
    for (const Button &b : buttons())
        if (b.name == name)
            return &b;
    return nullptr;
}

const Menu *menu(const QString &name)
{
    for (const Menu &m : menus())
        if (m.name == name)
            return &m;
    return nullptr;
}

// Takes the smallest offset among the candidates found, and the end of the text when there are
// none. For <a href=""></a> the empty value is found at 7 and gives 9, which beats the 11 between
// the tags; <b></b> gives 3, and <br> gives 4.
qsizetype caretPlace(const QString &text)
{
    // Each pattern starts before the caret's spot, hence the differing additions below: 2 steps
    // over the equals sign and the opening quote, 1 over the equals sign or the '>'. In the
    // content-type meta tag the equals sign is at 59, so the caret goes to 60 of 63.
    const qsizetype emptyValue = text.indexOf(QLatin1String("=\"\""));
    const qsizetype spaceValue = text.indexOf(QLatin1String("= \""));
    const qsizetype between = text.indexOf(QLatin1String("></"));
    qsizetype best = text.size();
    if (emptyValue >= 0)
        best = emptyValue + 2;
    if (spaceValue >= 0 && spaceValue + 1 < best)
        best = spaceValue + 1;
    if (between >= 0 && between + 1 < best)
        best = between + 1;
    return best;
}

QString htmlTemplate()
{
    return LoadResString(102);
}

const QList<Entity> &entities()
{
    static const QList<Entity> list = {
        {s("mnuInsertQuot"), s("&quot;")},
        {s("mnuInsertLt"), s("&lt;")},
        {s("mnuInsertNdash"), s("&ndash;")},
        {s("mnuInsertAmpersand"), s("&amp;")},
    };
    return list;
}

QString dateText(const QLocale &locale, const QDate &date)
{
    return locale.toString(date, QLocale::ShortFormat);
}

// For example "h:mm:ss AP t" becomes "h:mm:ss AP", and "t HH:mm:ss" becomes "HH:mm:ss".
QString timeFormatWithSeconds(const QLocale &locale)
{
    // The long format is the locale's time with seconds; drop its time-zone part ("t"
    // outside quoted literals) together with one blank that separated it.
    const QString longFormat = locale.timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    bool hasSeconds = false;
    for (qsizetype i = 0; i < longFormat.size(); ++i) {
        const QChar c = longFormat.at(i);
        // Quotes are copied as well, because the result is used as a format again and literals
        // must stay protected. A doubled quote flips the flag twice and so leaves it as it was.
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            out += c;
            continue;
        }
        if (!quoted && c == QLatin1Char('t')) {
            // Swallows a run such as "tttt" as one zone mark, so that only one blank is removed
            // for it.
            while (i + 1 < longFormat.size() && longFormat.at(i + 1) == QLatin1Char('t'))
                ++i;
            // The blank before the mark goes first; the one after it is skipped only when there
            // was none before. "h:mm:ss t AP" thus keeps one blank and becomes "h:mm:ss AP".
            if (!out.isEmpty() && out.back().isSpace())
                out.chop(1);
            else if (i + 1 < longFormat.size() && longFormat.at(i + 1).isSpace())
                ++i;
            continue;
        }
        // An 's' inside a quoted literal is plain text and does not count as seconds.
        if (!quoted && c == QLatin1Char('s'))
            hasSeconds = true;
        out += c;
    }
    out = out.trimmed();
    // A locale whose long format lacks seconds, such as "HH:mm", gets this fixed format, so the
    // inserted time has seconds in every case.
    if (!hasSeconds || out.isEmpty())
        return QStringLiteral("HH:mm:ss");
    return out;
}

QString timeText(const QLocale &locale, const QTime &time)
{
    return locale.toString(time, timeFormatWithSeconds(locale));
}

std::optional<TagPair> splitPair(const QString &text)
{
    // The length test must come before at(1), which needs a second character.
    if (!text.startsWith(QLatin1Char('<')) || text.size() < 2 || text.at(1) == QLatin1Char('/'))
        return std::nullopt;
    // The opening tag ends at the first '>' outside a quoted value.
    QChar quote;
    // Stays -1 when no closing '>' turns up, as in "<b" or when a quoted value is never ended. The
    // variable quote holds the character that opened the current value and is null outside one, so
    // an apostrophe within double quotes ends nothing.
    qsizetype end = -1;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('>')) {
            end = i;
            break;
        } else if (c == QLatin1Char('<')) {
            // An unquoted '<' before the '>' means the text does not begin with one complete tag.
            return std::nullopt;
        }
    }
    if (end < 0)
        return std::nullopt;
    qsizetype nameEnd = 1;
    while (nameEnd < end
           && (text.at(nameEnd).isLetterOrNumber() || text.at(nameEnd) == QLatin1Char('-')))
        ++nameEnd;
    const QString name = text.mid(1, nameEnd - 1);
    // The name must be followed by white space or the '>' itself. This turns away "<br/>", where a
    // slash follows, and "<!", where the name is empty.
    if (name.isEmpty() || (nameEnd < end && !text.at(nameEnd).isSpace()))
        return std::nullopt;
    const QString open = text.left(end + 1);
    const QString close = text.mid(end + 1);
    const QString expected = QStringLiteral("</") + name + QLatin1Char('>');
    // The whole remainder must equal the end tag, ignoring case. <B></b> passes; <b>x</b> fails
    // because the remainder is "x</b>", and <br> fails because it is empty.
    if (close.compare(expected, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return TagPair{open, close};
}

QString wrapped(const QString &text, const QString &selection)
{
    const std::optional<TagPair> pair = splitPair(text);
    // Text that is no pair comes back unchanged, without the selection: "<hr>" stays "<hr>", while
    // "<b></b>" with "x" selected gives "<b>x</b>".
    if (!pair || selection.isEmpty())
        return text;
    return pair->open + selection + pair->close;
}

} // namespace tagtexts
