/*
 * Works out what a byte position in HTML text lies in, by scanning tags forward from a known
 * state. Both entry points go through scanFrom: scanState starts it empty at an origin, while
 * ScanCache::stateAt starts it from a saved checkpoint and keeps new checkpoints found on the way.
 * During a scan positions are relative to the window, but whatever is stored or returned is
 * relative to the whole text, so shifted and shiftedTag convert on the way in and out. After a
 * change of the text, edited must run before the next stateAt, or checkpoints past the change
 * would describe the old text.
 */
#include "scancache.h"

#include <algorithm>

using htmlscan::Context;
using htmlscan::OpenElement;
using htmlscan::Tag;

namespace htmlassist {
namespace {

QList<OpenElement> shifted(QList<OpenElement> open, qsizetype by)
{
    for (OpenElement &e : open) {
        e.start += by;
        e.startEnd += by;
        e.nameStart += by;
        // Not carried over to another stack: the names travel beside the elements, in the list
        // namesOf makes and seed takes.
        e.keptName = -1;
    }
    return open;
}

Tag shiftedTag(Tag tag, qsizetype by)
{
    tag.start += by;
    tag.end += by;
    tag.nameStart += by;
    return tag;
}

// Copies the names, in the order of open(), because the window just scanned no longer exists when
// a later scan seeds its stack with them.
QList<QByteArray> namesOf(const htmlscan::ElementStack &stack)
{
    QList<QByteArray> names;
    names.reserve(stack.open().size());
    for (const OpenElement &e : stack.open())
        names.append(stack.nameOf(e).toByteArray());
    return names;
}

/** Scans window (the text from base on, to the position asked for) from a state; each
 *  tag end at least kSpacing past the last saved point is offered to save. */
template <typename Save>
ScanState scanFrom(QByteArrayView window, qsizetype base, const QByteArray &rawElement,
                   const QList<OpenElement> &open, const QList<QByteArray> &names,
                   const std::optional<Tag> &previous, Save save)
{
    htmlscan::Scanner scanner(window, QByteArrayView(rawElement));
    htmlscan::ElementStack stack(window);
    // Elements opened before the window get negative positions: with base 5000, one that starts at
    // 4200 is seeded at -800. Their names can't be read from the window, so they are passed in.
    stack.seed(shifted(open, -base), names);
    ScanState state;
    state.previous = previous;
    Tag tag;
    while (scanner.next(tag)) {
        // An unfinished tag is only remembered: it opens or closes nothing, and no checkpoint is
        // offered for it.
        if (!tag.complete) {
            state.tag = tag;
            continue;
        }
        stack.apply(tag);
        state.previous = shiftedTag(tag, base);
        save(base + tag.end, scanner.rawElement(), stack, *state.previous);
    }
    state.context = scanner.endContext();
    if (state.context == Context::RawText)
        state.rawElement = scanner.rawElement().toByteArray();
    // The unfinished tag counts only if the scan also ended inside a tag; in other contexts it is
    // dropped.
    if (state.context != Context::Tag && state.context != Context::TagValue)
        state.tag.reset();
    if (state.tag)
        state.tag = shiftedTag(*state.tag, base);
    state.open = shifted(stack.open(), base);
    state.names = namesOf(stack);
    return state;
}
} // namespace

// Compares elements and tags field by field and leaves out keptName, which is bookkeeping and not
// part of the state.
bool ScanState::operator==(const ScanState &o) const
{
    auto sameOpen = [](const QList<OpenElement> &a, const QList<OpenElement> &b) {
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i)
            if (a[i].start != b[i].start || a[i].startEnd != b[i].startEnd
                || a[i].nameStart != b[i].nameStart || a[i].nameLength != b[i].nameLength
                || a[i].info != b[i].info)
                return false;
        return true;
    };
    auto sameTag = [](const std::optional<Tag> &a, const std::optional<Tag> &b) {
        // If either tag is absent, the two are equal only when both are.
        if (!a || !b)
            return !a && !b;
        return a->start == b->start && a->end == b->end && a->nameStart == b->nameStart
            && a->nameLength == b->nameLength && a->closing == b->closing;
    };
    return context == o.context && rawElement == o.rawElement && sameOpen(open, o.open)
        && names == o.names && sameTag(tag, o.tag) && sameTag(previous, o.previous);
}

ScanState scanState(QByteArrayView text, qsizetype origin, qsizetype pos)
{
    // The origin is clamped first, since it is the lower bound for pos; the slice length can then
    // not be negative. With 100 bytes, origin 120 and pos 50 both become 100 and the window is
    // empty.
    origin = qBound<qsizetype>(0, origin, text.size());
    pos = qBound<qsizetype>(origin, pos, text.size());
    return scanFrom(text.sliced(origin, pos - origin), origin, {}, {}, {}, std::nullopt,
                    [](qsizetype, QByteArrayView, const htmlscan::ElementStack &, const Tag &) {});
}

ScanState ScanCache::stateAt(qsizetype pos, const Reader &read)
{
    pos = qMax<qsizetype>(0, pos);
    // The last checkpoint at or before pos.
    auto after = std::upper_bound(m_points.begin(), m_points.end(), pos,
                                  [](qsizetype p, const Checkpoint &c) { return p < c.pos; });
    // With no checkpoint at or before pos, or the nearest more than m_lookBehind back, all
    // checkpoints are replaced by one empty origin. With a look-behind of 64000 and pos 100000 it
    // lies at 36000.
    if (after == m_points.begin() || pos - (after - 1)->pos > m_lookBehind) {
        m_points = {Checkpoint{qMax<qsizetype>(0, pos - m_lookBehind), {}, {}, {}, {}}};
        after = m_points.end();
    }
    const qsizetype index = (after - m_points.begin()) - 1;
    const Checkpoint from = m_points[index];
    const QByteArray window = read(from.pos, pos);
    // New checkpoints go right after the one scanned from (they lie before the next).
    QList<Checkpoint> saved;
    // Starts at the checkpoint scanned from, so a previous tag merely carried over from it, which
    // ends right there, is not saved a second time.
    qsizetype last = from.pos;
    // With no later checkpoint, pos + 1 stands in as the upper limit.
    const qsizetype nextPos = index + 1 < m_points.size() ? m_points[index + 1].pos : pos + 1;
    ScanState state = scanFrom(window, from.pos, from.rawElement, from.open, from.names,
                               from.previous,
                               [&](qsizetype at, QByteArrayView raw,
                                   const htmlscan::ElementStack &stack, const Tag &previous) {
                                   // Keeps kSpacing to both neighbours. With last at 0 and nextPos
                                   // 20001, a tag end at 3000 is skipped, one at 4100 is saved,
                                   // and one at 16000 is skipped because it is not below 15905.
                                   if (at - last < kSpacing || at >= nextPos - kSpacing)
                                       return;
                                   saved.append(Checkpoint{at, raw.toByteArray(),
                                                           shifted(stack.open(), from.pos),
                                                           namesOf(stack), previous});
                                   last = at;
                               });
    // The last tag before pos too, so that the next key near it scans only what follows:
    // no tag is complete after it, so the open elements there are those at pos.
    if (state.previous && state.previous->end - last >= kNearSpacing
        && state.previous->end < nextPos - kNearSpacing)
        saved.append(Checkpoint{state.previous->end,
                                state.context == Context::RawText ? state.rawElement : QByteArray(),
                                state.open, state.names, state.previous});
    // The saved points rise in position and lie between index and index + 1, so inserting them as
    // one block keeps m_points sorted, as both binary searches require.
    if (!saved.isEmpty()) {
        m_points.insert(index + 1, saved.size(), Checkpoint{});
        std::move(saved.begin(), saved.end(), m_points.begin() + index + 1);
    }
    return state;
}

void ScanCache::edited(qsizetype at)
{
    const auto first = std::upper_bound(m_points.begin(), m_points.end(), at,
                                        [](qsizetype p, const Checkpoint &c) { return p < c.pos; });
    // After a change at 5000, checkpoints at 4100 and 5000 stay and one at 9300 goes. A change
    // before the origin empties the list, and the next stateAt then picks a new origin.
    m_points.erase(first, m_points.end());
}

QList<qsizetype> ScanCache::checkpoints() const
{
    QList<qsizetype> out;
    for (const Checkpoint &c : m_points)
        out.append(c.pos);
    return out;
}

} // namespace htmlassist
