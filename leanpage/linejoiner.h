#pragma once

#include "common/encoding.h"
#include "common/textfile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QIODevice;

/** What Leanpage computes: the lines of a file joined into one, and whether the result
 *  holds a `pre` element whose line breaks would be lost. */
namespace leanpage {

/** The warning shown before a document with "<pre>" is written, and its title, in the
 *  interface's language. */
QString preWarning();
QString preWarningTitle();

/** The file dialog's three choices, the first one selected: HTML, CSS, all files. */
QStringList fileFilters();

/** "Changes made: " followed by the number of lines read. */
QString counterCaption(qint64 lines);

/** Joins lines, as bytes in the code page, one after another. */
class LineJoiner
{
public:
    /** Room for a file of this many bytes, so appending never reallocates. */
    void reserve(qint64 fileSize);
    /** Appends the line, then one space when spaceForBreak. */
    void addLine(const QByteArray &line, bool spaceForBreak);
    qint64 lines() const { return m_lines; }
    const QByteArray &joined() const { return m_joined; }
    /** Gives the joined bytes away and starts over. */
    QByteArray take();

private:
    QByteArray m_joined;
    qint64 m_lines = 0;
};

/**
 * Optimize's reading loop: reads a file line by line (CR LF or a lone CR ends a line) and
 * joins the lines. Between two lines it hands the caller a turn, at most every yield
 * interval of its clock, so a window can repaint without slowing a large file down; the
 * clock is read only every few hundred lines or 64 KiB.
 */
class JoinRun
{
public:
    enum class Status { Joined, Unreadable, ReadFailed, Cancelled };
    struct Result {
        Status status = Status::Unreadable;
        qint64 lines = 0;  // lines read, also when the run failed or was abandoned
        QByteArray joined; // only when Joined
        /** A file with a UTF-16 byte order mark is joined as UTF-8 and written back in
         *  its encoding; every other file is joined byte for byte, so UTF-8 and the 8-bit
         *  code pages keep every byte. */
        std::optional<Encoding> utf16;
    };
    /** Gets the number of lines read so far; false abandons the run. */
    using Yield = std::function<bool(qint64 lines)>;
    /** A monotonic clock in milliseconds. */
    using Clock = std::function<qint64()>;

    static constexpr qint64 kLinesPerClockCheck = 256;
    static constexpr qint64 kBytesPerClockCheck = 1 << 16;

    JoinRun();

    /** One space in place of each line break; may change during a turn, and applies from
     *  the next line on. */
    void setSpaceForBreak(bool on) { m_space = on; }
    /** Milliseconds of work between two turns; 0 gives a turn before every line. */
    void setYieldInterval(int ms) { m_yieldMs = ms; }
    /** The clock the interval is measured on (a steady clock unless set). */
    void setClock(Clock clock);

    /** Opens a regular file (textfile::openRegularFile) and joins its lines. */
    Result joinFile(const QString &path, const Yield &yield = {});
    /** Joins the lines of an open device; sizeHint reserves room. A read error of a file
     *  gives ReadFailed, never a part of the text. */
    Result join(QIODevice *device, qint64 sizeHint, const Yield &yield = {});

private:
    bool m_space = false;
    int m_yieldMs = 16;
    Clock m_clock;
};

/** Writes the joined text followed by CR LF over target, through the suite's one writer.
 *  A text joined from a UTF-16 file (Result::utf16) is written back in it. */
textfile::WriteResult writeJoined(const QString &target, QByteArray joined,
                                  std::optional<Encoding> utf16 = std::nullopt);

/** The offset of the first "<pre>" in any letter case, or -1. Letter case is folded for
 *  ASCII only: in every code page of the suite no other byte folds to p, r or e. */
qsizetype findPre(const QByteArray &text);

/** True when the first "<pre>" found in any letter case is written exactly "<pre>":
 *  only that gives the warning. */
bool needsPreWarning(const QString &match);

/** Whether the joined text gives the warning: its first "<pre>" in any letter case is
 *  written exactly so. */
bool joinedNeedsPreWarning(const QByteArray &joined);

} // namespace leanpage
