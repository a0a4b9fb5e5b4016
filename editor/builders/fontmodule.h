#pragma once

#include <QString>
#include <QStringList>

/** What the Font tool builds, apart from its window: the font tag pair, the stylesheet
 *  block, the font list and the fixed texts of its message boxes. */
namespace fontmodule {

/** The font list's own entry, also the font field's initial text. */
QString defaultFace();

/** The fields of the Font tool as the builds read them. The tooltip keeps its line
 *  breaks as CR LF. */
struct FontFields {
    QString face = defaultFace();
    QString tooltip;
    QString color;
    QString background;
    QString size;
    bool bold = false;
    bool italic = false;
};

/** The font pair with its attributes in the fixed order face, title, color, style,
 *  wrapped in <b> and then <i> when ticked. */
QString fontTag(const FontFields &fields);
/** The stylesheet block for a selector; the tooltip never enters it. */
QString fontStyle(const QString &object, const FontFields &fields);
/** open + text + close. */
QString wrapped(const QString &text, const QString &open, const QString &close);

/** The system's font names plus the default entry, in case-insensitive order. */
QStringList fontList(const QStringList &systemFamilies);
/** The selectors offered by the object prompt, in their order. */
QStringList cssObjects();

/** True only for the whole, exact, lower-case word. */
bool isRudeWord(const QString &text);
QString rudeWordMessage();
QString tipMessage();

} // namespace fontmodule

/** The Font tool's two result texts, which outlive its window. */
class FontModule
{
public:
    QString font_tag_text;
    QString font_style_text;

    void BuildFontTag(const fontmodule::FontFields &fields);
    void BuildFontStyle(const QString &object, const fontmodule::FontFields &fields);
    /** font_tag_text := open + font_tag_text + close. */
    void WrapFontTag(const QString &open, const QString &close);
};
