#pragma once

#include "shell/strings.h"

/** The numbered texts the Find dialog takes its captions from. */
namespace searchcaptions {
constexpr int kFind = 168;       // "Find": window caption, and the Find button after "&"
constexpr int kFindWhat = 169;   // "Find What:"
constexpr int kClose = 140;      // "&Close"
constexpr int kFindNext = 30003; // "Find &Next"
} // namespace searchcaptions
