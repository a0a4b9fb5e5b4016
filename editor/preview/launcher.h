#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class Editor;

/** Starts the companion programs found beside the editor's executable. */
class Launcher : public QObject
{
    Q_OBJECT

public:
    explicit Launcher(Editor &editor);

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
    Editor &m_editor;
};
