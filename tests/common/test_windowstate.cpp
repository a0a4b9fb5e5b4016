/*
 * Checks the conversion from twips to pixels and the way the first window is shown. The window
 * part passes its wish through an environment variable, which is set before the calls and removed
 * afterwards.
 */
#include "common/twips.h"
#include "common/windowstate.h"

#include <QTest>
#include <QWidget>

class TestWindowState : public QObject
{
    Q_OBJECT

private slots:
    void twipsToPixels_data();
    void twipsToPixels();
    void firstShow_data();
    void firstShow();
};

void TestWindowState::twipsToPixels_data()
{
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("pixels");
    QTest::newRow("zero") << 0 << 0;
    QTest::newRow("one-pixel") << 15 << 1;
    QTest::newRow("text-field-width") << 8895 << 593;
    // 15 twips make a pixel, and the remainder is dropped: 29 / 15 gives 1, where rounding would
    // give 2.
    QTest::newRow("not-a-whole-pixel") << 29 << 1;
    QTest::newRow("button-height") << 375 << 25;
}

void TestWindowState::twipsToPixels()
{
    QFETCH(int, twips);
    QFETCH(int, pixels);
    QCOMPARE(twips::toPixels(twips), pixels);
    QCOMPARE(twips::rect(twips, 480, twips, 6135), QRect(pixels, 32, pixels, 409));
    // Only pixels survive the round trip: 29 twips become 1 pixel, which goes back to 15.
    QCOMPARE(twips::toPixels(twips::fromPixels(pixels)), pixels);
}

void TestWindowState::firstShow_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("minimised");
    QTest::newRow("unset") << QByteArray() << false;
    QTest::newRow("minimized") << QByteArray("minimized") << true;
    QTest::newRow("other") << QByteArray("maximized") << false;
}

void TestWindowState::firstShow()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, minimised);
    // Unset explicitly, since the variable may come from the caller's environment or from a row
    // that failed before its cleanup.
    if (value.isEmpty())
        qunsetenv("TAGLOOM_WINDOW_STATE");
    else
        qputenv("TAGLOOM_WINDOW_STATE", value);
    QCOMPARE(windowstate::minimisedWished(), minimised);
    QWidget window;
    windowstate::showFirstWindow(&window);
    QVERIFY(window.isVisible());
    QCOMPARE(bool(window.windowState() & Qt::WindowMinimized), minimised);
    qunsetenv("TAGLOOM_WINDOW_STATE");
}

// Unlike the appless main, this creates the QApplication that a QWidget needs.
QTEST_MAIN(TestWindowState)
#include "test_windowstate.moc"
