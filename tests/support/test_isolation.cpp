// Test isolation by default: every test program starts in Qt's test mode, CTest gives each
// test a home of its own, and the editor fixture refuses to remove a settings file outside
// the places made for tests. The careless child below never calls isolateSettings(); run
// with a fake home that holds a user's settings file, it must leave that file alone.
#include "common/settingsstore.h"
#include "support/editortestbase.h"
#include "support/testenv.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kApp = QStringLiteral("Tagloom");
const QByteArray kSentinel = "[Settings]\r\nIEPath=/home/someone/bin/real-browser\r\n"
                             "[Menu]\r\n0=/home/someone/site/index.htm\r\n";

// What a test that forgot isolateSettings() does: a fresh editor (which removes the
// settings file first), a look at the settings and a write into them.
class CarelessTest : public EditorTestBase
{
    Q_OBJECT

private slots:
    void opensFreshEditorAndWrites()
    {
        if (qEnvironmentVariable("TAGLOOM_ISOLATION_CHILD") == QLatin1String("test-mode-off"))
            QStandardPaths::setTestModeEnabled(false);
        QVERIFY(openFreshEditor());
        QCOMPARE(m_store->ReadSetting(kApp, QStringLiteral("Menu"), QStringLiteral("0"),
                                      QStringLiteral("<none>")),
                 QStringLiteral("<none>"));
        m_store->WriteSetting(kApp, QStringLiteral("Menu"), QStringLiteral("0"),
                              QStringLiteral("/careless.htm"));
        restart();
        closeEditor();
    }
};

// Restores the settings folder and test mode a case changed.
class ConfigRestorer
{
public:
    ConfigRestorer()
        : m_config(qgetenv("XDG_CONFIG_HOME")), m_chosen(qgetenv("TAGLOOM_TEST_CONFIG_HOME"))
    {}
    ~ConfigRestorer()
    {
        restore("XDG_CONFIG_HOME", m_config);
        restore("TAGLOOM_TEST_CONFIG_HOME", m_chosen);
        testenv::applyTestMode();
    }

private:
    static void restore(const char *name, const QByteArray &value)
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    QByteArray m_config;
    QByteArray m_chosen;
};

QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                   | QDir::NoDotAndDotDot,
                               QDir::Name);
}

} // namespace

class TestIsolation : public QObject
{
    Q_OBJECT

private slots:
    void testModeIsOnBeforeAnyTestCode();
    void ctestGivesEachTestItsOwnHome();
    void scratchPaths_data();
    void scratchPaths();
    void isolateSettingsNamesItsOwnFolder();
    void carelessTestKeepsOffTheUsersFile_data();
    void carelessTestKeepsOffTheUsersFile();
};

void TestIsolation::testModeIsOnBeforeAnyTestCode()
{
    // Nothing in this program switched it on: the linked-in start-up did.
    QVERIFY(QStandardPaths::isTestModeEnabled());
    const QString store = SettingsStore::filePath(kApp);
    QVERIFY2(store.startsWith(QDir::homePath() + QStringLiteral("/.qttest/")), qPrintable(store));
}

void TestIsolation::ctestGivesEachTestItsOwnHome()
{
    const QString home = qEnvironmentVariable("TAGLOOM_TEST_HOME");
    if (home.isEmpty())
        QSKIP("run outside CTest: no test home to check");
    QCOMPARE(QDir::homePath(), home);
    for (const char *var :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"}) {
        const QString dir = qEnvironmentVariable(var);
        QVERIFY2(dir.startsWith(home + QLatin1Char('/')), var);
        QVERIFY2(QFileInfo(dir).isDir(), qPrintable(dir));
    }
    QVERIFY(testenv::isScratchPath(home + QStringLiteral("/.config/Tagloom/Tagloom.conf")));
}

void TestIsolation::scratchPaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("testMode");
    QTest::addColumn<bool>("scratch");

    const QString tmp = QDir::tempPath();
    const QString conf = QStringLiteral("/Tagloom/Tagloom.conf");
    const QString qttest = QDir::homePath() + QStringLiteral("/.qttest/config") + conf;
    QTest::newRow("in-temp") << tmp + QStringLiteral("/x/config") + conf << false << true;
    QTest::newRow("temp-itself") << tmp << false << false;
    QTest::newRow("dot-dot-out-of-temp")
        << tmp + QStringLiteral("/../etc") + conf << false << false;
    QTest::newRow("temp-as-prefix-of-a-name") << tmp + QStringLiteral("x") + conf << false << false;
    QTest::newRow("system-folder") << QStringLiteral("/etc") + conf << false << false;
    QTest::newRow("qttest-in-test-mode") << qttest << true << true;
    // Test mode makes its own folder scratch, not a user's home.
    QTest::newRow("a-home-in-test-mode")
        << QStringLiteral("/home/someone/.config") + conf << true << false;
}

void TestIsolation::scratchPaths()
{
    QFETCH(QString, path);
    QFETCH(bool, testMode);
    QFETCH(bool, scratch);
    const bool was = QStandardPaths::isTestModeEnabled();
    QStandardPaths::setTestModeEnabled(testMode);
    const bool got = testenv::isScratchPath(path);
    QStandardPaths::setTestModeEnabled(was);
    QCOMPARE(got, scratch);
}

void TestIsolation::isolateSettingsNamesItsOwnFolder()
{
    ConfigRestorer restorer;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    testenv::isolateSettings(dir);
    QVERIFY(!QStandardPaths::isTestModeEnabled());
    QCOMPARE(SettingsStore::filePath(kApp),
             dir.path() + QStringLiteral("/config/Tagloom/Tagloom.conf"));

    // A link planted in the scratch folder that leads out of it does not count as scratch.
    const QString outside = QStringLiteral("/etc");
    QVERIFY(QFile::link(outside, dir.filePath(QStringLiteral("config/Tagloom"))));
    QVERIFY(!testenv::isScratchPath(SettingsStore::filePath(kApp)));

    // Another XDG_CONFIG_HOME than the chosen one gives way to test mode again.
    qputenv("XDG_CONFIG_HOME", "/somewhere/else");
    testenv::applyTestMode();
    QVERIFY(QStandardPaths::isTestModeEnabled());
}

void TestIsolation::carelessTestKeepsOffTheUsersFile_data()
{
    QTest::addColumn<QString>("childMode");
    QTest::addColumn<bool>("configVarSet");   // XDG_CONFIG_HOME names the user's folder
    QTest::addColumn<bool>("markedAsChosen"); // ... and a stale mark says a test chose it
    QTest::addColumn<bool>("childPasses");

    // Test mode sends the careless test's settings to $HOME/.qttest.
    QTest::newRow("no-xdg-config-home") << "careless" << false << false << true;
    QTest::newRow("xdg-config-home-is-the-users") << "careless" << true << false << true;
    // Test mode is off: the guard refuses to remove or write the user's file.
    QTest::newRow("stale-mark-turns-test-mode-off") << "careless" << true << true << false;
    QTest::newRow("test-mode-switched-off") << "test-mode-off" << false << false << false;
}

void TestIsolation::carelessTestKeepsOffTheUsersFile()
{
    QFETCH(QString, childMode);
    QFETCH(bool, configVarSet);
    QFETCH(bool, markedAsChosen);
    QFETCH(bool, childPasses);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The fake home lies outside the child's temporary folder, as a real home does.
    const QString home = dir.filePath(QStringLiteral("home"));
    const QString tmp = dir.filePath(QStringLiteral("tmp"));
    const QString userConfig = home + QStringLiteral("/.config");
    const QString userFile = userConfig + QStringLiteral("/Tagloom/Tagloom.conf");
    QVERIFY(QDir().mkpath(QFileInfo(userFile).absolutePath()));
    QVERIFY(QDir().mkpath(tmp));
    QVERIFY(testenv::writeAll(userFile, kSentinel));

    // The environment of a developer's shell, with none of CTest's isolation.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *var : {"TAGLOOM_TEST_HOME", "TAGLOOM_TEST_CONFIG_HOME", "XDG_CONFIG_HOME",
                            "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"})
        env.remove(QString::fromLatin1(var));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("TMPDIR"), tmp);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TAGLOOM_ISOLATION_CHILD"), childMode);
    if (configVarSet)
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), userConfig);
    if (markedAsChosen)
        env.insert(QStringLiteral("TAGLOOM_TEST_CONFIG_HOME"), userConfig);

    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForFinished(120000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);

    QCOMPARE(testenv::readAll(userFile), kSentinel);
    QCOMPARE(entries(QFileInfo(userFile).absolutePath()),
             QStringList{QStringLiteral("Tagloom.conf")});
    if (childPasses) {
        QVERIFY2(child.exitCode() == 0, qPrintable(output));
        // The careless test did run, and its write went to Qt's test area.
        const QByteArray written = testenv::readAll(
            home + QStringLiteral("/.qttest/config/Tagloom/Tagloom.conf"));
        QVERIFY2(written.contains("careless.htm"), written.constData());
    } else {
        QVERIFY2(child.exitCode() != 0, qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("refusing to touch ") + userFile),
                 qPrintable(output));
    }
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("TAGLOOM_ISOLATION_CHILD")) {
        CarelessTest careless;
        char *childArgs[] = {argv[0]};
        return QTest::qExec(&careless, 1, childArgs);
    }
    TestIsolation t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_isolation.moc"
