/*
 * Assembles the Font tool's markup as plain strings: a font element or a stylesheet block. The
 * functions in the namespace keep no state; FontModule calls them and holds the latest result of
 * each kind. An empty text field leaves out its attribute or declaration. Building replaces the
 * stored text, while WrapFontTag adds to what is already there, so it belongs after a build.
 */
#include "fontmodule.h"

#include <QCoreApplication>

#include <algorithm>

namespace fontmodule {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
} // namespace

QString defaultFace()
{
    return QStringLiteral("Helvetica,Tahoma,Arial,sans-serif");
}

QString wrapped(const QString &text, const QString &open, const QString &close)
{
    return open + text + close;
}

// Each attribute brings its own trailing space, so any subset joins without further checks. With
// face Arial, size 12 and the rest empty, the opening tag holds face="Arial"
// style="font-size:12pt" and a space before the bracket. The background has no place here; only
// fontStyle uses it.
QString fontTag(const FontFields &f)
{
    QString tag = QStringLiteral("<font ");
    if (!f.face.isEmpty())
        tag += QStringLiteral("face=\"") + f.face + QStringLiteral("\" ");
    if (!f.tooltip.isEmpty())
        tag += QStringLiteral("title=\"") + f.tooltip + QStringLiteral("\" ");
    if (!f.color.isEmpty())
        tag += QStringLiteral("color=\"") + f.color + QStringLiteral("\" ");
    if (!f.size.isEmpty())
        tag += QStringLiteral("style=\"font-size:") + f.size + QStringLiteral("pt\" ");
    tag += QStringLiteral("></font>");
    // Bold first, so that italic ends up the outer pair.
    if (f.bold)
        tag = wrapped(tag, QStringLiteral("<b>"), QStringLiteral("</b>"));
    if (f.italic)
        tag = wrapped(tag, QStringLiteral("<i>"), QStringLiteral("</i>"));
    return tag;
}

// Each declaration starts with its own line break, so a skipped field leaves no blank line. With
// selector p and only the size set, to 12, the block has five lines, the middle one being
// font-size:12pt;.
QString fontStyle(const QString &object, const FontFields &f)
{
    QString style = QStringLiteral("<style>") + kCrLf + object + QStringLiteral(" {");
    if (!f.face.isEmpty())
        style += kCrLf + QStringLiteral("font-family:\"") + f.face + QStringLiteral("\";");
    if (!f.size.isEmpty())
        style += kCrLf + QStringLiteral("font-size:") + f.size + QStringLiteral("pt;");
    if (!f.color.isEmpty())
        style += kCrLf + QStringLiteral("color:") + f.color + QStringLiteral(";");
    if (!f.background.isEmpty())
        style += kCrLf + QStringLiteral("background-color:") + f.background + QStringLiteral(";");
    if (f.bold)
        style += kCrLf + QStringLiteral("font-weight:bold;");
    if (f.italic)
        style += kCrLf + QStringLiteral("font-style:italic;");
    style += kCrLf + QStringLiteral("}") + kCrLf + QStringLiteral("</style>");
    return style;
}

QStringList fontList(const QStringList &systemFamilies)
{
    QStringList list = systemFamilies;
    // Appended before sorting, so the default entry lands among the system fonts: between Arial
    // and Zapf, for example. The stable sort keeps names that differ only in case in the order
    // given.
    list << defaultFace();
    std::stable_sort(list.begin(), list.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return list;
}

QStringList cssObjects()
{
    return {QStringLiteral("a"),         QStringLiteral("a:hover"), QStringLiteral("a:active"),
            QStringLiteral("a:visited"), QStringLiteral("b"),       QStringLiteral("body"),
            QStringLiteral("i"),         QStringLiteral("ol"),      QStringLiteral("p"),
            QStringLiteral("s"),         QStringLiteral("span"),    QStringLiteral("ul"),
            QStringLiteral("u")};
}

bool isRudeWord(const QString &text)
{
    return text == QLatin1String("fuck");
}

QString rudeWordMessage()
{
    // A free function has no tr(), so the translation context is named here; it must match the one
    // in the translation files, or the English text appears.
    return QCoreApplication::translate("frmFontTool", "\"Fuck\" is a very bad word. Don't use it.");
}

QString tipMessage()
{
    return QCoreApplication::translate(
        "frmFontTool",
        "To get colors in #xxxxxx format, use Swatchly.\r\nDo you want to start it now?");
}

} // namespace fontmodule

void FontModule::BuildFontTag(const fontmodule::FontFields &fields)
{
    fontmodule::FontFields plain = fields;
    // Cleared in a copy so that fontTag adds no bold or italic pair itself; the WrapFontTag calls
    // below add them, and with the flags left set each pair would appear twice. The order matches
    // fontTag: bold inside, italic outside.
    plain.bold = false;
    plain.italic = false;
    font_tag_text = fontmodule::fontTag(plain);
    if (fields.bold)
        WrapFontTag(QStringLiteral("<b>"), QStringLiteral("</b>"));
    if (fields.italic)
        WrapFontTag(QStringLiteral("<i>"), QStringLiteral("</i>"));
}

void FontModule::BuildFontStyle(const QString &object, const fontmodule::FontFields &fields)
{
    font_style_text = fontmodule::fontStyle(object, fields);
}

// Successive calls nest, the latest pair outermost. On an empty text, as after
// Builders::CloseFontTool, the result is just open followed by close.
void FontModule::WrapFontTag(const QString &open, const QString &close)
{
    font_tag_text = fontmodule::wrapped(font_tag_text, open, close);
}
