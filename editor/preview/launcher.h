#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class Dialogs;
class QWidget;

/** Starts the companion programs found beside the editor's executable. */
class Launcher : public QObject
{
    Q_OBJECT

public:
    /** appDir: the folder the companions are looked for in; failures are reported through
     *  dialogs over `window`. */
    Launcher(Dialogs &dialogs, QWidget *window, const QString &appDir, QObject *parent);

    /** Starts a companion by file name ("swatchly", ...) from the editor's own folder, with
     *  no arguments and the wish to start minimised; false with a description on failure. */
    bool StartCompanion(const QString &name, QString *error = nullptr);
    /** The same, reporting a failure in a message box. */
    bool StartCompanionOrReport(const QString &name);

    /** The message StartCompanionOrReport shows for a failure description. */
    static QString failureMessage(const QString &description);

    /** Starts a program detached, never through a shell. extraEnvironment holds
     *  "NAME=value" entries added to the editor's own environment. */
    static bool startDetached(const QString &program, const QStringList &arguments,
                              const QStringList &extraEnvironment, QString *error);

private:
    Dialogs &m_dialogs;
    QWidget *m_window;
    QString m_appDir;
};
