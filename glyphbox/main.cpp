/*
 * Hands start-up to the shared companion runner; its callback builds the window on the stack, so
 * the window lives until the event loop returns its exit code.
 */
#include "form1.h"

#include "common/programstart.h"
#include "common/windowstate.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    const programstart::Companion companion{
        QStringLiteral("glyphbox"), QStringLiteral("Glyphbox"),
        QStringLiteral("Glyphbox, a map of HTML character entities to copy.")};
    return programstart::runCompanion(argc, argv, companion, [](QApplication &) {
        glyphbox::Form1 window;
        windowstate::showFirstWindow(&window);
        return QApplication::exec();
    });
}
