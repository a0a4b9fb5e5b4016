#include "offsetindex.h"

#include "utf8text.h"

#include <algorithm>
#include <cstring>
#include <utility>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

using utf8text::isContinuation;

// How many bytes of w have bit 7 set, when no other bit is set.
inline qsizetype countHighBits(quint64 w)
{
    return qsizetype(((w >> 7) * 0x0101010101010101ULL) >> 56);
}

// UTF-16 units in n bytes: one per byte that is no continuation byte, two for a 4-byte lead.
// With TrackHigh, `high` collects bit 7 of every byte, which tells an ASCII stretch apart;
// the walks, which count in short steps, go without.
template <bool TrackHigh>
inline qsizetype countUnits(const unsigned char *p, qsizetype n, unsigned &high)
{
    constexpr quint64 highBits = 0x8080808080808080ULL;
    qsizetype units = 0;
    qsizetype i = 0;
    quint64 any = 0;
#ifdef __SSE2__
    // Sixteen bytes at a time: as signed bytes, continuations are -128..-65 and 4-byte
    // leads -16..-1. Each compare gives -1 per byte found; the counts add up per byte lane
    // for up to 255 blocks before they are summed.
    const __m128i contLimit = _mm_set1_epi8(-64);
    const __m128i leadFloor = _mm_set1_epi8(-17);
    const __m128i zero = _mm_setzero_si128();
    __m128i anyHigh = zero;
    while (i + 16 <= n) {
        __m128i lost = zero;  // continuation bytes
        __m128i extra = zero; // 4-byte leads
        const qsizetype blocks = qMin<qsizetype>(255, (n - i) / 16);
        for (qsizetype b = 0; b < blocks; ++b, i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
            if (TrackHigh)
                anyHigh = _mm_or_si128(anyHigh, v);
            lost = _mm_sub_epi8(lost, _mm_cmplt_epi8(v, contLimit));
            extra = _mm_sub_epi8(extra, _mm_and_si128(_mm_cmpgt_epi8(v, leadFloor),
                                                      _mm_cmplt_epi8(v, zero)));
        }
        const __m128i lostSum = _mm_sad_epu8(lost, zero);
        const __m128i extraSum = _mm_sad_epu8(extra, zero);
        units += 16 * blocks - qsizetype(_mm_cvtsi128_si32(lostSum) + _mm_extract_epi16(lostSum, 4))
               + qsizetype(_mm_cvtsi128_si32(extraSum) + _mm_extract_epi16(extraSum, 4));
    }
    if (TrackHigh)
        high |= unsigned(_mm_movemask_epi8(anyHigh));
#endif
    // Eight bytes at a time: bit 7 of each byte marks, after the shifts, bytes 10xxxxxx
    // (continuations) and 1111xxxx (4-byte leads).
    for (; i + 8 <= n; i += 8) {
        quint64 w;
        std::memcpy(&w, p + i, 8);
        if (TrackHigh)
            any |= w;
        const quint64 continuation = w & ~(w << 1) & highBits;
        const quint64 fourByteLead = w & (w << 1) & (w << 2) & (w << 3) & highBits;
        units += 8 - countHighBits(continuation) + countHighBits(fourByteLead);
    }
    for (; i < n; ++i) {
        if (TrackHigh)
            any |= p[i];
        units += qsizetype(!isContinuation(p[i])) + qsizetype(p[i] >= 0xF0);
    }
    if (TrackHigh)
        high |= unsigned((any & highBits) != 0);
    return units;
}

inline qsizetype unitsIn(const unsigned char *p, qsizetype n)
{
    unsigned unused = 0;
    return countUnits<false>(p, n, unused);
}

// The end of the walk's next block from i: about kMarkSpacing on, moved back to a
// character's start, or on to the next one past a run of continuation bytes longer than a
// block; never past span, which is a character's start.
inline qsizetype blockEnd(const unsigned char *p, qsizetype i, qsizetype span)
{
    const qsizetype end = qMin(span, i + OffsetIndex::kMarkSpacing);
    if (end == span)
        return end;
    qsizetype b = end;
    while (b > i && isContinuation(p[b]))
        --b;
    if (b > i)
        return b;
    b = end;
    while (b < span && isContinuation(p[b]))
        ++b;
    return b;
}

} // namespace

qsizetype OffsetIndex::units()
{
    settle();
    if (m_units < 0) {
        unsigned high = 0;
        m_units = unitsBetween(0, m_length, &high);
        m_ascii = high == 0;
    }
    return m_units;
}

qsizetype OffsetIndex::offsetFromPosition(qsizetype pos)
{
    if (pos <= 0)
        return 0;
    const qsizetype total = units();
    if (pos >= m_length)
        return total;
    if (m_ascii)
        return pos;
    return walkToPosition(startFor(pos, kNoLimit), pos).off;
}

qsizetype OffsetIndex::positionFromOffset(qsizetype offset)
{
    if (offset <= 0)
        return 0;
    if (offset >= units())
        return m_length;
    if (m_ascii)
        return offset;
    return walkToOffset(startFor(kNoLimit, offset), offset).pos;
}

void OffsetIndex::beforeInsert(qsizetype pos, qsizetype length)
{
    settle();
    if (length <= 0)
        return;
    if (pos < 0 || pos > m_length) {
        m_length = -1; // not this text: counted anew at the next query
        return;
    }
    // The bytes are not in yet; the marks from pos on move once they are (settle).
    m_pendingPos = pos;
    m_pendingLength = length;
    m_length += length;
}

void OffsetIndex::beforeRemove(qsizetype pos, qsizetype length)
{
    settle();
    if (length <= 0)
        return;
    if (pos < 0 || length > m_length - pos) {
        m_length = -1;
        return;
    }
    if (length == m_length) {
        // All of it: what is left is empty, which is ASCII.
        clearMarks();
        m_length = 0;
        m_units = 0;
        m_ascii = true;
        return;
    }
    const qsizetype units = unitsBetween(pos, pos + length, nullptr);
    if (m_units >= 0)
        m_units -= units;
    // Marks on a removed byte go; those from the end of the range on keep their byte.
    const qsizetype first = firstMarkFrom(pos);
    const qsizetype last = firstMarkFrom(pos + length);
    if (last > first) {
        m_marks.erase(m_marks.begin() + first, m_marks.begin() + last);
        // The pending move keeps to the same marks.
        if (m_moveFrom >= last)
            m_moveFrom -= last - first;
        else if (m_moveFrom > first)
            m_moveFrom = first;
    }
    moveMarks(first, {-length, -units});
    m_length -= length;
}

void OffsetIndex::reset()
{
    m_pendingLength = 0;
    m_length = -1;
}

void OffsetIndex::settle()
{
    const qsizetype len = m_source->byteLength();
    if (m_pendingLength > 0) {
        const qsizetype pos = m_pendingPos;
        const qsizetype length = m_pendingLength;
        m_pendingLength = 0;
        if (m_length == len) {
            unsigned high = 0;
            const qsizetype units = unitsBetween(pos, pos + length, &high);
            // A mark on pos keeps its byte, which now follows the insertion.
            moveMarks(firstMarkFrom(pos), {length, units});
            if (m_units >= 0)
                m_units += units;
            if (high)
                m_ascii = false;
        }
    }
    if (m_length != len) {
        clearMarks();
        m_length = len;
        m_units = -1;
        m_ascii = false;
    }
}

qsizetype OffsetIndex::unitsBetween(qsizetype from, qsizetype to, unsigned *high) const
{
    // A range across the gap would make Scintilla move the gap (copy the text after it).
    const qsizetype gap = m_source->gapPosition();
    unsigned seen = 0;
    qsizetype units = 0;
    for (const auto &[a, b] :
         {std::pair{from, qMin(to, qMax(from, gap))}, std::pair{qMax(from, qMin(to, gap)), to}}) {
        if (b <= a)
            continue;
        if (const unsigned char *p = m_source->bytes(a, b - a))
            units += countUnits<true>(p, b - a, seen);
    }
    if (high)
        *high = seen;
    return units;
}

OffsetIndex::Mark OffsetIndex::startFor(qsizetype pos, qsizetype off) const
{
    // The first mark past the place, by halving.
    qsizetype lo = 0;
    qsizetype hi = qsizetype(m_marks.size());
    while (lo < hi) {
        const qsizetype mid = lo + (hi - lo) / 2;
        const Mark m = markAt(mid);
        if (pos != kNoLimit ? m.pos <= pos : m.off <= off)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo > 0 ? markAt(lo - 1) : Mark{0, 0};
}

qsizetype OffsetIndex::firstMarkFrom(qsizetype pos) const
{
    qsizetype lo = 0;
    qsizetype hi = qsizetype(m_marks.size());
    while (lo < hi) {
        const qsizetype mid = lo + (hi - lo) / 2;
        if (markAt(mid).pos < pos)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

void OffsetIndex::moveMarks(qsizetype i, Mark by)
{
    const qsizetype n = qsizetype(m_marks.size());
    if (i >= n || (by.pos == 0 && by.off == 0))
        return;
    if (m_moveBy.pos == 0 && m_moveBy.off == 0)
        m_moveFrom = i;
    // Those between i and the pending move's start take this move alone, or the pending
    // one alone, at once; from there on the two add up.
    for (qsizetype k = i; k < m_moveFrom; ++k) {
        m_marks[size_t(k)].pos += by.pos;
        m_marks[size_t(k)].off += by.off;
    }
    for (qsizetype k = m_moveFrom; k < i; ++k) {
        m_marks[size_t(k)].pos += m_moveBy.pos;
        m_marks[size_t(k)].off += m_moveBy.off;
    }
    m_moveFrom = qMax(m_moveFrom, i);
    m_moveBy.pos += by.pos;
    m_moveBy.off += by.off;
}

void OffsetIndex::applyMove()
{
    if (m_moveBy.pos != 0 || m_moveBy.off != 0) {
        for (size_t k = size_t(m_moveFrom); k < m_marks.size(); ++k) {
            m_marks[k].pos += m_moveBy.pos;
            m_marks[k].off += m_moveBy.off;
        }
    }
    m_moveFrom = qsizetype(m_marks.size());
    m_moveBy = {0, 0};
}

void OffsetIndex::clearMarks()
{
    m_marks.clear();
    m_moveFrom = 0;
    m_moveBy = {0, 0};
}

OffsetIndex::Mark OffsetIndex::walkToPosition(Mark from, qsizetype toPos)
{
    // from is a character's start at or before toPos, and toPos is inside the text.
    qsizetype span = toPos - from.pos;
    if (span <= 0)
        return from;
    // The byte at toPos too: it shows whether toPos is inside a character.
    const unsigned char *p = m_source->bytes(from.pos, span + 1);
    if (!p)
        return from;
    while (span > 0 && isContinuation(p[span]))
        --span;
    std::vector<Mark> fresh;
    qsizetype i = 0;
    qsizetype off = from.off;
    while (i < span) {
        const qsizetype end = blockEnd(p, i, span);
        off += unitsIn(p + i, end - i);
        i = end;
        if (i < span)
            fresh.push_back({from.pos + i, off});
    }
    keepMarks(from.pos, from.pos + span, fresh);
    return {from.pos + span, off};
}

OffsetIndex::Mark OffsetIndex::walkToOffset(Mark from, qsizetype toOff)
{
    // from is a character's start with an offset at or before toOff, which is inside the
    // text. On valid UTF-8 one window holds the target: no unit takes more than three bytes.
    std::vector<Mark> fresh;
    Mark at = from;
    qsizetype window = 0;
    while (at.off < toOff && at.pos < m_length) {
        const qsizetype rest = m_length - at.pos;
        window = qMin(rest, qMax(window * 2, (toOff - at.off) * 3 + 4));
        const unsigned char *p = m_source->bytes(at.pos, window);
        if (!p)
            break;
        // Up to the window's last character start (the end of the text is one).
        qsizetype span = window;
        if (window < rest) {
            span = window - 1;
            while (span > 0 && isContinuation(p[span]))
                --span;
            if (span == 0)
                continue; // one character longer than the window: a wider one
        }
        qsizetype i = 0;
        qsizetype off = at.off;
        bool found = false;
        while (i < span) {
            const qsizetype end = blockEnd(p, i, span);
            const qsizetype units = unitsIn(p + i, end - i);
            if (off + units > toOff) {
                // The target lies in this block: eight bytes at a time while it is not
                // reached (a step may end inside a character: its lead byte counted it
                // whole), then character by character.
                while (i + 8 <= end) {
                    const qsizetype units8 = unitsIn(p + i, 8);
                    if (off + units8 >= toOff)
                        break;
                    i += 8;
                    off += units8;
                }
                while (i < end && isContinuation(p[i]))
                    ++i;
                while (i < end) {
                    const qsizetype u = p[i] >= 0xF0 ? 2 : 1;
                    if (off + u > toOff)
                        break;
                    off += u;
                    ++i;
                    while (i < end && isContinuation(p[i]))
                        ++i;
                }
                found = true;
                break;
            }
            off += units;
            i = end;
            if (i < span)
                fresh.push_back({at.pos + i, off});
        }
        at = {at.pos + i, off};
        if (found)
            break;
    }
    keepMarks(from.pos, at.pos, fresh);
    return at;
}

void OffsetIndex::keepMarks(qsizetype from, qsizetype to, const std::vector<Mark> &fresh)
{
    if (fresh.empty() || qsizetype(m_marks.size()) + qsizetype(fresh.size()) > kMaxMarks)
        return;
    // The walked stretch's marks are replaced as one block, which keeps them sorted.
    applyMove();
    const qsizetype first = firstMarkFrom(from + 1);
    const qsizetype last = firstMarkFrom(to);
    m_marks.insert(m_marks.erase(m_marks.begin() + first, m_marks.begin() + last), fresh.begin(),
                   fresh.end());
    m_moveFrom = qsizetype(m_marks.size());
}
