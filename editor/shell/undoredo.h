#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QObject>
#include <QString>

class QAction;
class TextField;

/**
 * The records of one level of undo, kept as the edits of the last change instead of a
 * copy of the text before it: "previous" is rebuilt from the live text only when asked
 * for, so recording a keystroke costs the same in a small and in a huge document.
 * The text after the last recorded change ("current") is the live text itself.
 */
class UndoRecords
{
public:
    /** One modification: at offset, `removed` (UTF-8) was replaced by insertedLength units.
     *  Kept as bytes, so recording a whole-text write copies the old text rather than
     *  decoding it; it is decoded only when "previous" is asked for. */
    struct Edit {
        qsizetype offset;
        QByteArray removed;
        qsizetype insertedLength;
    };

    /** A modification of the live text, reported before the change is recorded. */
    void noteModification(qsizetype offset, const QByteArray &removedUtf8,
                          qsizetype insertedLength);
    /** RecordUndo: previous := current, current := the live text. */
    void record();
    /** previous := "". */
    void clearPrevious();

    /** The text before the last recorded change, rebuilt from the live text. */
    QString previous(const QString &liveText) const;
    /** The same as UTF-8. After a whole-text write (the usual change before an Undo of a
     *  large text) it is the removed text itself, with no decoding at all. */
    QByteArray previousUtf8(QByteArrayView liveUtf8, qsizetype liveLength) const;

    /** For tests: edits kept for the last change and not yet recorded. */
    qsizetype keptEdits() const { return m_last.size(); }
    qsizetype pendingEdits() const { return m_pending.size(); }

private:
    static void undoEdits(QString &text, const QList<Edit> &edits);

    QList<Edit> m_pending;       // since the last record
    QList<Edit> m_last;          // previous -> current
    bool m_previousEmpty = true; // previous is "" (at start and after an undo)
};

/**
 * One level of undo and redo over the whole text of txtMain. The main window owns the
 * field and the Edit menu's Undo and Redo items; this object only enables them and
 * reads and writes the field. Whoever creates it calls RecordUndo after every change
 * and connects the two items to UndoChange and RedoChange.
 */
class UndoRedo : public QObject
{
    Q_OBJECT

public:
    UndoRedo(TextField &field, QAction *undoItem, QAction *redoItem, QObject *parent);

    /** Called by the main window's change handling after every change of the text. */
    void RecordUndo();
    /** The handler of "Undo": puts back the text from before the last change. */
    void UndoChange();
    /** The handler of "Redo": puts back the text that the last Undo replaced. */
    void RedoChange();

    /** The records, for tests. */
    QString previousText() const;
    QString redoText() const { return QString::fromUtf8(m_redo); }

private:
    TextField *field() const { return &m_field; }

    TextField &m_field;
    QAction *m_undoItem = nullptr;
    QAction *m_redoItem = nullptr;
    UndoRecords m_records;
    QByteArray m_redo; // as UTF-8, as the field holds it
};
