#pragma once

#include "common/classicfont.h"
#include "resources/strings.h"

#include <QFont>

/** The numbered texts the Find dialog takes its captions from, and the windows' face. */
namespace searchcaptions {
constexpr int kFind = 168;       // "Find": window caption, and the Find button after "&"
constexpr int kFindWhat = 169;   // "Find What:"
constexpr int kClose = 140;      // "&Close"
constexpr int kFindNext = 30003; // "Find &Next"

/** The face of the search windows: the classic 8.25 pt dialog face, or the nearest sans. */
inline QFont dialogFont()
{
    return classicfont::dialogFont(8.25, classicfont::StandIns::Nearest);
}
} // namespace searchcaptions
