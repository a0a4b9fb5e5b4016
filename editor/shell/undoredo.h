#pragma once

#include <QObject>

class Editor;

/** One level of undo and redo over the whole text of txtMain. */
class UndoRedo : public QObject
{
    Q_OBJECT

public:
    explicit UndoRedo(Editor &editor);

    /** Called by the main window's change handling after every change of the text. */
    void RecordUndo();
    void UndoChange();
    void RedoChange();

private:
    Editor &m_editor;
};
