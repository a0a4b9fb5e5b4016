#include "classicfont.h"

#include <QStringList>

namespace classicfont {

QFont dialogFont(qreal points, StandIns standIns)
{
    const QString classic = QStringLiteral("MS Sans Serif");
    const QStringList narrow = {QStringLiteral("Nimbus Sans"), QStringLiteral("Liberation Sans"),
                                QStringLiteral("Arial")};
    QFont font(classic);
    switch (standIns) {
    case StandIns::Nearest:
        break;
    case StandIns::Narrow:
        font.setFamilies(QStringList{classic} + narrow);
        break;
    case StandIns::TahomaFirst:
        font.setFamilies(QStringList{classic, QStringLiteral("Tahoma")} + narrow);
        break;
    }
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    return font;
}

} // namespace classicfont
