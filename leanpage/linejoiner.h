#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

/** What Leanpage computes: the lines of a file joined into one, and whether the result
 *  holds a `pre` element whose line breaks would be lost. */
namespace leanpage {

/** The warning shown before a document with "<pre>" is written. */
extern const QString kPreWarning;
extern const QString kPreWarningTitle;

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

/** The offset of the first "<pre>" in any letter case, or -1. Letter case is folded for
 *  ASCII only: in every code page of the suite no other byte folds to p, r or e. */
qsizetype findPre(const QByteArray &text);

/** True when the first "<pre>" found in any letter case is written exactly "<pre>":
 *  only that gives the warning. */
bool needsPreWarning(const QString &match);

} // namespace leanpage
