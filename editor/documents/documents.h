#pragma once

#include <QObject>
#include <QString>

class Editor;

/** Creates, opens and saves the one document of the editor. */
class Documents : public QObject
{
    Q_OBJECT

public:
    explicit Documents(Editor &editor);

    /** The document's file name (full path), empty for a document without one. */
    QString fileName() const { return m_fileName; }
    void setFileName(const QString &path) { m_fileName = path; }

    void NewDocument();
    void OpenDocument();
    /** True when the text was written. */
    bool SaveDocument();
    bool SaveDocumentAs();
    bool WriteDocument();
    /** Loads the file at path (start-up and the command line). */
    void OpenDocumentByPath(const QString &path);
    /** The command-line document: the whole argument text is one path. */
    void OpenCommandLineFile(const QString &commandLine);

private:
    Editor &m_editor;
    QString m_fileName;
};
