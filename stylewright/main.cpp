#include "form1.h"
#include "common/dialogs.h"

#include "common/commandline.h"
#include "common/programstart.h"
#include "common/textfile.h"
#include "common/windowstate.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    textfile::ignoreFileSizeSignal();
    // Read before the application exists: --version and --help need no display.
    const commandline::Result r =
        commandline::parse({QStringLiteral("stylewright"),
                            QStringLiteral("Stylewright, a builder of stylesheet rules."),
                            false,
                            {}},
                           commandline::arguments(argc, argv));
    if (r.exit)
        return commandline::finish(r);

    int toolkitArgc = 1;
    QApplication app(toolkitArgc, argv);
    programstart::prepare(app, QStringLiteral("Stylewright"), QStringLiteral("stylewright"));

    QtDialogs dialogs;
    stylewright::Form1 window(dialogs, stylewright::screenFontFamilies());
    windowstate::showFirstWindow(&window);
    return app.exec();
}
