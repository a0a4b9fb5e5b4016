/*
 * Converts colours between slider steps, packed values with red in the lowest byte, and the code
 * or name shown to the user. The functions keep no state and work from two constant tables.
 * codeFromValue() chains hexText() and hex_to_rgb(), which turns the blue-first digits round.
 */
#include "module1.h"

#include <iterator>

namespace Module1 {

namespace {
struct Step {
    const char *text;
    int intensity;
};
// The index is the slider position, so the order matters. Steps are 51 apart: position 3 is 3 * 51
// = 153, hexadecimal 99.
constexpr Step kSteps[] = {{"00", 0},   {"33", 51},  {"66", 102},
                           {"99", 153}, {"CC", 204}, {"FF", 255}};

struct NamedColor {
    const char *code;
    const char *name;
};
// No name equals a code, so a text is replaced at most once per pass.
constexpr NamedColor kNamedColors[] = {
    {"#000000", "black"},  {"#FFFFFF", "white"},  {"#FF0000", "red"},  {"#FF00FF", "fuchsia"},
    {"#800000", "maroon"}, {"#800080", "purple"}, {"#000080", "navy"}, {"#0000FF", "blue"},
    {"#00FFFF", "aqua"},   {"#008000", "green"},  {"#00FF00", "lime"}, {"#008080", "teal"},
    {"#FFFF00", "yellow"}, {"#808000", "olive"},
};
} // namespace

QString hex_to_rgb(const QString &hexText, const QString &part)
{
    QString red, green, blue;
    if (hexText.size() <= 6) {
        // Restores the leading zeros that hexText() drops, so the cuts fall on whole components:
        // "FF" becomes "0000FF", giving blue "00", green "00" and red "FF".
        const QString digits = hexText.rightJustified(6, QLatin1Char('0'));
        blue = digits.mid(0, 2);
        green = digits.mid(2, 2);
        red = digits.mid(4, 2);
    }
    if (part.compare(QLatin1String("red"), Qt::CaseInsensitive) == 0)
        return red;
    if (part.compare(QLatin1String("green"), Qt::CaseInsensitive) == 0)
        return green;
    if (part.compare(QLatin1String("blue"), Qt::CaseInsensitive) == 0)
        return blue;
    if (part.compare(QLatin1String("normal"), Qt::CaseInsensitive) == 0)
        return red + green + blue;
    return QString();
}

QString stepText(int position)
{
    if (position < 0 || position >= int(std::size(kSteps)))
        return QString();
    return QString::fromLatin1(kSteps[position].text);
}

int stepIntensity(const QString &componentText)
{
    for (const Step &s : kSteps)
        if (componentText == QLatin1String(s.text))
            return s.intensity;
    return 0;
}

QString applyNamedColors(const QString &text)
{
    QString result = text;
    for (const NamedColor &c : kNamedColors)
        if (result == QLatin1String(c.code))
            result = QString::fromLatin1(c.name);
    return result;
}

quint32 colorValue(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return quint32(rgb.red()) | (quint32(rgb.green()) << 8) | (quint32(rgb.blue()) << 16);
}

QColor colorFromValue(quint32 value)
{
    // Bits above the third byte are ignored, and the colour is opaque.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QString hexText(quint32 value)
{
    return QString::number(value, 16).toUpper();
}

QString codeFromValue(quint32 value)
{
    return QLatin1Char('#') + hex_to_rgb(hexText(value), QStringLiteral("NORMAL"));
}

} // namespace Module1
