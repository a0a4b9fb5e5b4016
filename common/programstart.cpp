#include "programstart.h"

#include "appicon.h"
#include "classicfont.h"
#include "translation.h"

#include <QApplication>

namespace programstart {

void prepare(QApplication &app, const QString &applicationName, const QString &desktopName)
{
    QApplication::setApplicationName(applicationName);
    QGuiApplication::setDesktopFileName(desktopName);
    appicon::apply(desktopName);
    classicfont::loadClassicFaces();
    translation::install(app, desktopName);
}

} // namespace programstart
