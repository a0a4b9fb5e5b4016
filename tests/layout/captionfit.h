#pragma once

// Whether the captions of a window fit the boxes its layout gives them, measured with the
// fonts the controls really have: labels, check boxes, option buttons, command buttons and
// frame titles. A caption that needs more room than its box is cut off on the screen.
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace captionfit {

/** Pixels a caption may need beyond its box before it counts as cut off: none. The
 *  layouts were drawn for the faces measured here, and hinting at these pixel sizes never
 *  widened a caption past its box. */
constexpr int kTolerance = 0;

/** One line per captioned control of the window that does not
 *  fit: its name, its caption, the room it needs against the room it has. Hidden controls
 *  count as well; controls whose caption is empty at the moment do not, nor the controls
 *  named in passedOver. */
QStringList misfits(QWidget *window, const QStringList &passedOver = {});

/** How many captioned controls misfits() measured in the window. */
int measuredCount(QWidget *window);

/** Pixels and share an ink width drawn at a device pixel ratio may differ from the ratio
 *  times its width at ratio 1: 10 %, and 2 device pixels for short captions, where the
 *  edges of the letters weigh most. */
constexpr double kScaleTolerance = 0.10;
constexpr int kScaleSlack = 2;

/** Device pixel ratios every caption is drawn at besides 1, whatever the screen's. */
QList<qreal> checkedRatios();

/** One line per captioned control of the window whose caption, drawn in the control's font
 *  at one of the ratios (checkedRatios() and the window's own ratio), is not as wide in
 *  device pixels, and its letters not as large, as the ratio times the same at ratio 1,
 *  within the tolerances above: a bitmap face keeps its letters small on a scaled screen. */
QStringList unscaledCaptions(QWidget *window, const QStringList &passedOver = {});

/** The families the three designed faces resolve to here, for a skip or failure message. */
QString resolvedFaces();

} // namespace captionfit
