#include "form1.h"

#include "common/commandline.h"
#include "common/programstart.h"
#include "common/textfile.h"
#include "common/windowstate.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    textfile::ignoreFileSizeSignal();
    // Read before the application exists: --version and --help need no display.
    const commandline::Result r = commandline::parse(
        {QStringLiteral("leanpage"),
         QStringLiteral("Leanpage, which joins all lines of an HTML or stylesheet file into one."),
         false,
         {}},
        commandline::arguments(argc, argv));
    if (r.exit)
        return commandline::finish(r);

    int toolkitArgc = 1;
    QApplication app(toolkitArgc, argv);
    programstart::prepare(app, QStringLiteral("Leanpage"), QStringLiteral("leanpage"));

    QtDialogs dialogs;
    leanpage::Form1 form(dialogs);
    windowstate::showFirstWindow(&form);
    return app.exec();
}
