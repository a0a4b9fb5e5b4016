/*
 * Shows the window normally unless the environment variable is exactly "minimized"; an unset or
 * differently cased value does not count.
 */
#include "windowstate.h"

#include <QWidget>

namespace windowstate {
bool minimisedWished()
{
    return qgetenv("TAGLOOM_WINDOW_STATE") == "minimized";
}

void showFirstWindow(QWidget *window)
{
    if (minimisedWished())
        window->showMinimized();
    else
        window->show();
}
} // namespace windowstate
