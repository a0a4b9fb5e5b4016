#pragma once

#include <QObject>

class Editor;

/** Cut, Copy and Paste between txtMain and the system clipboard, plain text only.
 *  The Edit menu's items (and their keys) and the text field's context menu call them. */
class ClipboardCommands : public QObject
{
    Q_OBJECT

public:
    explicit ClipboardCommands(Editor &editor);

    void CopySelection();
    void CutSelection();
    void PasteText();

private:
    Editor &m_editor;
};
