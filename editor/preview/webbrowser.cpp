/*
 * Picks the program for the first browser slot by trying the desktop's sources in turn and passing
 * over those found to lead back to Tagloom. The decisions are made in defaultBrowser() and
 * entryProgram(), which reach processes, menu entries, PATH, links and the environment through the
 * functions of DesktopAnswers; systemAnswers() supplies the real ones. An empty string means "no
 * answer" between them and sends the search to the next source. firstSlotDefault() joins the two
 * and keeps the result.
 */
#include "webbrowser.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace webbrowser {

namespace {

const QString kXdgOpen = QStringLiteral("/usr/bin/xdg-open");

bool isTagloomProgram(const QString &path, const DesktopAnswers &answers)
{
    if (path.isEmpty())
        return false;
    const QString tagloom = QStringLiteral("tagloom");
    if (QFileInfo(path).fileName() == tagloom)
        return true;
    // A link under another name counts too: an x-www-browser that leads to /usr/bin/tagloom
    // resolves to the file name "tagloom".
    const QString target = answers.resolve(path);
    return !target.isEmpty() && QFileInfo(target).fileName() == tagloom;
}

bool isTagloomEntry(const QString &desktopId, const DesktopAnswers &answers)
{
    if (desktopId == QLatin1String("tagloom.desktop"))
        return true;
    const QString entry = answers.desktopEntry(desktopId);
    if (entry.isEmpty())
        return false;
    // Any program of the entry counts, also one entryProgram() would not take.
    for (const QString &line : entry.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Exec="))) {
            const QStringList words = QProcess::splitCommand(line.mid(5));
            // The first Exec line decides, and only its program is looked at: "tagloom --new %f"
            // counts as Tagloom here, though entryProgram() would give nothing for it.
            return !words.isEmpty() && isTagloomProgram(words.constFirst(), answers);
        }
    }
    return false;
}

QString onPath(const QString &name, const DesktopAnswers &answers)
{
    return answers.findExecutable(name);
}

} // namespace

QString entryProgram(const QString &entryText, const DesktopAnswers &answers)
{
    bool inMain = false;
    for (QString line : entryText.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // A menu entry may have further groups, such as desktop actions, with Exec lines of
            // their own; those are skipped.
            inMain = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inMain || !line.startsWith(QLatin1String("Exec=")))
            continue;
        const QStringList words = QProcess::splitCommand(line.mid(5));
        if (words.isEmpty())
            return QString();
        // "firefox %u" passes and gives firefox's full path; "firefox --private-window %u" gives
        // an empty string, because the slot could not keep the option.
        for (qsizetype i = 1; i < words.size(); ++i) {
            static const QStringList fieldCodes{QStringLiteral("%u"), QStringLiteral("%U"),
                                                QStringLiteral("%f"), QStringLiteral("%F")};
            if (!fieldCodes.contains(words.at(i)))
                return QString();
        }
        const QString &program = words.constFirst();
        return program.startsWith(QLatin1Char('/')) ? program : onPath(program, answers);
    }
    return QString();
}

QString defaultBrowser(const DesktopAnswers &answers)
{
    if (!onPath(QStringLiteral("xdg-settings"), answers).isEmpty()) {
        const QString id = answers.output(QStringLiteral("xdg-settings"),
                                          {QStringLiteral("get"),
                                           QStringLiteral("default-web-browser")});
        if (!id.isEmpty() && !isTagloomEntry(id, answers)) {
            QString program = entryProgram(answers.desktopEntry(id), answers);
            // Checked again because the entry may name a bare program: only the full path found on
            // PATH shows whether it is a link to Tagloom.
            if (!program.isEmpty() && !isTagloomProgram(program, answers))
                return program;
        }
    }
    QString xWww = onPath(QStringLiteral("x-www-browser"), answers);
    if (!xWww.isEmpty() && !isTagloomProgram(xWww, answers))
        return xWww;
    QString sensible = onPath(QStringLiteral("sensible-browser"), answers);
    if (!sensible.isEmpty()) {
        // sensible-browser opens $BROWSER, else a text browser in a terminal; without
        // either it only fails.
        const QString named = answers.environment(QStringLiteral("BROWSER"))
                                  .section(QLatin1Char(':'), 0, 0)
                                  .trimmed();
        // Only the first name in BROWSER is considered: "firefox:lynx" gives firefox, looked up on
        // PATH, while an absolute path is taken as it stands.
        const QString browser = named.isEmpty()                    ? QString()
                              : named.startsWith(QLatin1Char('/')) ? named
                                                                   : onPath(named, answers);
        // A BROWSER that names sensible-browser itself is refused, since the script would be sent
        // back to itself.
        const bool viaBrowser = !browser.isEmpty() && !isTagloomProgram(browser, answers)
                             && QFileInfo(browser).fileName() != QLatin1String("sensible-browser");
        const bool viaTerminal = !onPath(QStringLiteral("x-terminal-emulator"), answers).isEmpty()
                              && !onPath(QStringLiteral("www-browser"), answers).isEmpty();
        if (viaBrowser || viaTerminal)
            return sensible;
    }
    QString xdgOpen = onPath(QStringLiteral("xdg-open"), answers);
    if (xdgOpen.isEmpty())
        return kXdgOpen;
    if (!onPath(QStringLiteral("xdg-mime"), answers).isEmpty()) {
        const QString html = answers.output(QStringLiteral("xdg-mime"),
                                            {QStringLiteral("query"), QStringLiteral("default"),
                                             QStringLiteral("text/html")});
        // Here the empty result is final: the slot stays empty, as xdg-open would hand the page to
        // Tagloom. If xdg-mime is absent or silent, xdg-open is taken.
        if (!html.isEmpty() && isTagloomEntry(html, answers))
            return QString();
    }
    return xdgOpen;
}

DesktopAnswers systemAnswers()
{
    DesktopAnswers a;
    a.output = [](const QString &program, const QStringList &args) {
        QProcess p;
        p.setStandardInputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        p.start(program, args);
        // False both when the program could not start and when it ran out of time. The caller is
        // blocked meanwhile, for up to about four seconds with the wait after kill().
        if (!p.waitForFinished(3000)) {
            p.kill();
            p.waitForFinished(1000);
            return QString();
        }
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return QString();
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    };
    a.desktopEntry = [](const QString &id) {
        // An id is looked up as a plain file name; a slash could lead out of the applications
        // folders.
        if (id.contains(QLatin1Char('/')))
            return QString();
        const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id);
        QFile f(path);
        // An entry above 1 MiB (1048576 bytes) is treated as missing, so a huge file is never read
        // into memory.
        if (path.isEmpty() || f.size() > (1 << 20) || !f.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(f.readAll());
    };
    a.findExecutable = [](const QString &name) { return QStandardPaths::findExecutable(name); };
    a.resolve = [](const QString &path) { return QFileInfo(path).canonicalFilePath(); };
    a.environment = [](const QString &name) {
        return qEnvironmentVariable(name.toLatin1().constData());
    };
    return a;
}

QString firstSlotDefault()
{
    // Initialised on the first call, which may wait for xdg-settings and xdg-mime; later changes
    // to the desktop's default show only in the next run. The variable only has to be set, so even
    // "0" skips the lookup.
    static const QString value = qEnvironmentVariableIsSet("TAGLOOM_NO_DESKTOP_LOOKUP")
                                   ? kXdgOpen
                                   : defaultBrowser(systemAnswers());
    return value;
}

} // namespace webbrowser
