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
    const commandline::Result r =
        commandline::parse({QStringLiteral("glyphbox"),
                            QStringLiteral("Glyphbox, a map of HTML character entities to copy."),
                            false,
                            {}},
                           commandline::arguments(argc, argv));
    if (r.exit)
        return commandline::finish(r);

    int toolkitArgc = 1;
    QApplication app(toolkitArgc, argv);
    programstart::prepare(app, QStringLiteral("Glyphbox"), QStringLiteral("glyphbox"));

    glyphbox::Form1 window;
    windowstate::showFirstWindow(&window);
    return app.exec();
}
