// The start-up screen test: only the height counts; the message names the size in pixels.
#include "shell/frmsplashscreen.h"
#include "shell/screentest.h"

#include <QtTest>

// Runs three table-driven checks on plain functions of screentest and appversion, with no window
// opened. Each _data method fills a table, and the method of the same name without the suffix runs
// once for each row, fetching columns by name, so names and types must agree on both sides. Screen
// sizes reach the tested code in twips, at 15 to the pixel, which the tests work out themselves.
class TestScreenTest : public QObject
{
    Q_OBJECT

private slots:
    void heightDecides_data();
    void heightDecides();
    void messageNamesTheSize_data();
    void messageNamesTheSize();
    void versionCaption_data();
    void versionCaption();
};

void TestScreenTest::heightDecides_data()
{
    // widthPx is never fetched by the test body; it documents the screen of each row, while the
    // verdict must follow from heightPx alone.
    QTest::addColumn<int>("widthPx");
    QTest::addColumn<int>("heightPx");
    QTest::addColumn<bool>("passes");
    QTest::newRow("1024x576-fails") << 1024 << 576 << false;
    QTest::newRow("800x599-fails") << 800 << 599 << false;
    QTest::newRow("exactly-600-passes") << 800 << 600 << true;
    QTest::newRow("640-wide-passes") << 640 << 600 << true;
    QTest::newRow("narrow-width-not-looked-at") << 100 << 768 << true;
    QTest::newRow("1920x1080-passes") << 1920 << 1080 << true;
}

void TestScreenTest::heightDecides()
{
    QFETCH(int, heightPx);
    QFETCH(bool, passes);
    // The limit lies at 600 * 15 = 9000 twips: 599 pixels give 8985 and fail, 600 give 9000 and
    // pass.
    QCOMPARE(screentest::screenHighEnough(heightPx * 15), passes);
}

void TestScreenTest::messageNamesTheSize_data()
{
    QTest::addColumn<int>("widthTwips");
    QTest::addColumn<int>("heightTwips");
    QTest::addColumn<QString>("secondLine");
    QTest::newRow("1024x576") << 1024 * 15 << 576 * 15
                              << QStringLiteral("Now the resolution is 1024*576.");
    QTest::newRow("800x480") << 800 * 15 << 480 * 15
                             << QStringLiteral("Now the resolution is 800*480.");
    // Twips that are no whole number of pixels keep their decimals, and only those.
    QTest::newRow("fraction") << 10000 << 7500
                              << QStringLiteral("Now the resolution is 666.666666666667*500.");
    // 12007 / 15 is 800.4666..., shown with 15 significant digits, while 6006 / 15 is exactly
    // 400.4 and gets no trailing zeros.
    QTest::newRow("half") << 12007 << 6006
                          << QStringLiteral("Now the resolution is 800.466666666667*400.4.");
}

void TestScreenTest::messageNamesTheSize()
{
    QFETCH(int, widthTwips);
    QFETCH(int, heightTwips);
    QFETCH(QString, secondLine);
    QCOMPARE(screentest::screenResolutionMessage(widthTwips, heightTwips),
             QStringLiteral("Sorry. You need at least 800*600 monitor resolution to start the "
                            "program.\r\n")
                 + secondLine);
}

void TestScreenTest::versionCaption_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("revision");
    QTest::addColumn<QString>("caption");
    // Ties the version constants to a literal caption, so raising a constant fails this row until
    // the literal is raised with it.
    QTest::newRow("this-release") << appversion::kMajor << appversion::kMinor
                                  << appversion::kRevision
                                  << QStringLiteral("Version: 1.2 build 111");
    QTest::newRow("no-leading-zeros") << 1 << 2 << 7 << QStringLiteral("Version: 1.2 build 7");
    QTest::newRow("two-digit-minor") << 2 << 10 << 0 << QStringLiteral("Version: 2.10 build 0");
}

void TestScreenTest::versionCaption()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, revision);
    QFETCH(QString, caption);
    QCOMPARE(appversion::versionCaption(major, minor, revision), caption);
}

QTEST_APPLESS_MAIN(TestScreenTest)
#include "test_screentest.moc"
