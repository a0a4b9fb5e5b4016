#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

class QApplication;
class QWidget;

/**
 * The suite's interface in the user's language. The windows are built with their English
 * captions; for a locale the suite has a catalogue for (Russian), install() loads the
 * suite's catalogue (translations/tagloom_<lang>.qm beside the programs, or
 * <prefix>/share/tagloom/translations) and Qt's own (qtbase_<lang>.qm, for the buttons and
 * texts of Qt's dialogs), and translates every window when it is first shown: its title,
 * labels, buttons, group boxes, menus and their items, tool tips and status tips. Text
 * fields, lists and combo boxes are left alone, as is everything their text can go into
 * a document from. For any other locale nothing is loaded and nothing changes.
 *
 * Captions are looked up in the program's own context (the name given to install()),
 * then in the shared context "Tagloom". A caption whose runs of digits vary ("File size:
 * 12 bytes.") is found with each run written as %1, %2, ...
 */
namespace translation {

/** The shared context of the catalogue. */
inline constexpr const char *kSharedContext = "Tagloom";

/** Loads the catalogues for QLocale::system() and starts translating windows; a no-op for
 *  a locale the suite has no catalogue for. program: the context, e.g. "tagloom". */
void install(QApplication &app, const QString &program);
/** The same for a given locale and catalogue folder (tests); false when nothing was
 *  loaded. An empty folder: the suite's usual place (datadir "translations"). */
bool installFor(QApplication &app, const QString &program, const QLocale &locale,
                const QString &folder = QString());
/** Removes what install() added; the windows keep the texts they were given. */
void uninstall();
/** Whether a catalogue is in force. */
bool isActive();

/** The languages with a catalogue of the suite ("ru"). */
QStringList languages();

/** text in the language in force, or text itself when the catalogue has none for it. */
QString translate(const QString &text);
/** Whether the catalogue in force holds text (exactly or by its digit pattern). */
bool hasTranslation(const QString &text);

/** The English messages that quote a file name, a character or a reason, with %1, %2, ...
 *  for the quoted parts: translate() finds them whatever the parts are. */
QStringList messagePatterns();

/** Translates window and everything in it now (done by install() on the first show). */
void translateWindow(QWidget *window);
/** The English captions translateWindow() would look up in window, each once, in order
 *  of the widgets. Captions with no English word outside markup ("<b>", "&&quot;", "#FF0000") are
 *  left out: they are not words of the language translated from. */
QStringList captions(QWidget *window);

/** Whether the object of that name shows data rather than a caption of its own and so is
 *  never translated (entity names, colour codes, file names, tag captions). */
bool isDataControl(const QString &objectName);

} // namespace translation
