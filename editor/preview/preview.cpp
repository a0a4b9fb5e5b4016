#include "preview.h"

#include "shell/editor.h"

Preview::Preview(Editor &editor)
    : QObject(&editor), m_editor(editor)
{
}

bool Preview::WritePreviewFile() { return false; }
void Preview::PreviewInBrowser(const QString &) {}
void Preview::ShowQuickPreview() {}
