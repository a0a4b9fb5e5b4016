#pragma once

#include <QString>

#include <functional>

class QApplication;

/** What every program of the suite sets up once its application exists. */
namespace programstart {

/** Makes the allocator keep blocks of up to 32 MB in its heap when they are freed, rather
 *  than handing them back to the system and taking fresh pages for the next one: every
 *  whole-text command of a large page (Replace All, a conversion, undo, a save) frees and
 *  takes blocks the size of the text, and each fresh page costs a fault. Up to 64 MB that
 *  is free at the heap's top stays as well. Called first in main. */
void keepLargeBlocks();

/** Names the application (applicationName, as the settings store and message boxes see it)
 *  and its menu entry (desktopName, by which desktops find the entry and its icon), makes
 *  the program's icon every window's, loads the classic faces the windows were drawn for,
 *  installs the user's language and puts the stored dark or light look in force. */
void prepare(QApplication &app, const QString &applicationName, const QString &desktopName);

/** A companion program: its menu entry's name ("swatchly"), its application name
 *  ("Swatchly") and the line --help gives. */
struct Companion {
    QString desktopName;
    QString applicationName;
    QString description;
};

/** The whole start of a companion, which takes no arguments: a size limit is made an
 *  ordinary write error, --help and --version are answered (and anything else refused)
 *  before a display is needed, then the application is made and prepared and body runs;
 *  body shows the first window and returns what the event loop returns. */
int runCompanion(int argc, char *argv[], const Companion &companion,
                 const std::function<int(QApplication &)> &body);

} // namespace programstart
