#include "clipboardkeeper.h"
#include "form1.h"

#include "common/programstart.h"
#include "common/dialogs.h"
#include "common/windowstate.h"

#include <QApplication>
#include <QClipboard>

int main(int argc, char *argv[])
{
    const programstart::Companion companion{
        QStringLiteral("swatchly"), QStringLiteral("Swatchly"),
        QStringLiteral("Swatchly, a web-safe colour picker with a page-colour wizard.")};
    return programstart::runCompanion(argc, argv, companion, [](QApplication &app) {
        QtDialogs dialogs;
        Form1 picker(dialogs);
        ClipboardKeeper keeper(QGuiApplication::clipboard(),
                               ClipboardKeeper::systemProbe(QGuiApplication::clipboard()));

        // Copy & Exit: the windows go at once; the code stays on the clipboard after the
        // program has gone, handed to a clipboard manager or served until another program
        // takes the clipboard over.
        QObject::connect(&picker, &Form1::copyAndExitRequested, &keeper, [&app, &keeper] {
            app.setQuitOnLastWindowClosed(false);
            for (QWidget *w : QApplication::topLevelWidgets())
                w->hide();
            keeper.begin();
        });
        QObject::connect(&keeper, &ClipboardKeeper::finished, &app,
                         [] { QCoreApplication::exit(0); });

        windowstate::showFirstWindow(&picker);
        return QApplication::exec();
    });
}
