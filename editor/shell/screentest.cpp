/*
 * Checks the screen's height against the start-up minimum and words the refusal in pixels.
 */
#include "screentest.h"

#include "common/twips.h"

#include <QCoreApplication>

namespace screentest {

bool screenHighEnough(int screenHeightTwips)
{
    return screenHeightTwips >= kMinScreenHeightTwips;
}

QString shortestNumber(double value)
{
    // The 'g' format drops trailing zeros, so 800.0 gives "800".
    return QString::number(value, 'g', 15);
}

QString screenResolutionMessage(int screenWidthTwips, int screenHeightTwips)
{
    // A screen of 12000 by 8985 twips fails the height test and reads 800*599 here.
    return QCoreApplication::translate("Editor",
                                       "Sorry. You need at least %1*%2 monitor resolution to "
                                       "start the program.\r\nNow the resolution is %3*%4.")
        .arg(QStringLiteral("800"), QStringLiteral("600"),
             shortestNumber(twips::toPixelsExact(screenWidthTwips)),
             shortestNumber(twips::toPixelsExact(screenHeightTwips)));
}

} // namespace screentest
