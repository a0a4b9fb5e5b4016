#pragma once

#include <QString>

class QApplication;

/** What every program of the suite sets up once its application exists. */
namespace programstart {

/** Names the application (applicationName, as the settings store and message boxes see it)
 *  and its menu entry (desktopName, by which desktops find the entry and its icon), makes
 *  the program's icon every window's, loads the classic faces the windows were drawn for,
 *  and installs the user's language. */
void prepare(QApplication &app, const QString &applicationName, const QString &desktopName);

} // namespace programstart
