#include "programstart.h"

#include "appicon.h"
#include "classicfont.h"
#include "commandline.h"
#include "textfile.h"
#include "translation.h"

#include <QApplication>

namespace programstart {

void prepare(QApplication &app, const QString &applicationName, const QString &desktopName)
{
    QApplication::setApplicationName(applicationName);
    QGuiApplication::setDesktopFileName(desktopName);
    appicon::apply(desktopName);
    classicfont::loadClassicFaces();
    translation::install(app, desktopName);
}

int runCompanion(int argc, char *argv[], const Companion &companion,
                 const std::function<int(QApplication &)> &body)
{
    textfile::ignoreFileSizeSignal();
    const commandline::Result r =
        commandline::parse({companion.desktopName, companion.description, false, {}},
                           commandline::arguments(argc, argv));
    if (r.exit)
        return commandline::finish(r);
    // The toolkit sees no argument: a companion takes none of its own either.
    int toolkitArgc = 1;
    QApplication app(toolkitArgc, argv);
    prepare(app, companion.applicationName, companion.desktopName);
    return body(app);
}

} // namespace programstart
