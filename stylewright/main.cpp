/*
 * Starts the program by handing its names and description to the shared start-up, whose callback
 * builds the window and runs the event loop.
 */
#include "form1.h"
#include "common/dialogs.h"

#include "common/programstart.h"
#include "common/windowstate.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    const programstart::Companion companion{QStringLiteral("stylewright"),
                                            QStringLiteral("Stylewright"),
                                            QStringLiteral(
                                                "Stylewright, a builder of stylesheet rules.")};
    return programstart::runCompanion(argc, argv, companion, [](QApplication &) {
        // Declared before the window, which holds a reference to it, so it is destroyed after the
        // window.
        QtDialogs dialogs;
        stylewright::Form1 window(dialogs, stylewright::screenFontFamilies());
        windowstate::showFirstWindow(&window);
        return QApplication::exec();
    });
}
