#include "form1.h"

#include "common/windowstate.h"

#include <QApplication>
#include <QDir>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Snipforge"));
    QGuiApplication::setDesktopFileName(QStringLiteral("snipforge"));

    // The snippet library is the folder `codes` beside the program.
    snipforge::Form1 form(QDir(QApplication::applicationDirPath()).filePath(QStringLiteral("codes")));
    windowstate::showFirstWindow(&form);
    return app.exec();
}
