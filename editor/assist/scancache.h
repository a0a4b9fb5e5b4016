#pragma once

#include "htmlscan.h"

#include <QByteArray>
#include <QList>

#include <functional>
#include <optional>

namespace htmlassist {

/** What the scan knows at a byte position: what the position lies in, the elements open
 *  there and, in a tag, that tag. Positions are the text's own (not a window's). */
struct ScanState {
    htmlscan::Context context = htmlscan::Context::Text;
    QByteArray rawElement;                 // in RawText: script or style
    QList<htmlscan::OpenElement> open;     // outermost first
    QList<QByteArray> names;               // the name of each open element
    std::optional<htmlscan::Tag> tag;      // in Tag or TagValue: the tag, up to the position
    std::optional<htmlscan::Tag> previous; // the last complete tag before the position
    bool operator==(const ScanState &o) const;
};

/** The state at pos of a scan of text that starts at origin in text, with nothing open. */
ScanState scanState(QByteArrayView text, qsizetype origin, qsizetype pos);

/**
 * The scan's state saved at checkpoints (after a tag, every few kilobytes, and after the
 * last tag before each position asked for) so that a key
 * scans only from the last checkpoint before it rather than a whole window. A change of
 * the text drops the checkpoints after its position; those at or before it stay, since the
 * state at a position depends only on the text before it. The scan starts at an origin at
 * most kLookBehind bytes before the first position asked for (as far back as the open
 * elements are looked for), and moves when a position is asked for that far past every
 * checkpoint; a position is then judged the same as by a fresh scan from the origin.
 */
class ScanCache
{
public:
    /** The text's bytes [from, to) (clamped to the text). */
    using Reader = std::function<QByteArray(qsizetype from, qsizetype to)>;
    static constexpr qsizetype kSpacing = 4 * 1024;
    /** The least distance of the checkpoint at the last tag before a position asked for. */
    static constexpr qsizetype kNearSpacing = 512;

    explicit ScanCache(qsizetype lookBehind) : m_lookBehind(lookBehind) {}

    /** The state at pos, from the checkpoint before it. */
    ScanState stateAt(qsizetype pos, const Reader &read);
    /** The text changed from byte position at on. */
    void edited(qsizetype at);
    void clear() { m_points.clear(); }

    /** Where the scan started (-1: nothing is kept) and where checkpoints are (tests). */
    qsizetype origin() const { return m_points.isEmpty() ? -1 : m_points.first().pos; }
    QList<qsizetype> checkpoints() const;

private:
    struct Checkpoint {
        qsizetype pos = 0;
        QByteArray rawElement;
        QList<htmlscan::OpenElement> open; // positions of the text
        QList<QByteArray> names;
        std::optional<htmlscan::Tag> previous; // the tag whose '>' it follows
    };
    qsizetype m_lookBehind;
    QList<Checkpoint> m_points; // by position; the first is the origin
};

} // namespace htmlassist
