#pragma once

#include <QString>

/** The start-up screen test over plain sizes in twips (15 twips to the pixel). */
namespace screentest {

/** The lowest screen the editor starts on: 600 pixels. Only the height counts. */
constexpr int kMinScreenHeightTwips = 9000;

bool screenHighEnough(int screenHeightTwips);

/** A number in its shortest form: no decimals when whole, else up to 15 digits. */
QString shortestNumber(double value);

/** The message for a screen that is too low; W and H are the twips divided by 15. */
QString screenResolutionMessage(int screenWidthTwips, int screenHeightTwips);

} // namespace screentest
