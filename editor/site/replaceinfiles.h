#pragma once

#include "findinfiles.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TextField;

/**
 * Replace in Files: a plan made from the hits of a search, shown and ticked before anything
 * is written, and its application. A closed file is written with the same safe write and
 * encoding as Save, its line ends and final break left as they were; a file open in a tab
 * is changed through its text field instead (one whole-text write: one change to undo).
 */
namespace replaceinfiles {

struct PlannedHit {
    findinfiles::Hit hit;
    QString replacement; // what the match becomes
    bool ticked = true;
};

struct PlannedFile {
    findinfiles::FileHits file; // as searched
    QList<PlannedHit> hits;
    bool ticked = true; // false leaves the whole file alone
    qsizetype tickedHits() const;
};

struct Plan {
    QString what;
    QString with;
    advancedsearch::Options options;
    QList<PlannedFile> files;
    qsizetype tickedHits() const;
    int tickedFiles() const;
};

/** The plan for the search results: each hit with its replacement (regular expressions
 *  expand \1.. from the text of the file as searched). Files that can no longer be read
 *  as searched get no hits. */
Plan makePlan(const QList<findinfiles::FileHits> &results, const QString &what, const QString &with,
              const advancedsearch::Options &options);

/** The text with the ticked hits replaced (hits in order, as planned). */
QString applyToText(const QString &text, const PlannedFile &file);

struct Summary {
    int filesWritten = 0;
    int tabsChanged = 0;
    qsizetype replaced = 0;
    QStringList leftAlone; // "path: reason" for each file not changed
    QString text() const;
};

/** Returns the text field of a file open in a tab, or nullptr. */
using OpenField = std::function<TextField *(const QString &path)>;

/** Writes the plan's ticked hits. A file changed on disk since it was searched (or whose
 *  tab no longer holds the text searched) is left alone and named in the summary. */
Summary apply(const Plan &plan, const OpenField &openField = {});

} // namespace replaceinfiles
