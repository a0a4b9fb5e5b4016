#pragma once

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>

class Editor;


/** Preview of the unsaved text in an external browser or the quick preview window. */
class Preview : public QObject
{
    Q_OBJECT

public:
    explicit Preview(Editor &editor);

    /** The preview file: "Tagloom.tmp.html" in the user's private folder of the
     *  temporary directory. */
    static QString previewFilePath();

    /** Writes the text plus CR LF to the preview file; false (and one message naming the
     *  path) on failure. */
    bool WritePreviewFile();
    /** which: "ie", "opera" or "murzilla"; any other word does nothing. */
    void PreviewInBrowser(const QString &which);
    /** Shows the quick preview window (its helper program is started on first use), then
     *  rewrites and shows the file. */
    void showQuickPreviewWindow();
    void ShowQuickPreview();

    /** The quick preview runs in a helper program beside the editor, so the editor itself
     *  never loads a browser engine; it lives while its window is open. */
    static QString quickPreviewProgram(const QString &appDir);
    /** The running helper, or null. */
    QProcess *quickPreviewProcess() const { return m_helper; }

    ~Preview() override;

private:
    void startQuickPreview();
    void readQuickPreview();

    Editor &m_editor;
    QPointer<QProcess> m_helper;
    QString m_previewPath;
};
