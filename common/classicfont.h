#pragma once

#include <QFont>

/**
 * The classic dialog face, "MS Sans Serif", that the editor's windows were drawn with.
 * Where it is missing, stand-ins take its place in the order given by StandIns.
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

} // namespace classicfont
