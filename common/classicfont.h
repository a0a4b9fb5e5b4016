#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

/**
 * The classic dialog face, "MS Sans Serif", that the suite's windows were drawn with, and
 * its companion Tahoma. Both are drawn in scalable outline faces, so that the windows keep
 * their proportions at every screen scale: fonts-wine's Tahoma is loaded where it is
 * installed (its "MS Sans Serif" and "Fixedsys" hold bitmaps only and stay out). Where it
 * is missing, stand-ins take its place in the order given by StandIns.
 */
namespace classicfont {

/** Which faces stand in for the classic one where it is missing. */
enum class StandIns {
    /** None named: the font system's nearest sans face. */
    Nearest,
    /** Where Tahoma is missing too, narrow sans faces (Nimbus Sans, Liberation Sans,
     *  Arial), so that the main window's tightest captions ("<strike>" on its 49-pixel
     *  button) fit. */
    Narrow,
    /** The same as Narrow: Tahoma first, then the narrow ones. */
    TahomaFirst,
};

/** The classic face at a size in points, with a sans style hint: "Microsoft Sans Serif"
 *  (the classic face's outline twin) where installed, else Tahoma, else the stand-ins. */
QFont dialogFont(qreal points, StandIns standIns);

/** The font in bold. */
QFont bolded(const QFont &font);

/** Whether a family is drawn from outlines at every size (no bitmap-only face). */
bool isOutlineFace(const QString &family);

/** Where Debian's fonts-wine puts its metric-compatible faces. */
inline QString wineFontFolder()
{
    return QStringLiteral("/usr/share/wine/fonts");
}

/**
 * Makes the outline faces the windows are drawn with ("Tahoma" with its bold) available to
 * this program under those family names, from a folder holding metric-compatible copies
 * of them. A file is loaded once however often this runs; a missing or unreadable folder
 * or file, or one that holds only bitmaps, is no error: the stand-ins then keep their
 * places. Call after the application object exists and before the first window is made.
 * Returns every family loaded so far by this function.
 */
QStringList loadClassicFaces(const QString &folder = wineFontFolder());

/** Whether the outline faces the windows are drawn with are loaded. */
bool classicFacesLoaded();

} // namespace classicfont
