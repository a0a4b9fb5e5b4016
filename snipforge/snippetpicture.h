#pragma once

#include <QIcon>
#include <QPixmap>

namespace snippets {
/** The picture behind the ":::" label: a 119 x 153 pixel card of coloured code lines. */
QPixmap cardPicture();
/** The window icon: a small version of the same card. */
QIcon windowIcon();
} // namespace snippets
