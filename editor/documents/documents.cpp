#include "documents.h"

#include "shell/editor.h"

Documents::Documents(Editor &editor)
    : QObject(&editor), m_editor(editor)
{
}

void Documents::NewDocument() {}
void Documents::OpenDocument() {}
bool Documents::SaveDocument() { return false; }
bool Documents::SaveDocumentAs() { return false; }
bool Documents::WriteDocument() { return false; }
void Documents::OpenDocumentByPath(const QString &) {}
void Documents::OpenCommandLineFile(const QString &) {}
