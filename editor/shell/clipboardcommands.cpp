#include "clipboardcommands.h"

#include "editor.h"

ClipboardCommands::ClipboardCommands(Editor &editor)
    : QObject(&editor), m_editor(editor)
{
}

void ClipboardCommands::CopySelection() {}
void ClipboardCommands::CutSelection() {}
void ClipboardCommands::PasteText() {}
