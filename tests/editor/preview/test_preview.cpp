// Preview through the preview file, the quick preview window and the companion launcher.
#include "shell/editor.h"
#include "shell/frmmain.h"
#include "preview/launcher.h"
#include "preview/preview.h"
#include "common/settingsstore.h"
#include "common/textfield.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

// A stand-in program that records the wish it was started with and its arguments, one
// file per run, beside itself.
QString writeStandIn(const QString &dir, const QString &name)
{
    QString path = dir + QLatin1Char('/') + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    // $0 is the script's own path and $$ its process id, so two runs of browser leave two files,
    // such as browser.run.41 and browser.run.42. The record is written under a .part name and
    // renamed when complete, so a reader sees no half record under the final name.
    f.write("#!/bin/sh\n"
            "out=\"$0.run.$$\"\n"
            "{ printf 'state=%s\\n' \"$TAGLOOM_WINDOW_STATE\"; printf 'cwd=%s\\n' \"$PWD\";"
            " for a in \"$@\"; do printf 'arg=%s\\n' \"$a\"; done; } > \"$out.part\"\n"
            "mv \"$out.part\" \"$out\"\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QStringList runsOf(const QString &program)
{
    const QFileInfo info(program);
    QStringList runs;
    for (const QString &n :
         QDir(info.absolutePath())
             .entryList({info.fileName() + QStringLiteral(".run.*")}, QDir::Files)) {
        // A record still being written (the stand-in's .part file) is no run yet.
        if (n.endsWith(QLatin1String(".part")))
            continue;
        runs << QString::fromLocal8Bit(
            testenv::readAll(info.absolutePath() + QLatin1Char('/') + n));
    }
    return runs;
}

// One navigation of the stand-in quick preview helper: its process, caption, address and
// the preview file's bytes as they were when it was asked to show them.
struct Shown {
    QByteArray pid, caption, url, bytes;
};

// Reads the helper's log, one line per navigation with four fields parted by '|'. The page's bytes
// come last, in Base64, so line ends or bars in them cannot break the line up. Pieces with another
// number of fields are skipped, such as the empty one after the last newline.
QList<Shown> shownBy(const QString &log)
{
    QList<Shown> list;
    for (const QByteArray &line : testenv::readAll(log).split('\n')) {
        const QList<QByteArray> f = line.split('|');
        if (f.size() == 4)
            list << Shown{f[0], f[1], f[2], QByteArray::fromBase64(f[3])};
    }
    return list;
}

// Creates or empties a file; the tests make the .refresh and .close files with it, which stand for
// F12 and the close box. A failed QVERIFY here ends only this function, though the running test is
// still marked as failed.
void touch(const QString &path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

} // namespace

// Every test gets a new editor over empty folders, built in init and destroyed in cleanup. The
// programs it starts are real processes, so the tests wait for their effects with QTRY checks on
// the files they leave.
class TestPreview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void previewFileHoldsUnsavedTextPlusCrLf_data();
    void previewFileHoldsUnsavedTextPlusCrLf();
    void plantedLinkIsNotFollowed();
    void foreignFolderIsRefusedWithOneMessage();
    void unwritablePreviewShowsMessageAndStartsNoBrowser();
    void missingBrowserDoesNothingVisible();
    void unknownSelectorStartsNothing();

    void quickPreviewShowsFileAndF12Refreshes();
    void quickPreviewWindowIsRemadeAfterClose();
    void missingQuickPreviewProgramShowsMessage();
    void closingTheEditorEndsTheQuickPreview();

    void launcherStartsFromEditorFolder();
    void twoClicksStartTwoInstances();
    void missingCompanionIsSilentFromTools();
    void startCompanionOrReportShowsMessage_data();
    void startCompanionOrReportShowsMessage();

private:
    QTemporaryDir m_home;
    std::unique_ptr<QTemporaryDir> m_tmp;
    // The folder the editor takes as its own program folder. It starts empty, so companions and
    // the preview helper are missing unless a test puts them there.
    std::unique_ptr<QTemporaryDir> m_app;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<Editor> m_editor;
    QString m_shownLog;

    void installQuickPreviewStandIn();
};

void TestPreview::initTestCase()
{
    QVERIFY(m_home.isValid());
    testenv::isolateSettings(m_home);
}

void TestPreview::installQuickPreviewStandIn()
{
    QVERIFY(QFile::link(QStringLiteral(TAGLOOM_PREVIEW_STANDIN),
                        Preview::quickPreviewProgram(m_app->path())));
}

void TestPreview::init()
{
    m_tmp = std::make_unique<QTemporaryDir>();
    m_app = std::make_unique<QTemporaryDir>();
    // Set after both folders are made, so m_app does not land inside m_tmp. From here on the
    // preview file's path lies in m_tmp, which the first test checks.
    qputenv("TMPDIR", QFile::encodeName(m_tmp->path()));
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_settings = std::make_unique<SettingsStore>();
    m_editor = std::make_unique<Editor>(*m_dialogs, *m_settings, m_app->path());
    m_shownLog = m_tmp->filePath(QStringLiteral("shown.log"));
    qputenv("TAGLOOM_STANDIN_LOG", QFile::encodeName(m_shownLog));
}

void TestPreview::cleanup()
{
    // The editor goes first, while its dialogs, settings and folders still exist; init replaces
    // those for the next test.
    m_editor.reset();
    qunsetenv("TMPDIR");
    qunsetenv("TAGLOOM_STANDIN_LOG");
}

void TestPreview::previewFileHoldsUnsavedTextPlusCrLf_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QString() << QByteArray("\r\n");
    QTest::newRow("heading") << QStringLiteral("<h1>Hi</h1>") << QByteArray("<h1>Hi</h1>\r\n");
    QTest::newRow("line-ends-kept")
        << QStringLiteral("a\nb\rc\r\n") << QByteArray("a\nb\rc\r\n\r\n");
    // Six letters become six bytes and the CR LF, so the text is written in a one-byte code page;
    // UTF-8 would need two bytes for each letter.
    QTest::newRow("cyrillic-in-code-page")
        << QStringLiteral("Привет") << QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2\r\n");
}

void TestPreview::previewFileHoldsUnsavedTextPlusCrLf()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    m_editor->main()->txtMain->SetText(text);
    QVERIFY(m_editor->preview()->WritePreviewFile());
    const QString path = Preview::previewFilePath();
    QVERIFY(path.startsWith(m_tmp->path()));
    QVERIFY(path.endsWith(QStringLiteral("/Tagloom.tmp.html")));
    QCOMPARE(testenv::readAll(path), bytes);
    // The mask picks the group and other permission bits out of QFileDevice's flags: none may be
    // set on the folder that holds the file.
    QCOMPARE(QFileInfo(QFileInfo(path).absolutePath()).permissions() & 0x0077,
             QFileDevice::Permissions());
    QVERIFY(m_dialogs->asked.isEmpty());
}

void TestPreview::plantedLinkIsNotFollowed()
{
    const QString path = Preview::previewFilePath();
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    const QString victim = m_tmp->path() + QStringLiteral("/victim.txt");
    QVERIFY(testenv::writeAll(victim, "precious"));
    // The preview file's own name now leads to victim.txt, so plain opening and writing would
    // overwrite that file. The checks below need the link to be replaced by a new regular file.
    QVERIFY(QFile::link(victim, path));

    m_editor->main()->txtMain->SetText(QStringLiteral("<p>page</p>"));
    QVERIFY(m_editor->preview()->WritePreviewFile());
    QCOMPARE(testenv::readAll(victim), QByteArray("precious"));
    QVERIFY(!QFileInfo(path).isSymLink());
    QCOMPARE(testenv::readAll(path), QByteArray("<p>page</p>\r\n"));
}

void TestPreview::foreignFolderIsRefusedWithOneMessage()
{
    // The private folder's name taken by a link to somewhere else: refuse it.
    const QString folder = QFileInfo(Preview::previewFilePath()).absolutePath();
    QTemporaryDir elsewhere;
    QVERIFY(QFile::link(elsewhere.path(), folder));
    QVERIFY(!m_editor->preview()->WritePreviewFile());
    QCOMPARE(m_dialogs->messages().size(), 1);
    QVERIFY(m_dialogs->messages().constFirst().contains(QStringLiteral("Tagloom.tmp.html")));
    QVERIFY(QDir(elsewhere.path()).entryList(QDir::Files).isEmpty());
}

void TestPreview::unwritablePreviewShowsMessageAndStartsNoBrowser()
{
    const QString browser = writeStandIn(m_app->path(), QStringLiteral("browser"));
    // A temporary directory under a regular file cannot hold anything, even for root.
    const QString file = m_tmp->path() + QStringLiteral("/plain");
    QVERIFY(testenv::writeAll(file, "x"));
    qputenv("TMPDIR", QFile::encodeName(file + QStringLiteral("/sub")));
    // This one run is also the base count: if the total is still 1 at the end, the menu item
    // started nothing that leaves such a record.
    Launcher::startDetached(browser, {}, {}, nullptr); // proves the stand-in runs
    QTRY_COMPARE(runsOf(browser).size(), 1);

    m_editor->main()->menuItem(QStringLiteral("mnuPreviewIE"))->trigger();
    QCOMPARE(m_dialogs->messages().size(), 1);
    QVERIFY(m_dialogs->messages().constFirst().contains(file));
    // A start that must not happen gives nothing to poll for, so a fixed time is allowed for its
    // record to turn up.
    QTest::qWait(300);
    QCOMPARE(runsOf(browser).size(), 1);
}

void TestPreview::missingBrowserDoesNothingVisible()
{
    for (const char *item : {"mnuPreviewIE", "mnuPreviewOpera", "mnuPreviewMozilla"})
        m_editor->main()->menuItem(QString::fromLatin1(item))->trigger();
    QVERIFY(m_dialogs->asked.isEmpty());
}

void TestPreview::unknownSelectorStartsNothing()
{
    m_editor->preview()->PreviewInBrowser(QStringLiteral("lynx"));
    QVERIFY(m_dialogs->asked.isEmpty());
}

void TestPreview::quickPreviewShowsFileAndF12Refreshes()
{
    installQuickPreviewStandIn();
    TextField *txt = m_editor->main()->txtMain;
    txt->SetText(QStringLiteral("<h1 style=\"color:red\">One</h1>"));
    m_editor->main()->menuItem(QStringLiteral("mnuPreviewQuick"))->trigger();
    QVERIFY(m_editor->preview()->quickPreviewProcess());
    // The helper logs from its own process some time after the menu item returns, so the count is
    // polled while events are handled.
    QTRY_COMPARE(shownBy(m_shownLog).size(), 1);
    const Shown first = shownBy(m_shownLog).constFirst();
    QCOMPARE(first.caption, QByteArray("Quick Preview"));
    QCOMPARE(QUrl::fromEncoded(first.url), QUrl::fromLocalFile(Preview::previewFilePath()));
    // The file held the unsaved text when the helper was asked to show it.
    QCOMPARE(first.bytes, QByteArray("<h1 style=\"color:red\">One</h1>\r\n"));

    // An edit, then F12 inside the preview window: the file is rewritten and shown again
    // by the same helper.
    txt->SetText(QStringLiteral("<h1>Two</h1>"));
    touch(m_shownLog + QStringLiteral(".refresh"));
    QTRY_COMPARE(shownBy(m_shownLog).size(), 2);
    QCOMPARE(shownBy(m_shownLog).at(1).bytes, QByteArray("<h1>Two</h1>\r\n"));
    QCOMPARE(shownBy(m_shownLog).at(1).pid, first.pid);

    // F12 in the editor and the context menu's item do the same.
    txt->SetText(QStringLiteral("Three"));
    m_editor->main()->menuItem(QStringLiteral("mnuPreviewQuick"))->trigger();
    QTRY_COMPARE(shownBy(m_shownLog).size(), 3);
    txt->SetText(QStringLiteral("Four"));
    m_editor->main()->menuItem(QStringLiteral("mnuPopUpTXTMAINQuickPreview"))->trigger();
    QTRY_COMPARE(shownBy(m_shownLog).size(), 4);
    const QList<Shown> all = shownBy(m_shownLog);
    QCOMPARE(all.at(2).bytes, QByteArray("Three\r\n"));
    QCOMPARE(all.at(3).bytes, QByteArray("Four\r\n"));
    for (const Shown &s : all)
        QCOMPARE(s.pid, first.pid);
    QVERIFY(m_dialogs->asked.isEmpty());
}

void TestPreview::quickPreviewWindowIsRemadeAfterClose()
{
    installQuickPreviewStandIn();
    m_editor->preview()->showQuickPreviewWindow();
    QTRY_COMPARE(shownBy(m_shownLog).size(), 1);
    // The close box ends the helper; the editor notices and the next preview starts anew.
    touch(m_shownLog + QStringLiteral(".close"));
    // The end of the helper reaches the editor through the event loop, so the pointer turns null
    // only after a while.
    QTRY_VERIFY(!m_editor->preview()->quickPreviewProcess());
    m_editor->preview()->showQuickPreviewWindow();
    QTRY_COMPARE(shownBy(m_shownLog).size(), 2);
    const QList<Shown> all = shownBy(m_shownLog);
    QVERIFY(all.at(0).pid != all.at(1).pid);
    QVERIFY(m_dialogs->asked.isEmpty());
}

void TestPreview::missingQuickPreviewProgramShowsMessage()
{
    // No helper beside the editor: one message naming it, each time it is asked for.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        m_editor->main()->menuItem(QStringLiteral("mnuPreviewQuick"))->trigger();
        // A failed start may be reported after trigger returns, hence the polling. The count has
        // to equal the attempt number, so each attempt asks exactly once.
        QTRY_COMPARE(m_dialogs->asked.size(), attempt);
        QVERIFY2(m_dialogs->asked.last().text.contains(QStringLiteral("tagloom-quickpreview")),
                 qPrintable(m_dialogs->asked.last().text));
        // The failed process must be gone before the next attempt, which could otherwise be taken
        // for a refresh of a running helper.
        QTRY_VERIFY(!m_editor->preview()->quickPreviewProcess());
    }
}

void TestPreview::closingTheEditorEndsTheQuickPreview()
{
    installQuickPreviewStandIn();
    m_editor->preview()->showQuickPreviewWindow();
    QTRY_COMPARE(shownBy(m_shownLog).size(), 1);
    const pid_t pid = shownBy(m_shownLog).constFirst().pid.toInt();
    // toInt gives 0 for text that is no number, and kill with 0 would address this test's own
    // process group.
    QVERIFY(pid > 0);
    m_editor.reset();
    // Ended and reaped: no helper is left behind.
    errno = 0;
    // Signal 0 sends nothing and only asks whether the process exists. An ended child that was not
    // yet waited for still counts as existing, so ESRCH shows that it was reaped too. There is no
    // polling: all this must be done when the editor's destructor returns.
    QCOMPARE(::kill(pid, 0), -1);
    QCOMPARE(errno, ESRCH);
}

void TestPreview::launcherStartsFromEditorFolder()
{
    const QString program = writeStandIn(m_app->path(), QStringLiteral("glyphbox"));
    QTemporaryDir elsewhere;
    const QString oldCwd = QDir::currentPath();
    // With another current directory, a launcher that looked there for glyphbox would not find it;
    // only the editor's folder has it.
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    m_editor->main()->menuItem(QStringLiteral("mnuToolsGlyphbox"))->trigger();
    // Restored at once, before a failing check can leave the test early and before the temporary
    // directory is deleted.
    QDir::setCurrent(oldCwd);
    QTRY_COMPARE(runsOf(program).size(), 1);
    const QString run = runsOf(program).constFirst();
    QVERIFY2(run.contains(QStringLiteral("state=minimized\n")), qPrintable(run));
    QVERIFY2(!run.contains(QStringLiteral("arg=")), qPrintable(run)); // no arguments
    QVERIFY(m_dialogs->asked.isEmpty());
}

void TestPreview::twoClicksStartTwoInstances()
{
    const QString program = writeStandIn(m_app->path(), QStringLiteral("snipforge"));
    QAction *item = m_editor->main()->menuItem(QStringLiteral("mnuToolsSnipforge"));
    item->trigger();
    item->trigger();
    QTRY_COMPARE(runsOf(program).size(), 2);
}

void TestPreview::missingCompanionIsSilentFromTools()
{
    // The program folder is empty, so none of the five can start. StartCompanionOrReport, tested
    // below, is the way that does tell the user.
    for (const char *item : {"mnuToolsSwatchly", "mnuToolsStylewright", "mnuToolsLeanpage",
                             "mnuToolsGlyphbox", "mnuToolsSnipforge"})
        m_editor->main()->menuItem(QString::fromLatin1(item))->trigger();
    QVERIFY(m_dialogs->asked.isEmpty());
}

void TestPreview::startCompanionOrReportShowsMessage_data()
{
    QTest::addColumn<bool>("fileThere");
    QTest::newRow("missing") << false;
    QTest::newRow("not-executable") << true;
}

void TestPreview::startCompanionOrReportShowsMessage()
{
    QFETCH(bool, fileThere);
    if (fileThere) {
        // No execute bit: refused even for root.
        QVERIFY(testenv::writeAll(m_app->path() + QStringLiteral("/swatchly"), "not a program"));
    }
    QVERIFY(!m_editor->launcher()->StartCompanionOrReport(QStringLiteral("swatchly")));
    QCOMPARE(m_dialogs->asked.size(), 1);
    const ScriptedDialogs::Asked &a = m_dialogs->asked.constFirst();
    QCOMPARE(a.buttons, Dialogs::Buttons::Ok);
    QCOMPARE(a.icon, Dialogs::Icon::Critical);
    QVERIFY(a.title.isEmpty()); // the program's own name
    QVERIFY2(a.text.startsWith(QStringLiteral("Error: ")), qPrintable(a.text));
    QVERIFY(a.text.endsWith(
        QStringLiteral("\r\nThe required program must be in the same directory as Tagloom")));
    // "Error: " is 7 characters long, so this takes what lies between it and the first CR: in
    // "Error: X" followed by CR LF, the CR is at 8, and 8 - 7 gives one character, X. The wording
    // is left open, but it may not be blank.
    const QString description = a.text.mid(7, a.text.indexOf(QLatin1Char('\r')) - 7);
    QVERIFY(!description.trimmed().isEmpty());
}

QTEST_MAIN(TestPreview)
#include "test_preview.moc"
