// Where the read-only data and the user's own data are found: beside the program in the
// build tree, under <prefix>/share/tagloom when installed.
#include "common/datadir.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// Both lookups take the name of a data folder, here "codes". dataDir() also takes the program's
// folder as an argument, so a temporary tree can pose as a build folder or an installed prefix.
class TestDataDir : public QObject
{
    Q_OBJECT

private slots:
    void dataDir_data();
    void dataDir();
    void userDataDir_data();
    void userDataDir();
};

// A folder beside the program comes first, then share/tagloom under the prefix. The prefix is one
// level above usr/bin but two above usr/lib/tagloom, and both must lead to
// usr/share/tagloom/codes.
void TestDataDir::dataDir_data()
{
    QTest::addColumn<QString>("program");     // the program's folder below the root
    QTest::addColumn<QStringList>("folders"); // data folders that exist below the root
    QTest::addColumn<QString>("expected");

    QTest::newRow("build-tree-beside")
        << QStringLiteral("build/bin") << QStringList{QStringLiteral("build/bin/codes")}
        << QStringLiteral("build/bin/codes");
    QTest::newRow("installed-bin")
        << QStringLiteral("usr/bin") << QStringList{QStringLiteral("usr/share/tagloom/codes")}
        << QStringLiteral("usr/share/tagloom/codes");
    QTest::newRow("installed-lib-tagloom") << QStringLiteral("usr/lib/tagloom")
                                           << QStringList{QStringLiteral("usr/share/tagloom/codes")}
                                           << QStringLiteral("usr/share/tagloom/codes");
    QTest::newRow("beside-wins") << QStringLiteral("usr/bin")
                                 << QStringList{QStringLiteral("usr/bin/codes"),
                                                QStringLiteral("usr/share/tagloom/codes")}
                                 << QStringLiteral("usr/bin/codes");
    // With no data folder anywhere the answer is still a path, the one beside the program, though
    // it doesn't exist.
    QTest::newRow("nowhere-gives-beside")
        << QStringLiteral("usr/bin") << QStringList{} << QStringLiteral("usr/bin/codes");
    QTest::newRow("another-programs-share-is-not-ours")
        << QStringLiteral("usr/bin") << QStringList{QStringLiteral("usr/share/codes")}
        << QStringLiteral("usr/bin/codes");
}

void TestDataDir::dataDir()
{
    QFETCH(QString, program);
    QFETCH(QStringList, folders);
    QFETCH(QString, expected);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(QDir().mkpath(root.filePath(program)));
    // Just the folders of the row are made, so what exists on disk decides the answer.
    for (const QString &f : folders)
        QVERIFY(QDir().mkpath(root.filePath(f)));
    QCOMPARE(datadir::dataDir(QStringLiteral("codes"), root.filePath(program)),
             root.filePath(expected));
}

void TestDataDir::userDataDir_data()
{
    QTest::addColumn<QByteArray>("xdgDataHome");
    QTest::addColumn<QString>("expected");
    QTest::newRow("set") << QByteArray("/data/home") << QStringLiteral("/data/home/tagloom/codes");
    QTest::newRow("unset") << QByteArray()
                           << QDir::homePath() + QStringLiteral("/.local/share/tagloom/codes");
    // The XDG rules ignore a relative value.
    QTest::newRow("relative") << QByteArray("data")
                              << QDir::homePath() + QStringLiteral("/.local/share/tagloom/codes");
}

// An empty value in a row removes the variable instead of setting it to nothing.
void TestDataDir::userDataDir()
{
    QFETCH(QByteArray, xdgDataHome);
    QFETCH(QString, expected);
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    if (xdgDataHome.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", xdgDataHome);
    const QString got = datadir::userDataDir(QStringLiteral("codes"));
    // Put back before the comparison, because a failing QCOMPARE returns at once and would leave
    // the row's value for the cases that follow.
    qputenv("XDG_DATA_HOME", old);
    QCOMPARE(got, expected);
}

QTEST_APPLESS_MAIN(TestDataDir)
#include "test_datadir.moc"
