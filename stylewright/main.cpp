#include "form1.h"
#include "common/dialogs.h"

#include "common/windowstate.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Stylewright"));
    QGuiApplication::setDesktopFileName(QStringLiteral("stylewright"));

    QtDialogs dialogs;
    stylewright::Form1 window(dialogs, stylewright::screenFontFamilies());
    windowstate::showFirstWindow(&window);
    return app.exec();
}
