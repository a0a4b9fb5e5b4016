// The editor against files and settings a user did not mean to give it: a binary file
// with NUL bytes, a settings file of garbage, and a recent file that vanished or changed
// into something else before it is chosen.
#include "faultsupport.h"

#include "documents/documents.h"
#include "documents/recentfiles.h"
#include "preview/frmpreferences.h"
#include "preview/preferences.h"
#include "shell/editor.h"
#include "shell/frmmain.h"
#include "common/codepage.h"
#include "common/settingsstore.h"
#include "common/textfield.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Every byte value but 26 (which makes a file no text file), NUL first, CR and LF alone
// and in pairs, twice over.
QByteArray binaryBytes()
{
    QByteArray b;
    for (int round = 0; round < 2; ++round) {
        for (int v = 0; v < 256; ++v)
            if (v != 26)
                b.append(char(v));
        b.append("\0\0\r\n\n\r\0", 7);
    }
    return b;
}

QRect bigScreen()
{
    return QRect(0, 0, 1920, 1200);
}

} // namespace

class TestEditorFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void binaryFileRoundTrip_data();
    void binaryFileRoundTrip();
    void garbageSettingsAreSetAside_data();
    void garbageSettingsAreSetAside();
    void recentFileGoneBeforeChosen_data();
    void recentFileGoneBeforeChosen();

private:
    QString configFile() const { return SettingsStore::filePath(QStringLiteral("Tagloom")); }
    QTemporaryDir m_config;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestEditorFaults::initTestCase()
{
    qunsetenv("TAGLOOM_CODEPAGE");
    QVERIFY(m_config.isValid());
    testenv::isolateSettings(m_config);
}

void TestEditorFaults::init()
{
    QDir(QFileInfo(configFile()).absolutePath()).removeRecursively();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestEditorFaults::binaryFileRoundTrip_data()
{
    QTest::addColumn<bool>("commandLine");
    QTest::newRow("open-dialog") << false;
    QTest::newRow("command-line") << true;
}

void TestEditorFaults::binaryFileRoundTrip()
{
    QFETCH(bool, commandLine);
    const QString p = m_dir->filePath(QStringLiteral("image.bin"));
    const QByteArray bytes = binaryBytes();
    QVERIFY(testenv::writeAll(p, bytes));

    ScriptedDialogs dialogs;
    SettingsStore store;
    Editor editor(dialogs, store, m_dir->path());
    if (commandLine) {
        editor.documents()->OpenCommandLineFile(p);
    } else {
        dialogs.files.enqueue(p);
        editor.documents()->OpenDocument();
    }
    // Opened whole: one character per byte, NUL bytes included.
    const QString text = editor.main()->txtMain->Text();
    QCOMPARE(text.size(), bytes.size());
    QCOMPARE(text, CodePage::system().decode(bytes));
    QCOMPARE(editor.main()->txtMain->length(), bytes.size());
    QVERIFY(!editor.main()->text_is_changed);
    QVERIFY(editor.documents()->SaveDocument());
    // The file ends in NUL, so the save adds one break in the file's own style: lone LF and
    // lone CR come four times each, CR LF twice, and LF wins the tie.
    QCOMPARE(testenv::readAll(p), bytes + "\n");
    QVERIFY(dialogs.messages().isEmpty());
}

void TestEditorFaults::garbageSettingsAreSetAside_data()
{
    QTest::addColumn<QByteArray>("garbage");
    QTest::newRow("nul-bytes") << QByteArray("[Settings]\nTextColor=255\0\0\0BGColor=0\n", 38);
    QTest::newRow("not-utf8") << QByteArray(
        "[Settings]\nTextColor=255\nIEPath=/usr/bin/\xFF\xFE\xC0\n");
    QTest::newRow("random-binary") << QByteArray("\x7F"
                                                 "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0",
                                                 20);
    QTest::newRow("utf16-bom") << QByteArray("\xFF\xFE[\0S\0e\0t\0]\0\n\0", 14);
}

void TestEditorFaults::garbageSettingsAreSetAside()
{
    QFETCH(QByteArray, garbage);
    // A settings folder no earlier test of this process used: the store checks a file once
    // per run, and a child process inherits what its parent already checked.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir->filePath(QStringLiteral("config"))));
    const QString conf = configFile();
    QVERIFY(QDir().mkpath(QFileInfo(conf).absolutePath()));
    QVERIFY(testenv::writeAll(conf, garbage));

    // Each row starts the editor in a process of its own, as a user starts it.
    const QString appDir = m_dir->path();
    const faults::ChildResult r = faults::runInChild([&] {
        faults::Checks c;
        ScriptedDialogs dialogs;
        SettingsStore store;
        Editor editor(dialogs, store, appDir);
        editor.setScreenGeometry(bigScreen());
        editor.LoadApplication(QString());
        c.check(!editor.startupEnded(), QStringLiteral("start-up ended"));
        c.check(editor.main()->isVisible(), QStringLiteral("no main window"));
        c.check(dialogs.messages().isEmpty(),
                QStringLiteral("messages: ") + dialogs.messages().join(QLatin1Char('|')));
        frmPreferences *w = editor.preferences()->window();
        c.check(w->Text1->text() == QStringLiteral("/usr/bin/xdg-open"),
                QStringLiteral("IEPath is ") + w->Text1->text());
        c.check(w->Text3->text() == QStringLiteral("/usr/bin/firefox"),
                QStringLiteral("MurzillaPath is ") + w->Text3->text());
        c.check(w->textColor() == 0x000000, QStringLiteral("text colour %1").arg(w->textColor()));
        c.check(w->backColor() == 0xFFFFFF, QStringLiteral("back colour %1").arg(w->backColor()));
        c.check(editor.recent()->entries().isEmpty(),
                QStringLiteral("recent entries from garbage"));
        editor.main()->close();
        return c.report();
    });
    const QStringList left = faults::entries(QFileInfo(conf).absolutePath());
    testenv::isolateSettings(m_config);
    QVERIFY2(r.ok, qPrintable(r.report + QStringLiteral("; settings folder: ")
                              + left.join(QLatin1Char(' '))));
    // Nothing of the bad file is lost, and the store is sound again.
    QCOMPARE(testenv::readAll(conf + QStringLiteral(".bad")), garbage);
    QVERIFY(SettingsStore::looksSound(testenv::readAll(conf)));
    QSettings fresh(conf, QSettings::IniFormat);
    QCOMPARE(fresh.status(), QSettings::NoError);
    QCOMPARE(fresh.value(QStringLiteral("Settings/BGColor")).toString(),
             QStringLiteral("16777215"));
}

void TestEditorFaults::recentFileGoneBeforeChosen_data()
{
    QTest::addColumn<QString>("becomes");
    QTest::newRow("deleted") << "deleted";
    QTest::newRow("a-directory") << "directory";
    QTest::newRow("a-fifo") << "fifo";
    QTest::newRow("a-dangling-link") << "link";
}

void TestEditorFaults::recentFileGoneBeforeChosen()
{
    QFETCH(QString, becomes);
    const QString recent = m_dir->filePath(QStringLiteral("recent.htm"));
    QVERIFY(testenv::writeAll(recent, "<p>recent</p>"));
    const QString mine = m_dir->filePath(QStringLiteral("mine.htm"));
    QVERIFY(testenv::writeAll(mine, "mine"));
    const QString appDir = m_dir->path();

    const faults::ChildResult r = faults::runInChild(
        [&] {
            faults::Checks c;
            ScriptedDialogs dialogs;
            SettingsStore store;
            Editor editor(dialogs, store, appDir);
            editor.recent()->AddRecentFile(recent);
            dialogs.files.enqueue(mine);
            editor.documents()->OpenDocument();
            editor.main()->txtMain->SetText(QStringLiteral("unsaved work"));

            QFile::remove(recent);
            if (becomes == QLatin1String("directory"))
                QDir().mkdir(recent);
            else if (becomes == QLatin1String("fifo"))
                ::mkfifo(QFile::encodeName(recent).constData(), 0600);
            else if (becomes == QLatin1String("link"))
                QFile::link(appDir + QStringLiteral("/nowhere"), recent);

            // The document opened last is item 0; the one to choose is below it.
            QAction *item = editor.recent()->item(1);
            c.check(item && item->data().toString() == recent, QStringLiteral("no recent item"));
            if (item)
                item->trigger();
            // The document is untouched and nothing was asked or said.
            c.check(editor.main()->txtMain->Text() == QStringLiteral("unsaved work"),
                    QStringLiteral("text is now: ") + editor.main()->txtMain->Text().left(40));
            c.check(editor.main()->text_is_changed, QStringLiteral("changed flag cleared"));
            c.check(editor.documents()->fileName() == mine,
                    QStringLiteral("file name is now ") + editor.documents()->fileName());
            c.check(dialogs.asked.size() == 1,
                    QStringLiteral("%1 questions").arg(dialogs.asked.size()));
            return c.report();
        },
        faults::kNoLimit, 30000);
    QVERIFY2(r.ok, qPrintable(r.report));
    QCOMPARE(testenv::readAll(mine), QByteArray("mine"));
}

QTEST_MAIN(TestEditorFaults)
#include "test_editorfaults.moc"
