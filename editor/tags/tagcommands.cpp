#include "tagcommands.h"

#include "shell/editor.h"
#include "shell/frmmain.h"
#include "common/textfield.h"

void InsertTag(TextField &field, const QString &text)
{
    field.SetSelText(text);
    field.SetFocus();
}

TagCommands::TagCommands(Editor &editor)
    : QObject(&editor), m_editor(editor)
{
}

void TagCommands::InsertTag(const QString &text)
{
    ::InsertTag(*m_editor.main()->txtMain, text);
}
