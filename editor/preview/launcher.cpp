#include "launcher.h"

#include "shell/editor.h"

Launcher::Launcher(Editor &editor)
    : QObject(&editor), m_editor(editor)
{
}

bool Launcher::StartCompanion(const QString &, QString *) { return false; }
bool Launcher::StartCompanionOrReport(const QString &) { return false; }
