#include "programstart.h"

#include "appicon.h"
#include "classicfont.h"
#include "commandline.h"
#include "darklook.h"
#include "settingsstore.h"
#include "textfile.h"
#include "translation.h"

#include <QApplication>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace programstart {

void keepLargeBlocks()
{
#if defined(__GLIBC__)
    // 32 MB is the most glibc takes; a fixed value also ends its own moving threshold.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

void prepare(QApplication &app, const QString &applicationName, const QString &desktopName)
{
    QApplication::setApplicationName(applicationName);
    QGuiApplication::setDesktopFileName(desktopName);
    appicon::apply(desktopName);
    classicfont::loadClassicFaces();
    translation::install(app, desktopName);
    // The look the editor's View menu chose, before the first window is made.
    darklook::Look::instance().start(SettingsStore());
}

int runCompanion(int argc, char *argv[], const Companion &companion,
                 const std::function<int(QApplication &)> &body)
{
    keepLargeBlocks();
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
