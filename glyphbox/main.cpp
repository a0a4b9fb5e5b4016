#include "form1.h"

#include "common/windowstate.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Glyphbox"));

    glyphbox::Form1 window;
    windowstate::showFirstWindow(&window);
    return app.exec();
}
