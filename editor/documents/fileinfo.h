#pragma once

#include <QObject>

class Editor;

/** The File Info report on the document's file. */
class FileInfo : public QObject
{
    Q_OBJECT

public:
    explicit FileInfo(Editor &editor);
    void ShowFileInfo();

private:
    Editor &m_editor;
};
