#pragma once

#include <QObject>

class Editor;

/** Opens the four tag-builder dialogs. */
class Builders : public QObject
{
    Q_OBJECT

public:
    enum class Tool { Font, DurAviri, DidaVevavu, RuzedAzerar };

    explicit Builders(Editor &editor);

    void openTool(Tool tool);

private:
    Editor &m_editor;
};
