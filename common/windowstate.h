#pragma once

class QWidget;

namespace windowstate {
/** Shows a program's first window, minimised when the starter asked for it through
 *  TAGLOOM_WINDOW_STATE=minimized. */
void showFirstWindow(QWidget *window);
bool minimisedWished();
} // namespace windowstate
