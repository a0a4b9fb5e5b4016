#include "shell/editor.h"

#include "common/dialogs.h"
#include "common/settingsstore.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char *argv[])
{
    // The whole argument text is one path: arguments are joined by blanks. The toolkit
    // sees none of them, so a document named like one of its options still opens.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const QString commandLine = args.join(QLatin1Char(' '));

    int toolkitArgc = 1;
    QApplication app(toolkitArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Tagloom"));
    // Desktops find the menu entry, and with it the icon, by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("tagloom"));
    // No display name: X11 would append it to every window's title ("Find — Tagloom").
    QApplication::setApplicationVersion(QStringLiteral("1.2.111"));

    QtDialogs dialogs;
    SettingsStore settings;
    Editor editor(dialogs, settings, QApplication::applicationDirPath());
    editor.LoadApplication(commandLine);
    // A failed screen test ends the program at once, without any close handling.
    if (editor.startupEnded())
        return 0;
    return app.exec();
}
