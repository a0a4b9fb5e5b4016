/*
 * Starts the snippet window: main passes runCompanion the program's names and a function that
 * builds the form, shows it and runs the event loop.
 */
#include "form1.h"

#include "common/programstart.h"
#include "common/datadir.h"
#include "common/windowstate.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char *argv[])
{
    const programstart::Companion companion{QStringLiteral("snipforge"),
                                            QStringLiteral("Snipforge"),
                                            QStringLiteral(
                                                "Snipforge, a library of HTML snippets to copy.")};
    return programstart::runCompanion(argc, argv, companion, [](QApplication &) {
        // The shipped snippets (`codes` beside the program, or <prefix>/share/tagloom/codes),
        // then the user's own from $XDG_DATA_HOME/tagloom/codes, listed after them.
        snipforge::Form1 form(QStringList{datadir::dataDir(QStringLiteral("codes")),
                                          datadir::userDataDir(QStringLiteral("codes"))});
        windowstate::showFirstWindow(&form);
        // The form lives on this function's stack, so the loop has to run here; returning sooner
        // would destroy the window. The loop's exit code is the function's result.
        return QApplication::exec();
    });
}
