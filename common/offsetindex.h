#pragma once

#include <QtGlobal>

#include <limits>
#include <vector>

/** Where an OffsetIndex reads the UTF-8 bytes of its text. */
class Utf8Source
{
public:
    virtual qsizetype byteLength() const = 0;
    /** The bytes from..from+length, contiguous, valid until the text next changes. */
    virtual const unsigned char *bytes(qsizetype from, qsizetype length) const = 0;
    /** A byte position a read should not span, for a store whose reads across it cost a copy
     *  (Scintilla's gap buffer); byteLength() when there is none. */
    virtual qsizetype gapPosition() const { return byteLength(); }

protected:
    ~Utf8Source() = default;
};

/**
 * Maps byte positions in a UTF-8 text to UTF-16 offsets (as QString counts them) and back,
 * fast on large texts: known (position, offset) pairs, the marks, about 4 KiB apart bound
 * every walk. They move with each edit, and a stretch without them is filled in the first
 * time a walk crosses it.
 *
 * Characters: every byte that is not a continuation byte (10xxxxxx) starts one, of two
 * units when the byte is 0xF0 or above (a surrogate pair), else of one; continuation bytes
 * belong to the character before them and count nothing. On valid UTF-8 that is exactly
 * QString's count; invalid UTF-8 maps consistently by the same rule. Both mappings clamp
 * to the text; a position inside a character or an offset inside a surrogate pair rounds
 * down to the character's start.
 *
 * The index is told of every edit before it is made, as Scintilla announces them. An
 * insertion's bytes are read once they are in (at the next query); a removal's while they
 * still are. A text whose length shows a change the index missed is counted anew.
 * Queries fill in marks, so they are not const.
 */
class OffsetIndex
{
public:
    /** A byte position with its UTF-16 offset. */
    struct Mark {
        qsizetype pos;
        qsizetype off;
    };

    /** The source must outlive the index. */
    explicit OffsetIndex(const Utf8Source *source) : m_source(source) {}

    /** The whole text's length in UTF-16 units. */
    qsizetype units();
    qsizetype offsetFromPosition(qsizetype pos);
    qsizetype positionFromOffset(qsizetype offset);

    /** length bytes are about to go in at pos. */
    void beforeInsert(qsizetype pos, qsizetype length);
    /** The bytes pos..pos+length, still in the source, are about to go. */
    void beforeRemove(qsizetype pos, qsizetype length);
    /** Forgets all marks: the next query counts the text anew. */
    void reset();

    /** The marks kept now (for tests and benchmarks). */
    qsizetype markCount() const { return qsizetype(m_marks.size()); }

    /** Marks are kept about this many bytes apart on a walk, and at most this many in all. */
    static constexpr qsizetype kMarkSpacing = 4096;
    static constexpr qsizetype kMaxMarks = 1 << 20;

private:
    static constexpr qsizetype kNoLimit = std::numeric_limits<qsizetype>::max();

    /** Applies an insertion announced earlier, now that it is in; counts the text anew if
     *  its length shows a change the marks missed. */
    void settle();
    /** UTF-16 units in a byte range, read in pieces that do not span the gap; high (if
     *  given) becomes nonzero when a byte in it is not ASCII. */
    qsizetype unitsBetween(qsizetype from, qsizetype to, unsigned *high) const;
    /** The nearest mark at or before a byte position or an offset (the other one kNoLimit);
     *  the start of the text when there is none. */
    Mark startFor(qsizetype pos, qsizetype off) const;
    Mark walkToPosition(Mark from, qsizetype toPos);
    Mark walkToOffset(Mark from, qsizetype toOff);
    /** Puts the marks met on a walk from `from` to `to` in place of those between. */
    void keepMarks(qsizetype from, qsizetype to, const std::vector<Mark> &fresh);
    /** The mark at index i as it is now. */
    Mark markAt(qsizetype i) const
    {
        const Mark &m = m_marks[size_t(i)];
        return i < m_moveFrom ? m : Mark{m.pos + m_moveBy.pos, m.off + m_moveBy.off};
    }
    /** The index of the first mark at or after pos. */
    qsizetype firstMarkFrom(qsizetype pos) const;
    /** Moves the marks from index i on by `by`: at once those between i and the move still
     *  pending, the rest with it. */
    void moveMarks(qsizetype i, Mark by);
    /** Carries out the pending move. */
    void applyMove();
    void clearMarks();

    const Utf8Source *m_source;
    // Sorted by position; each sits on a character's first byte and holds the units before
    // it. Valid for the text while m_length matches its byte length (a guard for missed
    // edits), once an insertion still to be applied (m_pendingPos/Length) is.
    std::vector<Mark> m_marks;
    // The marks from m_moveFrom on lie m_moveBy from where they are stored: a run of edits at
    // one place (typing) moves the many marks after it without touching each.
    qsizetype m_moveFrom = 0;
    Mark m_moveBy{0, 0};
    qsizetype m_length = 0;
    qsizetype m_units = 0; // -1: not counted yet
    bool m_ascii = true;   // known to be ASCII only: offsets are positions
    qsizetype m_pendingPos = 0;
    qsizetype m_pendingLength = 0;
};
