#include "form1.h"

#include "common/windowstate.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Glyphbox"));
    QGuiApplication::setDesktopFileName(QStringLiteral("glyphbox"));

    glyphbox::Form1 window;
    windowstate::showFirstWindow(&window);
    return app.exec();
}
