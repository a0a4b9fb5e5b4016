#pragma once

#include "common/textfield.h"

#include <QAction>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class DocumentSafety;
class Documents;
class UndoRedo;

/**
 * One open file of the editor: its text field, its changed flag (text_is_changed), its file
 * state and commands (name with its raw bytes, encoding and line ends, open and save:
 * Documents), its disk watch and recovery journal (DocumentSafety) and its undo history
 * (UndoRedo). Nothing else holds a document's state. The editor makes the parts and hands
 * them over; the document owns them all, its text field included.
 */
class Document : public QObject
{
    Q_OBJECT

public:
    /** Takes the field over: it goes with the document. */
    explicit Document(TextField *field, QObject *parent = nullptr);
    ~Document() override;

    TextField *field() const { return m_field; }
    Documents *files() const { return m_files; }
    DocumentSafety *safety() const { return m_safety; }
    UndoRedo *undo() const { return m_undo; }
    /** The parts, each made for this document's field and flag, as its children. */
    void setParts(Documents *files, DocumentSafety *safety, UndoRedo *undo);

    /** True when the text changed since the document was last loaded or saved. */
    bool text_is_changed = false;

    /** The document's file name (full path), empty for a document without one. */
    QString fileName() const;
    /** The file name with links resolved, kept until the name changes; empty when the
     *  file cannot be resolved. */
    QString canonicalPath() const;
    /** What a tab shows: the file's own name, or "Untitled" for a new document. */
    QString title() const;
    /** The full path and the encoding, for the tab's tooltip. */
    QString description() const;

    /** What its UndoRedo enables: the menu's Undo and Redo mirror the active document's. */
    QAction *undoState() { return &m_undoState; }
    QAction *redoState() { return &m_redoState; }

    /** Whether this is the active document (its field is the one shown). */
    bool isActive() const { return m_active; }
    void setActive(bool on) { m_active = on; }

    /** The text is what the file holds (just read or saved): remembered by a checksum, so
     *  that an Undo back to it clears the changed flag again. */
    void rememberStoredText();
    /** After an Undo or Redo: clears the flag when the text is again the stored one. */
    void compareWithStoredText();

    /** Tells the listeners that the name or the changed flag may have changed. */
    void noteState();

signals:
    /** The file name or the changed flag changed (the tab and the title follow). */
    void stateChanged(Document *document);

private:
    QPointer<TextField> m_field;
    Documents *m_files = nullptr;
    DocumentSafety *m_safety = nullptr;
    UndoRedo *m_undo = nullptr;
    QAction m_undoState;
    QAction m_redoState;
    bool m_active = false;
    QString m_lastName;
    mutable QString m_canonicalFor;
    mutable QString m_canonical;
    size_t m_storedHash = 0;
    qsizetype m_storedBytes = -1; // -1: nothing stored to compare with
    bool m_lastChanged = false;
};

/**
 * The open documents in the order of their tabs, and the active one. Every subsystem acts
 * on active(); activeChanged() tells them when it changes. There is always at least one
 * document once the editor has made its first.
 */
class DocumentList : public QObject
{
    Q_OBJECT

public:
    explicit DocumentList(QObject *parent = nullptr);

    Document *active() const { return m_active; }
    const QList<Document *> &all() const { return m_documents; }
    int count() const { return int(m_documents.size()); }
    int indexOf(const Document *document) const;
    Document *at(int index) const;
    /** The open document of that file (same file, however the path is spelt), or nullptr. */
    Document *findFile(const QString &path) const;

    /** Adds a document after the active one (first of all when it is the first); several
     *  added without a switch in between follow each other in the order added. */
    void add(Document *document);
    /** Takes a document out (it is not deleted); another becomes active if it was. */
    void remove(Document *document);
    void activate(Document *document);
    /** Moves a document to another place of the order (a dragged tab). */
    void move(int from, int to);
    /** Documents with unsaved changes, in tab order. */
    QList<Document *> unsaved() const;

signals:
    void activeChanged(Document *now, Document *before);
    void added(Document *document, int index);
    void removed(Document *document);

private:
    QList<Document *> m_documents;
    Document *m_active = nullptr;
    QPointer<Document> m_addedBehind; // the last one added since the active one was chosen
};
