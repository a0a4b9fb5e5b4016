#include "fileinfo.h"

#include "shell/editor.h"

FileInfo::FileInfo(Editor &editor)
    : QObject(&editor), m_editor(editor)
{
}

void FileInfo::ShowFileInfo() {}
