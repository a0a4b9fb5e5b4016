#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

class QApplication;

/**
 * The suite's interface in the user's language. Every caption and message is written in
 * English through tr() or QCoreApplication::translate(); for a locale the suite has a
 * catalogue for (Russian), install() loads the program's own catalogue
 * (translations/<catalogue>_<lang>.qm beside the programs, or
 * <prefix>/share/tagloom/translations), the catalogue of the texts every program shares
 * (common_<lang>.qm, from common/) and Qt's (qtbase_<lang>.qm, for the buttons and texts
 * of Qt's dialogs) as ordinary translators. It must run before any window is built:
 * windows take their texts when they are made. For any other locale nothing is loaded.
 */
namespace translation {

/** The catalogue a program reads: its own name, except the editor's helpers
 *  ("tagloom-quickpreview"), which share the editor's ("tagloom"). */
QString catalogueName(const QString &program);
/** The catalogue of the texts in common/, loaded beside every program's own. */
inline constexpr const char *kCommonCatalogue = "common";

/** Loads the catalogues for QLocale::system(); a no-op for a locale the suite has no
 *  catalogue for. program: the program's name, e.g. "tagloom" or "swatchly". */
void install(QApplication &app, const QString &program);
/** The same for a given locale and catalogue folder (tests); false when nothing was
 *  loaded. An empty folder: the suite's usual place (datadir "translations"). */
bool installFor(QApplication &app, const QString &program, const QLocale &locale,
                const QString &folder = QString());
/** Removes what install() added; windows already built keep the texts they were given. */
void uninstall();
/** Whether a catalogue of the suite is in force. */
bool isActive();

/** The languages with a catalogue of the suite ("ru"). */
QStringList languages();

} // namespace translation
