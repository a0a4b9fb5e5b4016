#include "preferences.h"

#include "shell/editor.h"

Preferences::Preferences(Editor &editor)
    : QObject(&editor), m_editor(editor)
{
}

void Preferences::LoadSettings() {}
void Preferences::SaveSettings() {}
void Preferences::ApplyColors() {}
void Preferences::showWindow() {}
QString Preferences::IEPath() const { return QString(); }
QString Preferences::OperaPath() const { return QString(); }
QString Preferences::MurzillaPath() const { return QString(); }
