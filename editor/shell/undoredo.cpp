#include "undoredo.h"

#include "common/steadyclock.h"
#include "common/textfield.h"
#include "common/utf8text.h"

#include <QAction>
#include <QKeyEvent>
#include <QTimer>

namespace {

bool isWordChar(const QString &typed)
{
    if (typed.isEmpty())
        return false;
    const char32_t c = typed.at(0).isHighSurrogate() && typed.size() > 1
                         ? QChar::surrogateToUcs4(typed.at(0), typed.at(1))
                         : char32_t(typed.at(0).unicode());
    return c == U'_' || QChar::isLetterOrNumber(c) || QChar::isMark(c);
}

// What an edit costs beside its removed text: the record itself and the list's slot.
constexpr qsizetype kEditOverhead = 64;
// More edits than this are put back as one whole-text write: one change, not hundreds.
constexpr qsizetype kEditsAppliedOneByOne = 32;

} // namespace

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
        text.replace(at, qMin(it->insertedLength, text.size() - at), utf8text::decode(it->removed));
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

std::optional<std::pair<qsizetype, qsizetype>> UndoRecords::lastSpan() const
{
    if (m_previousEmpty || m_last.isEmpty())
        return std::nullopt;
    const Edit &e = m_last.constLast();
    return std::make_pair(e.offset, e.insertedLength);
}

// --- UndoHistory ---------------------------------------------------------------------

UndoHistory::UndoHistory(qsizetype limitBytes, Clock clock)
    : m_limit(qMax<qsizetype>(0, limitBytes))
{
    setClock(std::move(clock));
}

void UndoHistory::setClock(Clock clock)
{
    if (clock) {
        m_clock = std::move(clock);
        return;
    }
    m_clock = steadyClockMs();
}

qint64 UndoHistory::now() const
{
    return m_clock();
}

qsizetype UndoHistory::unitsOf(const QByteArray &utf8)
{
    qsizetype units = 0;
    for (const char ch : utf8) {
        const auto b = static_cast<unsigned char>(ch);
        if ((b & 0xC0) != 0x80)
            ++units; // a character's first byte
        if (b >= 0xF0)
            ++units; // four bytes: a surrogate pair
    }
    return units;
}

qsizetype UndoHistory::costOf(const Edit &edit)
{
    return edit.removed.size() + kEditOverhead;
}

void UndoHistory::noteModification(qsizetype offset, const QByteArray &removedUtf8,
                                   qsizetype insertedLength)
{
    if (removedUtf8.isEmpty() && insertedLength == 0)
        return;
    if (!m_pending.isEmpty()) {
        Edit &last = m_pending.last();
        if (last.insertedLength == 0 && removedUtf8.isEmpty() && last.offset == offset) {
            last.insertedLength = insertedLength; // a removal, then an insertion in its place
            return;
        }
    }
    m_pending.append({offset, removedUtf8, insertedLength});
}

bool UndoHistory::joinTyped(Step &step, const Edit &edit, const QString &typed, qint64 time)
{
    if (!step.open || step.edits.isEmpty() || time - step.lastTime > kPauseMs)
        return false;
    Edit &last = step.edits.last();
    if (step.kind == Kind::Typing) {
        // Only a plain insertion right after the run, and no separator after a word.
        if (!edit.removed.isEmpty() || edit.offset != last.offset + last.insertedLength)
            return false;
        const bool word = isWordChar(typed);
        if (step.lastWasWord && !word)
            return false;
        last.insertedLength += edit.insertedLength;
        step.lastWasWord = word;
        return true;
    }
    if (step.kind == Kind::Deleting && edit.insertedLength == 0) {
        const qsizetype units = unitsOf(edit.removed);
        if (edit.offset + units == last.offset) { // Backspace
            last.removed.prepend(edit.removed);
            last.offset = edit.offset;
        } else if (edit.offset == last.offset) { // Delete
            last.removed.append(edit.removed);
        } else {
            return false;
        }
        step.bytes += edit.removed.size();
        m_bytes += edit.removed.size();
        return true;
    }
    return false;
}

void UndoHistory::record(bool fromKey, const QString &typed)
{
    if (m_applying != Applying::None)
        return;
    if (m_pending.isEmpty())
        return;
    QList<Edit> edits;
    edits.swap(m_pending);
    // Any new change drops what could be redone.
    for (const Step &s : m_redo)
        m_bytes -= s.bytes;
    m_redo.clear();

    const qint64 time = now();
    if (m_groupDepth > 0 && m_groupHasStep && !m_undo.empty()) {
        Step &step = m_undo.back();
        for (const Edit &e : edits) {
            step.edits.append(e);
            step.bytes += costOf(e);
            m_bytes += costOf(e);
        }
        trim();
        return;
    }

    Kind kind = Kind::Other;
    if (fromKey && m_groupDepth == 0 && edits.size() == 1) {
        const Edit &e = edits.constFirst();
        if (e.insertedLength > 0 && e.insertedLength <= 2 && !typed.isEmpty())
            kind = Kind::Typing;
        else if (e.insertedLength == 0)
            kind = Kind::Deleting;
    }
    if (kind != Kind::Other && !m_undo.empty() && m_undo.back().kind == kind
        && joinTyped(m_undo.back(), edits.constFirst(), typed, time)) {
        m_undo.back().lastTime = time;
        trim();
        return;
    }
    if (!m_undo.empty())
        m_undo.back().open = false;
    Step step;
    step.kind = kind;
    step.open = kind != Kind::Other;
    step.lastWasWord = kind == Kind::Typing && isWordChar(typed);
    step.lastTime = time;
    for (const Edit &e : edits)
        step.bytes += costOf(e);
    step.edits = std::move(edits);
    if (m_groupDepth > 0)
        m_groupHasStep = true;
    push(std::move(step));
}

void UndoHistory::push(Step step)
{
    m_bytes += step.bytes;
    m_undo.push_back(std::move(step));
    trim();
}

void UndoHistory::trim()
{
    // The oldest steps go first, then the redo steps farthest away; a single step larger
    // than the bound goes too.
    while (m_bytes > m_limit && !m_undo.empty()) {
        m_bytes -= m_undo.front().bytes;
        m_undo.pop_front();
        if (m_undo.empty())
            m_groupHasStep = false;
    }
    while (m_bytes > m_limit && !m_redo.empty()) {
        m_bytes -= m_redo.front().bytes;
        m_redo.pop_front();
    }
}

void UndoHistory::seal()
{
    if (!m_undo.empty())
        m_undo.back().open = false;
}

void UndoHistory::beginGroup()
{
    if (m_groupDepth++ == 0)
        m_groupHasStep = false;
}

void UndoHistory::endGroup()
{
    if (m_groupDepth == 0)
        return;
    if (--m_groupDepth == 0) {
        m_groupHasStep = false;
        seal();
    }
}

void UndoHistory::clear()
{
    m_undo.clear();
    m_redo.clear();
    m_pending.clear();
    m_bytes = 0;
    m_groupHasStep = false;
}

QList<UndoHistory::Edit> UndoHistory::takeUndo()
{
    if (m_undo.empty() || m_applying != Applying::None)
        return {};
    Step step = std::move(m_undo.back());
    m_undo.pop_back();
    m_bytes -= step.bytes;
    m_pending.clear();
    m_applying = Applying::Undo;
    return step.edits;
}

QList<UndoHistory::Edit> UndoHistory::takeRedo()
{
    if (m_redo.empty() || m_applying != Applying::None)
        return {};
    Step step = std::move(m_redo.back());
    m_redo.pop_back();
    m_bytes -= step.bytes;
    m_pending.clear();
    m_applying = Applying::Redo;
    return step.edits;
}

std::optional<UndoHistory::Span> UndoHistory::finishApply()
{
    const Applying was = m_applying;
    m_applying = Applying::None;
    if (was == Applying::None || m_pending.isEmpty()) {
        m_pending.clear();
        return std::nullopt;
    }
    Step step;
    for (const Edit &e : m_pending)
        step.bytes += costOf(e);
    step.edits.swap(m_pending);
    const Edit &last = step.edits.constLast();
    const Span span{last.offset, last.insertedLength};
    m_bytes += step.bytes;
    (was == Applying::Undo ? m_redo : m_undo).push_back(std::move(step));
    trim();
    return span;
}

// --- UndoRedo --------------------------------------------------------------------------

UndoRedo::UndoRedo(TextField &field, QAction *undoItem, QAction *redoItem, QObject *parent)
    : QObject(parent), m_field(field), m_undoItem(undoItem), m_redoItem(redoItem)
{
    // Only the inserted length is kept, so the report that does not build the text serves.
    connect(&field, &TextField::edited, this,
            [this](qsizetype offset, const QByteArray &removed, qsizetype insertedLength) {
                if (m_manyLevels)
                    m_history.noteModification(offset, removed, insertedLength);
                else
                    m_records.noteModification(offset, removed, insertedLength);
            });
    connect(&field, &TextField::keyDown, this, &UndoRedo::onKeyDown);
    field.installEventFilter(this);
    m_keyTimer = new QTimer(this);
    m_keyTimer->setSingleShot(true);
    m_keyTimer->setInterval(0);
    connect(m_keyTimer, &QTimer::timeout, this, [this] { m_keyPending = false; });
    connect(&field, &TextField::mouseUp, this, [this] { m_history.seal(); });
}

void UndoRedo::setManyLevels(bool on)
{
    m_manyLevels = on;
    m_history.clear();
    m_records = UndoRecords();
    m_redo.clear();
    m_keyPending = false;
    m_undoItem->setEnabled(false);
    m_redoItem->setEnabled(false);
}

void UndoRedo::startNewDocument()
{
    if (!m_manyLevels)
        return;
    m_history.clear();
    updateItems();
}

void UndoRedo::onKeyDown(int key, int mask)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        m_history.seal(); // the caret jumps: the next keystroke starts a step of its own
        return;
    default:
        break;
    }
    if (mask & TextField::CtrlBit)
        return;
    // The key's change follows within this key event; a key that changes nothing must not
    // make a later change look typed.
    m_keyPending = true;
    m_keyTimer->start();
}

bool UndoRedo::eventFilter(QObject *watched, QEvent *event)
{
    // Seen before the field handles the key; keyDown follows with the key's code.
    if (event->type() == QEvent::KeyPress)
        m_keyText = static_cast<QKeyEvent *>(event)->text();
    return QObject::eventFilter(watched, event);
}

UndoRedo::~UndoRedo()
{
    m_field.removeEventFilter(this);
}

void UndoRedo::updateItems()
{
    if (!m_manyLevels)
        return;
    m_undoItem->setEnabled(m_history.canUndo());
    m_redoItem->setEnabled(m_history.canRedo());
}

void UndoRedo::RecordUndo()
{
    ++m_changes;
    if (!m_manyLevels) {
        m_records.record();
        m_undoItem->setEnabled(true);
        return;
    }
    // The key's own text tells a word character from a separator; reading it back from
    // the field would move Scintilla's gap across a large text on every keystroke.
    const QString typed = m_keyPending ? m_keyText : QString();
    m_history.record(m_keyPending, typed);
    m_keyPending = false;
    updateItems();
}

void UndoRedo::applyStep(const QList<UndoHistory::Edit> &edits)
{
    TextField *txt = field();
    if (edits.size() > kEditsAppliedOneByOne) {
        // Many small edits (a random case over a long selection) go back as one write.
        QString text = txt->Text();
        for (auto it = edits.crbegin(); it != edits.crend(); ++it) {
            const qsizetype at = qBound<qsizetype>(0, it->offset, text.size());
            text.replace(at, qMin(it->insertedLength, text.size() - at),
                         utf8text::decode(it->removed));
        }
        txt->SetText(text);
        return;
    }
    for (auto it = edits.crbegin(); it != edits.crend(); ++it) {
        txt->SetSelStart(it->offset);
        txt->SetSelLength(it->insertedLength);
        txt->SetSelText(utf8text::decode(it->removed));
    }
}

void UndoRedo::placeCaret(qsizetype offset, qsizetype length)
{
    // At the place of the change, the text that came back selected.
    field()->SetSelStart(offset);
    field()->SetSelLength(length);
}

void UndoRedo::UndoChange()
{
    if (m_manyLevels) {
        if (!m_history.canUndo())
            return;
        applyStep(m_history.takeUndo());
        if (const auto span = m_history.finishApply())
            placeCaret(span->offset, span->length);
        updateItems();
        return;
    }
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
    const auto span = m_records.lastSpan();
    m_records.clearPrevious();
    if (span)
        placeCaret(span->first, span->second);
}

void UndoRedo::RedoChange()
{
    if (m_manyLevels) {
        if (!m_history.canRedo())
            return;
        applyStep(m_history.takeRedo());
        if (const auto span = m_history.finishApply())
            placeCaret(span->offset, span->length);
        updateItems();
        return;
    }
    if (!m_redoItem->isEnabled())
        return;
    const QByteArray text = m_redo;
    field()->SetTextUtf8(text); // RecordUndo keeps the text from before the redo
    m_redo.clear();
    m_undoItem->setEnabled(true);
    m_redoItem->setEnabled(false);
    if (const auto span = m_records.lastSpan())
        placeCaret(span->first, span->second);
}

QString UndoRedo::previousText() const
{
    return m_records.previous(field()->Text());
}
