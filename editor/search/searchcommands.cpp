#include "searchcommands.h"

#include "shell/editor.h"

SearchCommands::SearchCommands(Editor &editor)
    : QObject(&editor), m_editor(editor)
{
}
