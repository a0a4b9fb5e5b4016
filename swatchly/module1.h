#pragma once

#include <QColor>
#include <QString>

/** Colour codes of the picker: the slider steps, the named colours and hex_to_rgb. */
namespace Module1 {

/** Reorders the hexadecimal text of a colour value (0x00BBGGRR, blue first) into code
 *  order. part is "red", "green", "blue" or "normal" (case ignored): the two-digit part,
 *  or all six digits red-green-blue; any other part gives "". A text longer than six
 *  digits has empty parts. */
QString hex_to_rgb(const QString &hexText, const QString &part);

/** Component text of a slider position 0..5 ("00", "33", ... "FF"); "" outside. */
QString stepText(int position);
/** Intensity of a component text by the step table (exact match); 0 for any other text. */
int stepIntensity(const QString &componentText);

/** The code box's rule: the fourteen codes shown as names, tried in order on the whole
 *  text, case-sensitive. Any other text comes back unchanged. */
QString applyNamedColors(const QString &text);

/** The colour value of a colour: red in the lowest byte, blue in the third. */
quint32 colorValue(const QColor &color);
QColor colorFromValue(quint32 value);
/** The standard integer-to-hexadecimal text: upper-case digits, no leading zeros. */
QString hexText(quint32 value);
/** "#" + the six digits red-green-blue of a colour value. */
QString codeFromValue(quint32 value);

} // namespace Module1
