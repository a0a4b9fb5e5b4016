// The first preview browser's default: the desktop's web browser, never the editor,
// found from stand-in desktop answers.
#include "preview/webbrowser.h"

#include <QMap>
#include <QtTest>

using Answers = QMap<QString, QString>;

namespace {

/** Stand-in desktop. Keys: "run:<program> <args...>" (its output), "entry:<id>" (menu
 *  entry text), "path:<name>" (found on PATH), "link:<path>" (where a link leads),
 *  "env:<name>". Anything not given is absent. */
webbrowser::DesktopAnswers standIn(const Answers &a)
{
    // Each lambda holds its own copy of the map, so the answers stay usable after the caller's
    // temporary Answers is gone. A missing key gives a null string.
    webbrowser::DesktopAnswers d;
    d.output = [a](const QString &program, const QStringList &args) {
        // The key is the whole command line joined by single spaces: xdg-settings with the
        // arguments get and default-web-browser is looked up as "run:xdg-settings get
        // default-web-browser". Another argument order misses the key and reads as no output.
        return a.value(QStringLiteral("run:")
                       + QStringList(QStringList{program} + args).join(QLatin1Char(' ')));
    };
    d.desktopEntry = [a](const QString &id) { return a.value(QStringLiteral("entry:") + id); };
    d.findExecutable = [a](const QString &name) { return a.value(QStringLiteral("path:") + name); };
    // Unlike the other answers, a missing link falls back to the path itself, so a program without
    // a link: key counts as a plain file.
    d.resolve = [a](const QString &path) { return a.value(QStringLiteral("link:") + path, path); };
    d.environment = [a](const QString &name) { return a.value(QStringLiteral("env:") + name); };
    return d;
}

QString entry(const QString &exec)
{
    // arg() does not scan the inserted text again, so field codes such as %u in exec reach the
    // entry unchanged.
    return QStringLiteral("[Desktop Entry]\nType=Application\nName=X\nExec=%1\n").arg(exec);
}

} // namespace

class TestWebBrowser : public QObject
{
    Q_OBJECT

private slots:
    void defaultBrowser_data();
    void defaultBrowser();
    void entryProgram_data();
    void entryProgram();
};

void TestWebBrowser::defaultBrowser_data()
{
    QTest::addColumn<Answers>("answers");
    QTest::addColumn<QString>("expected");

    // These keys must match the commands run by the tested code word for word. A key that differs
    // is just an absent answer, and the row would take another branch.
    const QString settings = QStringLiteral("run:xdg-settings get default-web-browser");
    const QString mime = QStringLiteral("run:xdg-mime query default text/html");
    const Answers xdgTools{{"path:xdg-settings", "/usr/bin/xdg-settings"},
                           {"path:xdg-mime", "/usr/bin/xdg-mime"},
                           {"path:xdg-open", "/usr/bin/xdg-open"}};

    // Even the PATH lookup for xdg-open fails here, and the fixed path /usr/bin/xdg-open is still
    // expected.
    QTest::newRow("nothing-known") << Answers{} << QStringLiteral("/usr/bin/xdg-open");

    Answers a = xdgTools;
    a.insert(settings, "firefox-esr.desktop");
    a.insert("entry:firefox-esr.desktop", entry("/usr/lib/firefox-esr/firefox-esr %u"));
    QTest::newRow("desktop-default-browser")
        << a << QStringLiteral("/usr/lib/firefox-esr/firefox-esr");

    // Starting again from xdgTools drops the previous row's keys; rows already added keep their
    // own copies. Exec is a bare name here, so the expected path comes from the path: key.
    a = xdgTools;
    a.insert(settings, "chromium.desktop");
    a.insert("entry:chromium.desktop", entry("chromium %U"));
    a.insert("path:chromium", "/usr/bin/chromium");
    QTest::newRow("browser-named-on-path") << a << QStringLiteral("/usr/bin/chromium");

    a = xdgTools;
    a.insert(settings, "tagloom.desktop");
    a.insert("path:x-www-browser", "/usr/bin/x-www-browser");
    // The link leads to another browser than the editor, so x-www-browser is accepted. The
    // expected value is the path found on PATH, not the link's target.
    a.insert("link:/usr/bin/x-www-browser", "/usr/bin/epiphany");
    QTest::newRow("desktop-says-tagloom-next-is-x-www-browser")
        << a << QStringLiteral("/usr/bin/x-www-browser");

    // The id does not name the editor, so only the program in the Exec line can give this entry
    // away.
    a = xdgTools;
    a.insert(settings, "mybrowser.desktop");
    a.insert("entry:mybrowser.desktop", entry("/opt/tagloom/bin/tagloom %F"));
    a.insert("path:x-www-browser", "/usr/bin/x-www-browser");
    QTest::newRow("entry-that-runs-tagloom-is-skipped")
        << a << QStringLiteral("/usr/bin/x-www-browser");

    a = xdgTools;
    a.insert(settings, "org.mozilla.firefox.desktop");
    a.insert("entry:org.mozilla.firefox.desktop",
             entry("/usr/bin/flatpak run --branch=stable org.mozilla.firefox @@u %u @@"));
    a.insert("path:x-www-browser", "/usr/bin/x-www-browser");
    QTest::newRow("exec-with-arguments-is-not-one-path")
        << a << QStringLiteral("/usr/bin/x-www-browser");

    a = xdgTools;
    a.insert(settings, "gone.desktop");
    a.insert("path:sensible-browser", "/usr/bin/sensible-browser");
    // sensible-browser counts here because BROWSER names a program that is found on PATH. The
    // result is sensible-browser itself, not the firefox it would start.
    a.insert("env:BROWSER", "firefox");
    a.insert("path:firefox", "/usr/bin/firefox");
    QTest::newRow("entry-missing-sensible-browser-with-BROWSER")
        << a << QStringLiteral("/usr/bin/sensible-browser");

    // x-www-browser is refused because its link leads to the editor. With BROWSER unset,
    // sensible-browser still counts, through x-terminal-emulator together with www-browser.
    a = Answers{{"path:x-www-browser", "/usr/bin/x-www-browser"},
                {"link:/usr/bin/x-www-browser", "/usr/bin/tagloom"},
                {"path:sensible-browser", "/usr/bin/sensible-browser"},
                {"path:x-terminal-emulator", "/usr/bin/x-terminal-emulator"},
                {"path:www-browser", "/usr/bin/www-browser"}};
    QTest::newRow("x-www-browser-is-tagloom-sensible-via-terminal")
        << a << QStringLiteral("/usr/bin/sensible-browser");

    a = xdgTools;
    a.insert("path:sensible-browser", "/usr/bin/sensible-browser");
    a.insert(mime, "firefox-esr.desktop");
    QTest::newRow("sensible-browser-without-a-browser-falls-to-xdg-open")
        << a << QStringLiteral("/usr/bin/xdg-open");

    a = xdgTools;
    a.insert("path:sensible-browser", "/usr/bin/sensible-browser");
    a.insert("env:BROWSER", "tagloom");
    a.insert("path:tagloom", "/usr/bin/tagloom");
    a.insert(mime, "firefox-esr.desktop");
    QTest::newRow("BROWSER-naming-tagloom-does-not-count")
        << a << QStringLiteral("/usr/bin/xdg-open");

    a = xdgTools;
    // xdg-open hands the page to the text/html default. When that is the editor no browser is
    // left, and the result is empty.
    a.insert(mime, "tagloom.desktop");
    QTest::newRow("xdg-open-would-open-tagloom") << a << QString();

    a = xdgTools;
    a.insert(mime, "local-editor.desktop");
    a.insert("entry:local-editor.desktop", entry("tagloom %F"));
    QTest::newRow("xdg-open-would-open-tagloom-by-another-entry") << a << QString();

    a = Answers{{"path:xdg-open", "/usr/local/bin/xdg-open"}};
    QTest::newRow("xdg-open-found-elsewhere-no-xdg-mime")
        << a << QStringLiteral("/usr/local/bin/xdg-open");
}

void TestWebBrowser::defaultBrowser()
{
    QFETCH(Answers, answers);
    QFETCH(QString, expected);
    QCOMPARE(webbrowser::defaultBrowser(standIn(answers)), expected);
}

void TestWebBrowser::entryProgram_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("absolute") << entry("/usr/bin/firefox %u") << QStringLiteral("/usr/bin/firefox");
    QTest::newRow("no-field-code")
        << entry("/usr/bin/firefox") << QStringLiteral("/usr/bin/firefox");
    QTest::newRow("quoted-path") << entry("\"/opt/My Browser/browser\" %U")
                                 << QStringLiteral("/opt/My Browser/browser");
    QTest::newRow("on-path") << entry("chromium %U") << QStringLiteral("/usr/bin/chromium");
    QTest::newRow("not-on-path") << entry("nosuchbrowser %u") << QString();
    // An option beside the field code makes the command more than one path, so the expected
    // program is empty although firefox is given in full.
    QTest::newRow("options") << entry("/usr/bin/firefox --new-window %u") << QString();
    QTest::newRow("exec-of-an-action-is-not-the-entry") << QStringLiteral(
        "[Desktop Entry]\nName=X\nExec=/usr/bin/a %u\n[Desktop Action new]\nExec=/usr/bin/b\n")
                                                        << QStringLiteral("/usr/bin/a");
    // The first Exec line in the text belongs to an action, so the group header has to be followed
    // and not just the first match taken.
    QTest::newRow("action-before-entry") << QStringLiteral(
        "[Desktop Action new]\nExec=/usr/bin/b\n[Desktop Entry]\nExec=/usr/bin/a\n")
                                         << QStringLiteral("/usr/bin/a");
    QTest::newRow("no-exec") << QStringLiteral("[Desktop Entry]\nName=X\n") << QString();
}

void TestWebBrowser::entryProgram()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // chromium is the one name on this PATH, so nosuchbrowser resolves to an empty string, while
    // the absolute paths are accepted without any key for them.
    QCOMPARE(webbrowser::entryProgram(text,
                                      standIn(Answers{{"path:chromium", "/usr/bin/chromium"}})),
             expected);
}

QTEST_APPLESS_MAIN(TestWebBrowser)
#include "test_webbrowser.moc"
