#pragma once

#include <QIcon>
#include <QString>

/** The programs' icons, compiled in as PNGs of the hicolor sizes (no SVG plugin needed). */
namespace appicon {

/** The icon of program name ("tagloom", "swatchly", ...); null when it is not compiled in. */
QIcon icon(const QString &name);
/** Makes it the icon of every window of the running program. */
void apply(const QString &name);

} // namespace appicon
