#include "undoredo.h"

#include "editor.h"

UndoRedo::UndoRedo(Editor &editor)
    : QObject(&editor), m_editor(editor)
{
}

void UndoRedo::RecordUndo() {}
void UndoRedo::UndoChange() {}
void UndoRedo::RedoChange() {}
