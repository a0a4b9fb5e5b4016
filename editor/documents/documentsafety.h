#pragma once

#include "common/fileidentity.h"
#include "common/recoveryjournal.h"
#include "common/textfile.h"

#include <QObject>
#include <QString>

#include <functional>

class Dialogs;
class QFileSystemWatcher;
class QTimer;
class QWidget;
class TextField;

/**
 * Keeps the document's work from being lost: what the file on disk was when it was read
 * (asked about before a save would overwrite someone else's change, watched while the
 * window is active), the recovery journal of unsaved text, the restore offer for a journal
 * an ended editor left, and the message for a save that failed. Documents calls it at its
 * open, save and New steps; the editor forwards the change handling, the close prompt's No
 * and the window's activation. It borrows the dialogs, the window (parent of its
 * questions), the text field and the changed flag; reload opens the file again by path.
 */
class DocumentSafety : public QObject
{
    Q_OBJECT

public:
    DocumentSafety(Dialogs &dialogs, QWidget *window, TextField &field, const bool &textIsChanged,
                   std::function<void(const QString &path)> reload, QObject *parent,
                   const recovery::JournalStore &store = recovery::JournalStore());

    /** A file was read into the field (identity from the same read; invalid when the read
     *  failed): the loaded text needs no journal; one left for this path by an editor that
     *  ended is offered. */
    void opened(const QString &path, const FileIdentity &identity);
    /** Before writing path: false when the file changed on disk since it was read and the
     *  user chose not to overwrite it. A name other than the one read asks nothing. */
    bool mayWrite(const QString &path);
    /** The options for writing path: the identity read, so that a link that appeared since
     *  is never written through. */
    textfile::WriteOptions writeOptions(const QString &path) const;
    /** The write of path succeeded: its new identity, no journal. */
    void saved(const QString &path, const textfile::WriteResult &result);
    /** The write failed: its message, naming the file and the reason. The journal stays. */
    void failed(const textfile::WriteResult &result);
    /** New went on: an empty, unnamed document. */
    void madeNew();
    /** The text changed: only re-arms the journal's timer. */
    void textChanged();
    /** The close prompt was answered No: the unsaved text is let go, journal included. */
    void discardOnClose();
    /** The program ends without asking (the session ends): the journal is written now. */
    void keepOnClose();

    /** At start-up, for a document without a name: the newest journal of an unnamed
     *  document left by an editor that ended is offered. */
    void offerUnnamedJournal();
    /** Offers that journal of an unnamed document (one of store().findUnnamed()). */
    bool offerUnnamedJournalFile(const QString &journalFile)
    {
        return offerJournal(journalFile, QString());
    }
    const recovery::JournalStore &store() const { return m_store; }
    /** Whether the file changed on disk; if so and the document has no unsaved changes,
     *  offers to reload it (once per change, never while a modal dialog is up). */
    void checkDisk();

    /** Runs before a start-up question, so that the topmost splash does not cover it. */
    void setBeforeQuestion(std::function<void()> before) { m_beforeQuestion = std::move(before); }

    /** Puts a restored journal back: its text, encoding, line ends and modified state (the
     *  document's owner does it, see Documents::restoreJournal). Unset: the text alone. */
    void setRestore(std::function<void(const recovery::Journal &)> restore)
    {
        m_restore = std::move(restore);
    }
    /** Save As, offered when the document's file is no longer a regular file. */
    void setSaveAs(std::function<void()> saveAs) { m_saveAs = std::move(saveAs); }
    /** The document's encoding (Encoding::name()) and line ends ("crlf", "lf", "cr") now:
     *  every journal carries them, so a restore brings back what was chosen. */
    void setDocumentFormat(const QByteArray &encoding, const QByteArray &lineEnd);

    /** Whether the last journal could be written (true while none was tried). */
    bool isProtected() const { return m_protected; }
    /** Why the last journal could not be written; empty while protected. */
    QString unprotectedReason() const { return m_unprotectedReason; }
    /** What the window title (or the document's tab) adds while isProtected() is false. */
    static QString unprotectedMark() { return tr(" [not protected]"); }
    /** The status line text while a journal cannot be written. */
    static QString unprotectedStatus(const QString &reason);
    /** How often that text is shown again while it lasts. */
    static constexpr int kRepeatStatusMs = 60000;
    void setRepeatStatusMs(int ms);

    /** What a path is now when it is no longer a regular file: "a folder", "a FIFO (named
     *  pipe)", "gone", ...; empty for a regular file. */
    static QString whatPathIsNow(const QString &path);
    /** The message shown instead of a reload offer for such a path (Yes: Save As). */
    static QString notRegularFileQuestion(const QString &path, const QString &what);

signals:
    /** The journal could not be written (protected false, with the reason), or could be
     *  again (true): the window title or the document's tab marks it. */
    void protectionChanged(bool isProtected, const QString &reason);
    /** A text for the status line: a journal that cannot be written (at once, then every
     *  kRepeatStatusMs while it lasts), a damaged journal set aside. */
    void statusMessage(const QString &text);

public:
    recovery::DocumentJournal &journal() { return *m_journal; }
    FileIdentity identity() const { return m_identity; }

private:
    bool offerJournal(const QString &journalFile, const QString &documentPath);
    /** Reads a journal off this thread, with progress for a large one. */
    recovery::ReadResult readJournal(const QString &journalFile);
    void journalWritten(const QString &file, bool ok, const QString &error);
    void nothingUnsaved();
    void watch(const QString &path);
    /** Hands the bytes of the insertion just done to the journal. */
    void takeInsertion();

    Dialogs &m_dialogs;
    QWidget *m_window;
    TextField &m_field;
    const bool &m_textIsChanged;
    std::function<void(const QString &)> m_reload;
    std::function<void()> m_beforeQuestion;
    recovery::JournalStore m_store;
    recovery::DocumentJournal *m_journal;
    QFileSystemWatcher *m_watcher;
    QString m_path;          // the file the identity was taken of
    FileIdentity m_identity; // as read, or as the last save wrote it
    FileIdentity m_declined; // a change on disk whose reload was declined
    std::function<void(const recovery::Journal &)> m_restore;
    std::function<void()> m_saveAs;
    QByteArray m_encoding;
    QByteArray m_lineEnd;
    bool m_protected = true;
    QString m_unprotectedReason;
    QTimer *m_repeatStatus;
    QString m_declinedNotRegular; // what the path was when Save As was declined for it
    bool m_asking = false;
    bool m_replacing = false; // inside a whole-text write: its bytes come whole at its end
    qint64 m_insertPos = 0;   // an insertion under way: its bytes are read once it is done
    qint64 m_insertLength = 0;
};
