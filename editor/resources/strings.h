#pragma once

#include <QString>

/**
 * The editor's numbered texts: captions and labels that windows load by number
 * (102 page template, 103 preferences tip, 104..113 preferences, 114..122 image tool,
 * 123..134 font tool and its prompt, 135..140 meta tool, 141 quick preview,
 * 142..167 table tool, 168..169 find, 30001 release date, 30003 "Find &Next",
 * 30004 clear-list button). Captions keep their "&" access-key marks as stored.
 */

/** The text of entry id; an empty string for a number the table does not hold. */
QString LoadResString(int id);

/** True when the table holds entry id. */
bool hasResString(int id);
