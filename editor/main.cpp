#include "shell/editor.h"
#include "shell/onewindow.h"
#include "shell/tabcommands.h"

#include "common/commandline.h"
#include "common/programstart.h"
#include "common/textfile.h"
#include "common/dialogs.h"
#include "common/nativepath.h"
#include "common/settingsstore.h"
#include "common/version.h"

#include <QApplication>
#include <QFileInfo>
#include <QCoreApplication>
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
        const commandline::Result r = commandline::parse(
            {QStringLiteral("tagloom"),
             QCoreApplication::translate("main",
                                         "Tagloom, an editor for writing web pages by hand."),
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
    int toolkitArgc = 1;
    QApplication app(toolkitArgc, argv);
    programstart::prepare(app, QStringLiteral("Tagloom"), QStringLiteral("tagloom"));
    // No display name: X11 would append it to every window's title ("Find — Tagloom").
    QApplication::setApplicationVersion(QLatin1String(tagloom::kVersion));

    SettingsStore settings;
    // With "Use One Window" on, the files go to the editor already running, if there is one.
    const bool oneWindow = settings.ReadSetting(QStringLiteral("Tagloom"),
                                                QString::fromLatin1(documentswitches::kSection),
                                                QString::fromLatin1(documentswitches::kOneWindow),
                                                QStringLiteral("0"))
                        == QLatin1String("1");
    if (oneWindow && onewindow::handOver(files))
        return 0;

    QtDialogs dialogs;
    // Every file opens in a tab of this one editor. One that does not exist opens as an
    // empty page of that name; one that exists but cannot be read is named in a message.
    QStringList documents;
    for (const QByteArray &f : files) {
        const QString path = nativepath::fromNative(f);
        if (!nativepath::exists(path) && !QFileInfo(path).isSymLink()) {
            documents << path;
            continue;
        }
        const QString readable = commandline::readableOrReport(path, dialogs, nullptr,
                                                               QStringLiteral("Tagloom"));
        if (!readable.isEmpty())
            documents << readable;
    }
    Editor editor(dialogs, settings, QApplication::applicationDirPath());
    onewindow::Server server;
    QObject::connect(&server, &onewindow::Server::filesReceived, editor.tabs(),
                     &TabCommands::OpenHandedFiles);
    QObject::connect(editor.tabs(), &TabCommands::oneWindowChanged, &server, [&server](bool on) {
        if (on)
            server.listen();
        else
            server.close();
    });
    if (oneWindow)
        server.listen();
    editor.LoadApplication(documents);
    // A failed screen test ends the program at once, without any close handling.
    if (editor.startupEnded())
        return 0;
    return app.exec();
}
