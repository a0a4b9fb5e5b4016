#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

class Dialogs;
class Documents;
class QWidget;
class TextField;

/** The File Info report, apart from the window that shows it. */
namespace fileinfo {

/** Attribute bits as the report numbers them. */
enum Attribute { ReadOnly = 1, Hidden = 2, System = 4, Archive = 32 };

/**
 * The attribute bits of a file on Linux:
 * - ReadOnly: the owner has no write permission (u-w). A property of the file, not of
 *   who looks at it, so root sees it too.
 * - Hidden: the file name starts with a dot.
 * - System, Archive: Linux files carry neither, so these bits are never set.
 * Returns -1 when the file cannot be examined.
 */
int fileAttributes(const QString &path);

/** The attribute line's text for an attribute number; a number outside the table
 *  (for example read-only, hidden and system together) gives the empty text. */
QString FileAttributesText(int attributes);

/** Pieces of the text cut at every CR LF; an empty text has none. */
qsizetype paragraphCount(const QString &text);
/** Blanks (character 32) plus paragraphs; an empty text has no words. */
qsizetype wordCount(const QString &text);

/** The five report lines, each ending in CR LF. */
QString report(const QDateTime &lastChanged, qint64 size, const QString &attributes,
               const QString &text);

QString errorMessage();

} // namespace fileinfo

/** The File Info report on the document's file, with the counts of the text field (the
 *  main window's, which owns it), shown through dialogs over `window`. */
class FileInfo : public QObject
{
    Q_OBJECT

public:
    FileInfo(Dialogs &dialogs, QWidget *window, TextField &field, const Documents &documents,
             QObject *parent);
    /** The document described from now on (the active one). */
    void setDocument(TextField &field, const Documents &documents)
    {
        m_field = &field;
        m_documents = &documents;
    }
    /** "File Info": the report on the document's file name; its last line names the
     *  document's encoding and line ends ("Encoding: UTF-8, line ends: LF"). */
    void ShowFileInfo();
    /** The report on the file at path with the counts of the text field; nothing for an
     *  empty path. */
    void ShowFileInfo(const QString &path);

private:
    Dialogs &m_dialogs;
    QWidget *m_window;
    TextField *m_field;
    const Documents *m_documents;
};
