#pragma once

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>

#include "common/encoding.h"

#include <functional>

class Dialogs;
class Preferences;
class QWidget;
class TextField;

/** Preview of the unsaved text in an external browser or the quick preview window. The
 *  text is read from the main window's field (the main window owns it); the browser paths
 *  from the preferences in force; the quick preview helper is looked for in appDir. */
class Preview : public QObject
{
    Q_OBJECT

public:
    /** documentPath answers the document's file name (empty when unnamed): the quick
     *  preview loads the page's relative files from its folder. */
    Preview(Dialogs &dialogs, QWidget *window, TextField &field, const Preferences &preferences,
            const QString &appDir, std::function<QString()> documentPath, QObject *parent);
    /** The field acted on from now on (the active document's). */
    void setField(TextField &field) { m_field = &field; }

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
    /** Whether the quick preview helper (and so its window) is running. */
    bool quickPreviewOpen() const;
    /** Rewrites the preview file and has the open quick preview show it again, without
     *  bringing its window forward; a file that cannot be written is skipped quietly (F12
     *  reports it). */
    void UpdateQuickPreview();

    /** The quick preview runs in a helper program beside the editor, so the editor itself
     *  never loads a browser engine; it lives while its window is open. */
    static QString quickPreviewProgram(const QString &appDir);
    /** The running helper, or null. */
    QProcess *quickPreviewProcess() const { return m_helper; }

    ~Preview() override;

    /** The document's encoding, in which the preview file is written so that the page's
     *  own declaration stays true; unset, the suite's default encoding. */
    void setEncodingSource(std::function<Encoding()> encoding) { m_encoding = std::move(encoding); }

private:
    void startQuickPreview();
    void readQuickPreview();
    bool writePreviewFile(QString *error);

    Dialogs &m_dialogs;
    QWidget *m_window;
    TextField *m_field;
    const Preferences &m_preferences;
    QString m_appDir;
    std::function<QString()> m_documentPath;
    std::function<Encoding()> m_encoding;
    QPointer<QProcess> m_helper;
    QString m_previewPath;
};
