#pragma once

#include <QObject>

class Editor;

/** Find, Find and Replace, the case transforms and the charset conversion. */
class SearchCommands : public QObject
{
    Q_OBJECT

public:
    explicit SearchCommands(Editor &editor);

private:
    Editor &m_editor;
};
