#include "undoredo.h"

#include "common/textfield.h"
#include "common/utf8text.h"

#include <QAction>

void UndoRecords::noteModification(qsizetype offset, const QByteArray &removed,
                                   qsizetype insertedLength)
{
    if (removed.isEmpty() && insertedLength == 0)
        return;
    m_pending.append({offset, removed, insertedLength});
}

void UndoRecords::record()
{
    m_last.swap(m_pending);
    m_pending.clear();
    m_previousEmpty = false;
}

void UndoRecords::clearPrevious()
{
    m_last.clear();
    m_previousEmpty = true;
}

void UndoRecords::undoEdits(QString &text, const QList<Edit> &edits)
{
    for (auto it = edits.crbegin(); it != edits.crend(); ++it) {
        const qsizetype at = qBound<qsizetype>(0, it->offset, text.size());
        text.replace(at, qMin(it->insertedLength, text.size() - at),
                     utf8text::decode(it->removed));
    }
}

QString UndoRecords::previous(const QString &liveText) const
{
    if (m_previousEmpty)
        return QString();
    QString text = liveText;
    undoEdits(text, m_pending); // back to current, should anything be unrecorded
    undoEdits(text, m_last);
    return text;
}

QByteArray UndoRecords::previousUtf8(QByteArrayView liveUtf8, qsizetype liveLength) const
{
    if (m_previousEmpty)
        return QByteArray();
    // A whole-text write: the old text removed from the start, then the live text inserted.
    const auto removesAll = [](const Edit &e) { return e.offset == 0 && e.insertedLength == 0; };
    const auto insertsAll = [liveLength](const Edit &e) {
        return e.offset == 0 && e.removed.isEmpty() && e.insertedLength == liveLength;
    };
    if (m_pending.isEmpty()) {
        if (m_last.size() == 2 && removesAll(m_last.at(0)) && insertsAll(m_last.at(1)))
            return m_last.at(0).removed;
        if (m_last.size() == 1 && insertsAll(m_last.at(0)))
            return QByteArray();
        if (m_last.size() == 1 && removesAll(m_last.at(0)) && liveLength == 0)
            return m_last.at(0).removed;
    }
    return previous(utf8text::decode(liveUtf8)).toUtf8();
}

UndoRedo::UndoRedo(TextField &field, QAction *undoItem, QAction *redoItem, QObject *parent)
    : QObject(parent), m_field(field), m_undoItem(undoItem), m_redoItem(redoItem)
{
    // Only the inserted length is kept, so the report that does not build the text serves.
    connect(&field, &TextField::edited, this,
            [this](qsizetype offset, const QByteArray &removed, qsizetype insertedLength) {
                m_records.noteModification(offset, removed, insertedLength);
            });
}

void UndoRedo::RecordUndo()
{
    m_records.record();
    m_undoItem->setEnabled(true);
}

void UndoRedo::UndoChange()
{
    // Only offered while enabled; a call from elsewhere must not empty the document.
    if (!m_undoItem->isEnabled())
        return;
    TextField *txt = field();
    // As UTF-8 throughout, so undoing a whole-text write of a large text decodes nothing.
    m_redo = txt->TextUtf8();
    const QByteArray before = m_records.previousUtf8(m_redo, txt->length());
    txt->SetTextUtf8(before); // a change: the change handling runs RecordUndo at once
    m_undoItem->setEnabled(false);
    m_redoItem->setEnabled(true);
    m_records.clearPrevious();
}

void UndoRedo::RedoChange()
{
    if (!m_redoItem->isEnabled())
        return;
    const QByteArray text = m_redo;
    field()->SetTextUtf8(text); // RecordUndo keeps the text from before the redo
    m_redo.clear();
    m_undoItem->setEnabled(true);
    m_redoItem->setEnabled(false);
}

QString UndoRedo::previousText() const
{
    return m_records.previous(field()->Text());
}
