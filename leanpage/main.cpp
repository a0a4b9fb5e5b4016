/*
 * Runs the line-joining window inside the shared companion start-up and returns the event loop's
 * exit code.
 */
#include "form1.h"

#include "common/programstart.h"
#include "common/windowstate.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    const programstart::Companion companion{
        QStringLiteral("leanpage"), QStringLiteral("Leanpage"),
        QStringLiteral("Leanpage, which joins all lines of an HTML or stylesheet file into one.")};
    return programstart::runCompanion(argc, argv, companion, [](QApplication &) {
        // Declared before the form, which keeps a reference to it: locals are destroyed in reverse
        // order.
        QtDialogs dialogs;
        leanpage::Form1 form(dialogs);
        windowstate::showFirstWindow(&form);
        return QApplication::exec();
    });
}
