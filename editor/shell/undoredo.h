#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <optional>

class QAction;
class QTimer;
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

    /** Where the last recorded change stands: the offset and length of its last
     *  insertion (0 for a removal only); empty when previous is "". */
    std::optional<std::pair<qsizetype, qsizetype>> lastSpan() const;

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
 * The undo history of the "Many Undo Levels" switch: every change since the document was
 * opened or made new, as steps of edits (offset, removed text, inserted length), never as
 * copies of the text. Typing is grouped: a run of typed characters at one place is one
 * step; a separator typed after a word character, a pause, a caret jump, a deletion after
 * insertions (or the other way round) or any change that is not a keystroke starts a new
 * one. The steps' memory is bounded; the oldest steps go first. Plain class: the owner
 * feeds it the field's edit reports and applies the steps it hands out.
 */
class UndoHistory
{
public:
    using Edit = UndoRecords::Edit;
    /** Milliseconds from any fixed start; injectable so that tests can pause at will. */
    using Clock = std::function<qint64()>;

    static constexpr qsizetype kDefaultLimitBytes = qsizetype(64) * 1024 * 1024;
    /** Typing after a longer pause starts a new step. */
    static constexpr qint64 kPauseMs = 1000;

    explicit UndoHistory(qsizetype limitBytes = kDefaultLimitBytes, Clock clock = Clock());

    void setClock(Clock clock);

    /** A modification of the live text (the field's report), before its change is recorded.
     *  A removal followed by an insertion at the same offset is kept as one replacement. */
    void noteModification(qsizetype offset, const QByteArray &removedUtf8,
                          qsizetype insertedLength);
    /** Ends a change. fromKey: it came from a key in the field; typed: the text the key
     *  inserted (one character, or a line break) when the change is one insertion. While a
     *  step is applied (between takeUndo/takeRedo and finishApply) this does nothing. */
    void record(bool fromKey, const QString &typed = QString());
    /** The next change starts a new step (the caret moved, a mouse click). */
    void seal();
    /** Changes recorded between these two are one step (a menu command). Nested pairs
     *  count as one. */
    void beginGroup();
    void endGroup();
    /** Forgets every step (Open, New, the switch turned on). */
    void clear();

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    qsizetype undoSteps() const { return qsizetype(m_undo.size()); }
    qsizetype redoSteps() const { return qsizetype(m_redo.size()); }
    /** What the steps hold, by the count used for the bound. */
    qsizetype bytes() const { return m_bytes; }
    qsizetype limitBytes() const { return m_limit; }
    /** The edits reported since the last record (the change being recorded). */
    const QList<Edit> &pending() const { return m_pending; }

    /** Hands out the newest step (or the next redo step) to be undone: the owner applies
     *  the inverses of its edits, last to first, and then calls finishApply. The edits the
     *  field reports meanwhile become the opposite step. */
    QList<Edit> takeUndo();
    QList<Edit> takeRedo();
    /** Where the applied change stands: the offset and the length of the text it put back
     *  (0 when it only removed text). Empty when nothing was applied. */
    struct Span {
        qsizetype offset;
        qsizetype length;
    };
    std::optional<Span> finishApply();

    /** UTF-16 units of a UTF-8 text (what a removed text counts in the field). */
    static qsizetype unitsOf(const QByteArray &utf8);

private:
    enum class Kind { Typing, Deleting, Other };
    struct Step {
        QList<Edit> edits;
        Kind kind = Kind::Other;
        bool open = false;        // a typed change may still join it
        bool lastWasWord = false; // the last typed character was a letter, digit or '_'
        qint64 lastTime = 0;
        qsizetype bytes = 0;
    };
    enum class Applying { None, Undo, Redo };

    static qsizetype costOf(const Edit &edit);
    qint64 now() const;
    bool joinTyped(Step &step, const Edit &edit, const QString &typed, qint64 time);
    void push(Step step);
    void trim();

    qsizetype m_limit;
    Clock m_clock;
    QList<Edit> m_pending;
    std::deque<Step> m_undo; // oldest first
    std::deque<Step> m_redo; // the next redo last
    qsizetype m_bytes = 0;
    int m_groupDepth = 0;
    bool m_groupHasStep = false;
    Applying m_applying = Applying::None;
};

/**
 * One level of undo and redo over the whole text of txtMain, or with the "Many Undo
 * Levels" switch on, the steps of an UndoHistory. The main window owns the
 * field and the Edit menu's Undo and Redo items; this object only enables them and
 * reads and writes the field. Whoever creates it calls RecordUndo after every change
 * and connects the two items to UndoChange and RedoChange.
 */
class UndoRedo : public QObject
{
    Q_OBJECT

public:
    UndoRedo(TextField &field, QAction *undoItem, QAction *redoItem, QObject *parent);
    /** Leaves the field's event filters: a closed document's history goes before its field. */
    ~UndoRedo() override;

    /** The "Many Undo Levels" switch: Undo and Redo step through the history instead of the
     *  one level. Either way the records start afresh: nothing to undo or redo. */
    void setManyLevels(bool on);
    bool manyLevels() const { return m_manyLevels; }
    /** A document was opened or made new: with many levels the history starts empty. */
    void startNewDocument();
    /** While one of these lives (a menu command runs), its changes are one step. */
    struct Group {
        explicit Group(UndoRedo &undo) : m_undo(undo)
        {
            m_undo.m_history.beginGroup();
            m_undo.m_keyPending = false;
        }
        ~Group() { m_undo.m_history.endGroup(); }
        Group(const Group &) = delete;
        Group &operator=(const Group &) = delete;

    private:
        UndoRedo &m_undo;
    };
    /** How many changes were recorded so far (tells whether a command changed the text). */
    quint64 changeCount() const { return m_changes; }
    UndoHistory &history() { return m_history; }

    /** Called by the main window's change handling after every change of the text. */
    void RecordUndo();
    /** The handler of "Undo": puts back the text from before the last change. */
    void UndoChange();
    /** The handler of "Redo": puts back the text that the last Undo replaced. */
    void RedoChange();

    /** The records, for tests. */
    QString previousText() const;
    QString redoText() const { return QString::fromUtf8(m_redo); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TextField *field() const { return &m_field; }
    void onKeyDown(int key, int mask);
    void applyStep(const QList<UndoHistory::Edit> &edits);
    void placeCaret(qsizetype offset, qsizetype length);
    void updateItems();

    TextField &m_field;
    QAction *m_undoItem = nullptr;
    QAction *m_redoItem = nullptr;
    UndoRecords m_records;
    QByteArray m_redo; // as UTF-8, as the field holds it
    UndoHistory m_history;
    bool m_manyLevels = false;
    bool m_keyPending = false;    // a key went down and its change has not come yet
    QString m_keyText;            // the text of the last key pressed in the field
    QTimer *m_keyTimer = nullptr; // ends m_keyPending once the key's event is over
    quint64 m_changes = 0;
};
