/*
 * Tests a screen height against the minimum in twips and words the refusal, converting to pixels
 * only for display.
 */
#include "screentest.h"

#include "common/twips.h"

namespace screentest {

bool screenHighEnough(int screenHeightTwips)
{
    // Inclusive bound: 9000 twips passes, 8999 fails.
    return screenHeightTwips >= kMinScreenHeightTwips;
}

QString shortestNumber(double value)
{
    // The 'g' format drops trailing zeros, so 600.0 gives "600".
    return QString::number(value, 'g', 15);
}

QString screenResolutionMessage(int screenWidthTwips, int screenHeightTwips)
{
    // Unrounded pixels keep a near miss visible: 8999 twips reads 599.933333333333, not 600.
    return QStringLiteral("Sorry. You need at least 800*600 monitor resolution to start the "
                          "program.\r\nNow the resolution is ")
         + shortestNumber(twips::toPixelsExact(screenWidthTwips)) + QLatin1Char('*')
         + shortestNumber(twips::toPixelsExact(screenHeightTwips)) + QLatin1Char('.');
}

} // namespace screentest
