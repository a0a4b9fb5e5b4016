#pragma once

#include <QObject>
#include <QString>

class Editor;

/** Preview of the unsaved text in an external browser or the quick preview window. */
class Preview : public QObject
{
    Q_OBJECT

public:
    explicit Preview(Editor &editor);

    /** Writes the text plus CR LF to the preview file; false (and a message) on failure. */
    bool WritePreviewFile();
    /** which: "ie", "opera" or "murzilla". */
    void PreviewInBrowser(const QString &which);
    void ShowQuickPreview();

private:
    Editor &m_editor;
};
