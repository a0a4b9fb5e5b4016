#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class Dialogs;
class DocumentSafety;
struct FileIdentity;
class QWidget;
class TextField;

/** What opening a file by path found. */
enum class DocumentRead {
    Ok,
    Unreadable,   // missing, no access, a directory, FIFO, device, too large
    NotTextFile,  // holds the end-of-text byte 26
};

/** Reads a document file whole. On Ok, *utf8 holds it decoded from the system code page
 *  (one character per byte, line ends as they are), as UTF-8 for TextField::SetTextUtf8:
 *  a large page then never exists as a QString as well. identity, when given, takes what
 *  was read (invalid when the read failed). */
DocumentRead readDocumentFile(const QString &path, QByteArray *utf8,
                              FileIdentity *identity = nullptr);

/** A file holding byte 26 (Ctrl+Z) reads short as text and so is not a text file. */
bool isTextFileBytes(const QByteArray &bytes);

/** The message for a text the code page cannot write, naming the first such character
 *  (offset is where it stands in text). */
QString unencodableMessage(const QString &text, qsizetype offset, const QString &codePage);

/**
 * Creates, opens and saves the one document of the editor. The main window owns the text
 * field and the changed flag (its text_is_changed); this object reads and writes both and
 * keeps the document's file name. Its questions go through dialogs, over `window`.
 */
class Documents : public QObject
{
    Q_OBJECT

public:
    /** applyColors runs once a file chosen in the Open dialog or the recent list is in the
     *  field; hideSplash before the start-up message about the command-line file, so that
     *  the topmost splash window does not cover it. */
    Documents(Dialogs &dialogs, QWidget *window, TextField &field, bool &textIsChanged,
              std::function<void()> applyColors, std::function<void()> hideSplash,
              QObject *parent);

    /** The document's file name (full path), empty for a document without one. */
    QString fileName() const { return m_fileName; }
    void setFileName(const QString &path) { m_fileName = path; }
    /** The identity, journal and questions of the document (borrowed; may stay unset). */
    void setSafety(DocumentSafety *safety) { m_safety = safety; }

    void NewDocument();
    /** NewDocument that tells whether it went on: false when its save prompt was
     *  answered Cancel (the text then stays, its file name is already empty). */
    bool NewDocumentUnlessCancelled();
    void OpenDocument();
    /** True when the text was written. */
    bool SaveDocument();
    bool SaveDocumentAs();
    bool WriteDocument();
    /** Loads the file at path (start-up and the command line). */
    void OpenDocumentByPath(const QString &path);
    /** The command-line document: the whole argument text is one path. */
    void OpenCommandLineFile(const QString &commandLine);
    /** A file of the recent list: read first, so that one that is gone or unreadable
     *  leaves the document as it was, without a message; then New's save prompt. */
    void OpenRecentDocument(const QString &path);

    /** True when the last SaveDocument/SaveDocumentAs/WriteDocument tried to write and
     *  failed (as opposed to a save dialog left with Cancel). */
    bool lastWriteFailed() const { return m_lastWriteFailed; }

    static QString savePromptText();
    static QString savePromptTitle();
    static QString notTextFileMessage();

signals:
    /** A file was read into the field by Open or from the command line (not from the
     *  recent list, whose order stays): the recent list takes it. */
    void fileOpened(const QString &path);

private:
    /** The save prompt; false when answered Cancel. */
    bool askToSave();
    QString askSaveName();

    Dialogs &m_dialogs;
    QWidget *m_window;
    TextField &m_field;
    bool &m_textIsChanged;
    std::function<void()> m_applyColors;
    std::function<void()> m_hideSplash;
    QString m_fileName;
    bool m_lastWriteFailed = false;
    DocumentSafety *m_safety = nullptr;
};
