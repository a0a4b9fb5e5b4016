#include "shell/editor.h"

#include "common/commandline.h"
#include "common/programstart.h"
#include "common/textfile.h"
#include "common/dialogs.h"
#include "common/nativepath.h"
#include "common/settingsstore.h"
#include "common/version.h"

#include <QApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char *argv[])
{
    programstart::keepLargeBlocks();
    textfile::ignoreFileSizeSignal();
    // Read before any application object exists: --version and --help need no display.
    // Each file opens in an editor of its own; the toolkit sees no argument, so a document
    // named like one of its options still opens. The old reading stays: several arguments
    // that name no file, but joined by blanks name one, are that one path.
    const QList<QByteArray> args = commandline::arguments(argc, argv);
    const QByteArray cwd = commandline::currentDir();
    QList<QByteArray> files;
    const QByteArray joined = commandline::joinedPath(args, cwd);
    if (!joined.isEmpty()) {
        files << commandline::absolutePath(joined, cwd);
    } else {
        const commandline::Result r =
            commandline::parse({QStringLiteral("tagloom"),
                                QStringLiteral("Tagloom, an editor for writing web pages by hand."),
                                true,
                                {}},
                               args);
        if (r.exit)
            return commandline::finish(r);
        // An empty argument names no file (as an empty command line opens nothing).
        for (const QString &f : r.files) {
            if (!f.isEmpty())
                files << commandline::absolutePath(nativepath::toNative(f), cwd);
        }
    }
    // The first file opens here; every other one in a new editor of its own.
    for (qsizetype i = 1; i < files.size(); ++i) {
        QString error;
        if (!commandline::startSelfFor(files.at(i), &error))
            std::fprintf(stderr, "tagloom: cannot start an editor for %s: %s\n",
                         files.at(i).constData(), error.toLocal8Bit().constData());
    }

    int toolkitArgc = 1;
    QApplication app(toolkitArgc, argv);
    programstart::prepare(app, QStringLiteral("Tagloom"), QStringLiteral("tagloom"));
    // No display name: X11 would append it to every window's title ("Find — Tagloom").
    QApplication::setApplicationVersion(QLatin1String(tagloom::kVersion));

    QtDialogs dialogs;
    QString document;
    if (!files.isEmpty())
        document = commandline::readableOrReport(nativepath::fromNative(files.constFirst()),
                                                 dialogs, nullptr, QStringLiteral("Tagloom"));
    SettingsStore settings;
    Editor editor(dialogs, settings, QApplication::applicationDirPath());
    editor.LoadApplication(document);
    // A failed screen test ends the program at once, without any close handling.
    if (editor.startupEnded())
        return 0;
    return app.exec();
}
