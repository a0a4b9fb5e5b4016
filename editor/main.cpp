#include "shell/editor.h"

#include "common/dialogs.h"
#include "common/settingsstore.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tagloom"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tagloom"));
    QApplication::setApplicationVersion(QStringLiteral("1.2.111"));

    // The whole argument text is one path: arguments are joined by blanks.
    const QStringList args = QApplication::arguments().mid(1);
    const QString commandLine = args.join(QLatin1Char(' '));

    QtDialogs dialogs;
    SettingsStore settings;
    Editor editor(dialogs, settings, QApplication::applicationDirPath());
    editor.LoadApplication(commandLine);
    // A failed screen test ends the program at once, without any close handling.
    if (editor.startupEnded())
        return 0;
    return app.exec();
}
