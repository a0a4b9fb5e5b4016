#include "builders.h"

#include "shell/editor.h"

Builders::Builders(Editor &editor)
    : QObject(&editor), m_editor(editor)
{
}

void Builders::openTool(Tool) {}
