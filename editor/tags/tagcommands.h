#pragma once

#include <QObject>
#include <QString>

class Editor;
class TextField;

/** Replaces the selection of the field with a text and gives the field the focus. */
void InsertTag(TextField &field, const QString &text);

/** The tag buttons, their pop-up menus and hints, and the Insert menu. */
class TagCommands : public QObject
{
    Q_OBJECT

public:
    explicit TagCommands(Editor &editor);

    void InsertTag(const QString &text);

private:
    Editor &m_editor;
};
