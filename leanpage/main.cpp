#include "form1.h"

#include "common/windowstate.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Leanpage"));
    QGuiApplication::setDesktopFileName(QStringLiteral("leanpage"));

    QtDialogs dialogs;
    leanpage::Form1 form(dialogs);
    windowstate::showFirstWindow(&form);
    return app.exec();
}
