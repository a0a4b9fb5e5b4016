#include "form1.h"

#include "common/commandline.h"
#include "common/programstart.h"
#include "common/textfile.h"
#include "common/datadir.h"
#include "common/windowstate.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char *argv[])
{
    textfile::ignoreFileSizeSignal();
    // Read before the application exists: --version and --help need no display.
    const commandline::Result r =
        commandline::parse({QStringLiteral("snipforge"),
                            QStringLiteral("Snipforge, a library of HTML snippets to copy."),
                            false,
                            {}},
                           commandline::arguments(argc, argv));
    if (r.exit)
        return commandline::finish(r);

    int toolkitArgc = 1;
    QApplication app(toolkitArgc, argv);
    programstart::prepare(app, QStringLiteral("Snipforge"), QStringLiteral("snipforge"));

    // The shipped snippets (`codes` beside the program, or <prefix>/share/tagloom/codes),
    // then the user's own from $XDG_DATA_HOME/tagloom/codes, listed after them.
    snipforge::Form1 form(QStringList{datadir::dataDir(QStringLiteral("codes")),
                                      datadir::userDataDir(QStringLiteral("codes"))});
    windowstate::showFirstWindow(&form);
    return app.exec();
}
