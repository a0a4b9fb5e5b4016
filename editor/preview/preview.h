#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class Editor;
#include "frmquickpreview.h"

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
    /** Shows the quick preview window (made on first use), then rewrites and shows the file. */
    void showQuickPreviewWindow();
    void ShowQuickPreview();

    frmQuickPreviewWithFuckinIE *quickPreviewWindow() const { return m_window; }

    /** Call before the QApplication exists: the embedded browser's needs. As root, its
     *  sandbox cannot start, so it is switched off then (and only then). */
    static void prepareProcess();

private:
    Editor &m_editor;
    QPointer<frmQuickPreviewWithFuckinIE> m_window;
    QString m_previewPath;
};
