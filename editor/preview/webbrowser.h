#pragma once

#include <QString>
#include <QStringList>

#include <functional>

/**
 * The default of the first preview browser: the desktop's web browser, never this editor
 * (with Tagloom registered for text/html, xdg-open would open the preview in a second
 * Tagloom). Asked in order: xdg-settings' default web browser (its menu entry's Exec),
 * x-www-browser, sensible-browser, then xdg-open unless HTML opens in Tagloom.
 */
namespace webbrowser {

/** What the desktop answers; tests give stand-ins. */
struct DesktopAnswers {
    /** Standard output of program run with args, trimmed; empty when it fails. */
    std::function<QString(const QString &program, const QStringList &args)> output;
    /** The text of the menu entry (.desktop file) with this id from the XDG data
     *  folders; empty when there is none. */
    std::function<QString(const QString &desktopId)> desktopEntry;
    /** The full path of a program on PATH; empty when there is none. */
    std::function<QString(const QString &name)> findExecutable;
    /** Where a path leads after its links; empty when it leads nowhere. */
    std::function<QString(const QString &path)> resolve;
    /** An environment variable's value. */
    std::function<QString(const QString &name)> environment;
};

/** The real desktop: processes (no shell, a few seconds at most), the XDG data folders,
 *  PATH, the environment. */
DesktopAnswers systemAnswers();

/** The program a menu entry starts, when its Exec is a program followed by nothing but
 *  field codes (%u, %U, %f, %F); empty otherwise: a preview slot holds one path and the
 *  page is its one argument. */
QString entryProgram(const QString &entryText, const DesktopAnswers &answers);

/** The first slot's default path: a web browser, or "/usr/bin/xdg-open" when nothing is
 *  known, or an empty path when the only candidate would open Tagloom. */
QString defaultBrowser(const DesktopAnswers &answers);

/** defaultBrowser(systemAnswers()), looked up once per run. TAGLOOM_NO_DESKTOP_LOOKUP=1
 *  skips the lookup (tests): the default is then "/usr/bin/xdg-open". */
QString firstSlotDefault();

} // namespace webbrowser
