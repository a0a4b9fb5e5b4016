#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

/**
 * The classic dialog face, "MS Sans Serif", that the suite's windows were drawn with, and
 * its companions Tahoma and Fixedsys: metric-compatible copies are loaded from fonts-wine
 * where it is installed. Where the classic face is missing, stand-ins take its place in
 * the order given by StandIns.
 */
namespace classicfont {

/** Which faces stand in for the classic one where it is missing. */
enum class StandIns {
    /** None named: the font system's nearest sans face. */
    Nearest,
    /** Narrow sans faces (Nimbus Sans, Liberation Sans, Arial), so that the main window's
     *  tightest captions ("<strike>" on its 49-pixel button) fit. */
    Narrow,
    /** Tahoma first, then the narrow ones: the dialogs' captions stay in their boxes. */
    TahomaFirst,
};

/** The classic face at a size in points, with a sans style hint. */
QFont dialogFont(qreal points, StandIns standIns);

/** The font in bold; a bold classic face is drawn in bold Tahoma where the two are loaded
 *  (the loaded classic face has no bold). */
QFont bolded(const QFont &font);

/** Where Debian's fonts-wine puts its metric-compatible faces. */
inline QString wineFontFolder()
{
    return QStringLiteral("/usr/share/wine/fonts");
}

/**
 * Makes the faces the windows were drawn for ("MS Sans Serif", "Tahoma" with its bold,
 * "Fixedsys") available to this program under those family names, from a folder holding
 * metric-compatible copies of them. A file is loaded once however often this runs; a
 * missing or unreadable folder or file is no error, the stand-ins then keep their places.
 * Call after the application object exists and before the first window is made.
 * Returns every family loaded so far by this function.
 */
QStringList loadClassicFaces(const QString &folder = wineFontFolder());

/** Whether each of the three faces the windows were drawn for is loaded. */
bool classicFacesLoaded();

} // namespace classicfont
