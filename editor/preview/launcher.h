#pragma once

#include <QObject>
#include <QString>

class Editor;

/** Starts the companion programs found beside the editor's executable. */
class Launcher : public QObject
{
    Q_OBJECT

public:
    explicit Launcher(Editor &editor);

    /** Starts a companion by file name ("swatchly", ...); false with a description on failure. */
    bool StartCompanion(const QString &name, QString *error = nullptr);
    /** The same, reporting a failure in a message box. */
    bool StartCompanionOrReport(const QString &name);

private:
    Editor &m_editor;
};
