#pragma once

#include <QObject>

#include <functional>

class TextField;

/** Cut, Copy and Paste between txtMain and the system clipboard, plain text only.
 *  The Edit menu's items (and their keys) and the text field's context menu call them;
 *  the main window owns the field, whoever creates this object connects the items. */
class ClipboardCommands : public QObject
{
    Q_OBJECT

public:
    /** afterPaste runs at the end of every Paste (the colours are applied again). */
    ClipboardCommands(TextField &field, std::function<void()> afterPaste, QObject *parent);
    /** The field acted on from now on (the active document's). */
    void setField(TextField &field) { m_field = &field; }

    void CopySelection();
    void CutSelection();
    void PasteText();

private:
    TextField *m_field;
    std::function<void()> m_afterPaste;
};
