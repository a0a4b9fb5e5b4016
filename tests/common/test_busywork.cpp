// Long work on the interface thread: while it runs, timers and posted events go on (keys
// from the window system wait for its end: the event loop's own ExcludeUserInputEvents,
// which only a real window system can show); a progress window shows only once the work
// has taken long enough.
#include "common/busywork.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QWidget>
#include <QtTest>

namespace {

// Counts the posted events it is sent.
class Counter : public QWidget
{
public:
    int others = 0;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            ++others;
        return QWidget::event(e);
    }
};

} // namespace

class TestBusyWork : public QObject
{
    Q_OBJECT

private slots:
    void timersAndPostedEventsRunDuringTheWork();
    void pumpsNoMoreOftenThanItsInterval();
    void progressWindow_data();
    void progressWindow();
    void onlyTheOutermostWorkShowsAWindow();
    void busyPointerOnlyForWorkThatPumps();
};

void TestBusyWork::timersAndPostedEventsRunDuringTheWork()
{
    Counter w;
    w.show();
    bool fired = false;
    {
        BusyWork work(&w, QStringLiteral("Working..."), {0, 1000000});
        QVERIFY(BusyWork::active());
        QCoreApplication::postEvent(&w, new QEvent(QEvent::User));
        QTimer::singleShot(0, &w, [&] { fired = true; });
        work.progress(1, 2);
        QVERIFY(fired);
        QCOMPARE(w.others, 1);
        QVERIFY(!work.shownWindow()); // not yet due
    }
    QVERIFY(!BusyWork::active());
}

void TestBusyWork::pumpsNoMoreOftenThanItsInterval()
{
    Counter w;
    BusyWork work(&w, QStringLiteral("Working..."), {1000000, 1000000});
    QCoreApplication::postEvent(&w, new QEvent(QEvent::User));
    for (int i = 0; i < 1000; ++i)
        work.progress(i, 1000);
    QCOMPARE(w.others, 0); // no pump was due: the work is not slowed by one per call
}

void TestBusyWork::progressWindow_data()
{
    QTest::addColumn<qint64>("done");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<int>("bar");
    QTest::newRow("start") << qint64(0) << qint64(200) << 0;
    QTest::newRow("a quarter") << qint64(50) << qint64(200) << 250;
    QTest::newRow("done") << qint64(200) << qint64(200) << 1000;
    QTest::newRow("past the end") << qint64(300) << qint64(200) << 1000;
    QTest::newRow("huge counts") << (qint64(3) << 40) << (qint64(4) << 40) << 750;
    QTest::newRow("no total") << qint64(5) << qint64(0) << 0;
}

void TestBusyWork::progressWindow()
{
    QFETCH(qint64, done);
    QFETCH(qint64, total);
    QFETCH(int, bar);
    QWidget main;
    main.setWindowTitle(QStringLiteral("Tagloom"));
    main.show();
    QPointer<QWidget> shown;
    {
        BusyWork work(&main, QStringLiteral("Opening page.htm..."), {0, 0});
        work.progress(done, total);
        shown = work.shownWindow();
        QVERIFY(shown);
        QVERIFY(shown->isVisible());
        QCOMPARE(shown->windowTitle(), QStringLiteral("Tagloom"));
        QCOMPARE(shown->findChild<QLabel *>(QStringLiteral("lblBusy"))->text(),
                 QStringLiteral("Opening page.htm..."));
        QCOMPARE(shown->findChild<QProgressBar *>(QStringLiteral("barBusy"))->value(), bar);
    }
    QVERIFY(!shown); // gone with the work
}

void TestBusyWork::onlyTheOutermostWorkShowsAWindow()
{
    QWidget main;
    BusyWork outer(&main, QStringLiteral("Replacing..."), {0, 1000000});
    {
        BusyWork inner(&main, QStringLiteral("Inner..."), {0, 0});
        inner.progress(1, 2);
        QVERIFY(!inner.shownWindow());
    }
    QVERIFY(BusyWork::active());
}

void TestBusyWork::busyPointerOnlyForWorkThatPumps()
{
    QWidget w;
    w.show();
    {
        // Work that ends before its first pump: no pointer flickers.
        BusyWork work(&w, QStringLiteral("Quick..."), {1000000, 1000000});
        work.progress(1, 2);
        QVERIFY(!QApplication::overrideCursor());
    }
    {
        BusyWork work(&w, QStringLiteral("Long..."), {0, 1000000});
        work.progress(1, 2);
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    }
    QVERIFY(!QApplication::overrideCursor());
    // Work that shows a pointer of its own keeps it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    {
        BusyWork work(&w, QStringLiteral("Converting..."), {0, 1000000});
        work.progress(1, 2);
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QApplication::restoreOverrideCursor();
    QVERIFY(!QApplication::overrideCursor());
}

QTEST_MAIN(TestBusyWork)
#include "test_busywork.moc"
