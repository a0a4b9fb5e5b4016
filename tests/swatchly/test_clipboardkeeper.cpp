/*
 * Checks the choice between quitting and serving the clipboard, first as a plain call with two
 * flags and then through a keeper object. The object cases pass two lambdas in place of real
 * queries, manager first and ownership second, so no clipboard manager has to run. A spy made
 * before begin() counts finished(), which has to come exactly once.
 */
#include "clipboardkeeper.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QtTest>

/** Copy & Exit's ending: quit when a manager takes the text, else serve until the
 *  clipboard belongs to another program. */
class TestClipboardKeeper : public QObject
{
    Q_OBJECT
private slots:
    void choose_data();
    void choose();
    void managerRunningQuitsAtOnce();
    void servesUntilOwnershipLost();
    void noOwnershipQuitsAtOnce();
};

// Serving needs both an owned clipboard and no manager; the other three combinations quit at once.
void TestClipboardKeeper::choose_data()
{
    QTest::addColumn<bool>("manager");
    QTest::addColumn<bool>("owns");
    QTest::addColumn<int>("choice");
    QTest::newRow("manager-takes-over") << true << true << int(ClipboardKeeper::Choice::QuitNow);
    QTest::newRow("no-manager-serve") << false << true << int(ClipboardKeeper::Choice::Serve);
    QTest::newRow("nothing-owned") << false << false << int(ClipboardKeeper::Choice::QuitNow);
    QTest::newRow("manager-nothing-owned")
        << true << false << int(ClipboardKeeper::Choice::QuitNow);
}

void TestClipboardKeeper::choose()
{
    QFETCH(bool, manager);
    QFETCH(bool, owns);
    QFETCH(int, choice);
    QCOMPARE(int(ClipboardKeeper::choose(manager, owns)), choice);
}

void TestClipboardKeeper::managerRunningQuitsAtOnce()
{
    QClipboard *cb = QGuiApplication::clipboard();
    cb->setText(QStringLiteral("#123456"));
    ClipboardKeeper keeper(cb, {[] { return true; }, [] { return true; }});
    QSignalSpy finished(&keeper, &ClipboardKeeper::finished);
    QCOMPARE(keeper.begin(), ClipboardKeeper::Choice::QuitNow);
    QTRY_COMPARE(finished.count(), 1);
}

void TestClipboardKeeper::servesUntilOwnershipLost()
{
    QClipboard *cb = QGuiApplication::clipboard();
    cb->setText(QStringLiteral("#123456"));
    bool owns = true;
    // owns is captured by reference, so the test can change the answer while the keeper is
    // serving.
    ClipboardKeeper keeper(cb, {[] { return false; }, [&owns] { return owns; }});
    QSignalSpy finished(&keeper, &ClipboardKeeper::finished);
    QCOMPARE(keeper.begin(), ClipboardKeeper::Choice::Serve);
    // The wait runs the event loop, so a finished() that was merely queued would be counted too.
    QTest::qWait(50);
    QCOMPARE(finished.count(), 0);
    // A change while we still own the clipboard (our own text again) keeps serving.
    cb->setText(QStringLiteral("#654321"));
    QTest::qWait(20);
    QCOMPARE(finished.count(), 0);
    // Another program takes the clipboard over.
    owns = false;
    // The flag was flipped before this call, so the ownership query already answers false when the
    // change is reported.
    cb->setText(QStringLiteral("someone else"));
    QTRY_COMPARE(finished.count(), 1);
    // A further change must not end the keeper twice.
    cb->setText(QStringLiteral("again"));
    QTest::qWait(20);
    QCOMPARE(finished.count(), 1);
}

void TestClipboardKeeper::noOwnershipQuitsAtOnce()
{
    ClipboardKeeper keeper(QGuiApplication::clipboard(),
                           {[] { return false; }, [] { return false; }});
    QSignalSpy finished(&keeper, &ClipboardKeeper::finished);
    QCOMPARE(keeper.begin(), ClipboardKeeper::Choice::QuitNow);
    QTRY_COMPARE(finished.count(), 1);
}

QTEST_MAIN(TestClipboardKeeper)
#include "test_clipboardkeeper.moc"
