#pragma once

#include "shell/strings.h"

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
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(8.25);
    return f;
}
} // namespace searchcaptions
