// The helper's window and its side of the pipe, with a stand-in browser.
#include "frmquickpreview.h"
#include "quickpreviewhost.h"
#include "previewchannel.h"
#include "common/twips.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <unistd.h>

class TestQuickPreviewHost : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void showMakesTheWindowAndNavigates();
    void showAgainReusesTheWindow();
    void showPassesTheDocumentFolder();
    void onlyWholeKnownLinesAct_data();
    void onlyWholeKnownLinesAct();
    void f12InsideTheWindowAsksForARefresh();
    void browserFillsTheWindow();
    void closingTheWindowEndsAndTheNextShowMakesANewOne();
    void endOfInputIsReported();
    void updateFollowsOnlyAnOpenWindow();

private:
    QList<QUrl> m_navigated;
    QByteArray m_output;
    std::unique_ptr<QuickPreviewHost> m_host;
};

void TestQuickPreviewHost::initTestCase()
{
    frmQuickPreviewWithFuckinIE::setBrowserFactory(
        [](QWidget *parent) { return new QLabel(parent); },
        [this](QWidget *, const QUrl &url) { m_navigated << url; });
}

void TestQuickPreviewHost::init()
{
    m_navigated.clear();
    m_output.clear();
    m_host = std::make_unique<QuickPreviewHost>(QStringLiteral("Quick Preview"),
                                                [this](const QByteArray &b) { m_output += b; });
}

void TestQuickPreviewHost::cleanup()
{
    m_host.reset();
}

void TestQuickPreviewHost::showMakesTheWindowAndNavigates()
{
    QVERIFY(!m_host->window());
    m_host->feed(previewchannel::showCommand(QStringLiteral("/tmp/tagloom 1/Tagloom.tmp.html")));
    frmQuickPreviewWithFuckinIE *w = m_host->window();
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral("Quick Preview"));
    QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!(w->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(w->windowFlags() & Qt::WindowCloseButtonHint);
    QCOMPARE(w->size(), QSize(twips::toPixels(7095), twips::toPixels(5415)));
    QCOMPARE(m_navigated,
             QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/tmp/tagloom 1/Tagloom.tmp.html"))});
    QCOMPARE(w->FuckIE->objectName(), QStringLiteral("FuckIE"));
    QVERIFY(m_output.isEmpty());
}

void TestQuickPreviewHost::showAgainReusesTheWindow()
{
    const QByteArray show = previewchannel::showCommand(QStringLiteral("/tmp/p.html"));
    m_host->feed(show);
    QPointer<frmQuickPreviewWithFuckinIE> first = m_host->window();
    first->hide();
    m_host->feed(show + show);
    QCOMPARE(m_host->window(), first.data());
    QVERIFY(first->isVisible());
    // Every show navigates again, which reloads the same file.
    QCOMPARE(m_navigated.size(), 3);
}

void TestQuickPreviewHost::showPassesTheDocumentFolder()
{
    QList<QUrl> folders;
    frmQuickPreviewWithFuckinIE::setBrowserFactory(
        [](QWidget *parent) { return new QLabel(parent); },
        [&](QWidget *, const QUrl &url, const QUrl &base) {
            m_navigated << url;
            folders << base;
        });
    m_host->feed(previewchannel::showCommand(QStringLiteral("/tmp/p.html"),
                                             QStringLiteral("/home/u/my site")));
    m_host->feed(previewchannel::showCommand(QStringLiteral("/tmp/p.html")));
    initTestCase();
    QCOMPARE(m_navigated.size(), 2);
    QCOMPARE(folders,
             (QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/home/u/my site")), QUrl()}));
    QCOMPARE(m_host->window()->lastBaseFolder(), QUrl());
}

void TestQuickPreviewHost::onlyWholeKnownLinesAct_data()
{
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<int>("navigations");
    QTest::newRow("split-in-the-middle")
        << QList<QByteArray>{"sh", "ow file:///tmp/a.h", "tml\n"} << 1;
    QTest::newRow("no-line-end-yet") << QList<QByteArray>{"show file:///tmp/a.html"} << 0;
    QTest::newRow("noise-around")
        << QList<QByteArray>{"hello\n\nshow file:///tmp/a.html\r\nrefresh\n"} << 1;
    QTest::newRow("web-address-refused") << QList<QByteArray>{"show https://example.org/\n"} << 0;
    QTest::newRow("two-in-one-piece") << QList<QByteArray>{"show file:///a\nshow file:///b\n"} << 2;
}

void TestQuickPreviewHost::onlyWholeKnownLinesAct()
{
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(int, navigations);
    for (const QByteArray &p : pieces)
        m_host->feed(p);
    QCOMPARE(m_navigated.size(), navigations);
    QCOMPARE(m_host->window() != nullptr, navigations > 0);
    QVERIFY(m_output.isEmpty());
}

void TestQuickPreviewHost::f12InsideTheWindowAsksForARefresh()
{
    m_host->feed(previewchannel::showCommand(QStringLiteral("/tmp/p.html")));
    frmQuickPreviewWithFuckinIE *w = m_host->window();
    QVERIFY(QTest::qWaitForWindowActive(w));
    // The browser has the focus, as after a click into the page.
    w->FuckIE->setFocusPolicy(Qt::StrongFocus);
    w->FuckIE->setFocus();
    QTest::keyClick(w->FuckIE, Qt::Key_F12);
    QCOMPARE(m_output, previewchannel::refreshEvent());
    QTest::keyClick(w, Qt::Key_F12);
    QCOMPARE(m_output, previewchannel::refreshEvent() + previewchannel::refreshEvent());
    // The refresh itself is the editor's: the helper shows nothing new on its own.
    QCOMPARE(m_navigated.size(), 1);
}

void TestQuickPreviewHost::browserFillsTheWindow()
{
    m_host->feed(previewchannel::showCommand(QStringLiteral("/tmp/p.html")));
    frmQuickPreviewWithFuckinIE *w = m_host->window();
    w->resize(600, 400);
    QCOMPARE(w->FuckIE->geometry(), QRect(0, 0, 600, 400));
    w->resize(200, 150);
    QCOMPARE(w->FuckIE->geometry(), QRect(0, 0, 200, 150));
}

void TestQuickPreviewHost::closingTheWindowEndsAndTheNextShowMakesANewOne()
{
    QSignalSpy closed(m_host.get(), &QuickPreviewHost::windowClosed);
    const QByteArray show = previewchannel::showCommand(QStringLiteral("/tmp/p.html"));
    m_host->feed(show);
    QPointer<frmQuickPreviewWithFuckinIE> first = m_host->window();
    first->close();
    QTRY_VERIFY(!first);
    QCOMPARE(closed.size(), 1);
    QVERIFY(!m_host->window());
    m_host->feed(show);
    QVERIFY(m_host->window());
    QCOMPARE(m_navigated.size(), 2);
}

void TestQuickPreviewHost::endOfInputIsReported()
{
    int fds[2];
    QCOMPARE(::pipe(fds), 0);
    QSignalSpy ended(m_host.get(), &QuickPreviewHost::inputClosed);
    m_host->listen(fds[0]);
    const QByteArray show = previewchannel::showCommand(QStringLiteral("/tmp/p.html"));
    QCOMPARE(::write(fds[1], show.constData(), show.size()), ssize_t(show.size()));
    QTRY_COMPARE(m_navigated.size(), 1);
    QCOMPARE(ended.size(), 0);
    ::close(fds[1]);
    QTRY_COMPARE(ended.size(), 1);
    ::close(fds[0]);
}

void TestQuickPreviewHost::updateFollowsOnlyAnOpenWindow()
{
    const QString page = QStringLiteral("/tmp/p.html");
    // No window yet: an update makes none.
    m_host->feed(previewchannel::updateCommand(page));
    QVERIFY(!m_host->window());
    QVERIFY(m_navigated.isEmpty());
    m_host->feed(previewchannel::showCommand(page));
    frmQuickPreviewWithFuckinIE *w = m_host->window();
    QVERIFY(w);
    // Hidden, it stays hidden: an update navigates but never shows or raises the window.
    w->hide();
    m_host->feed(previewchannel::updateCommand(page));
    QCOMPARE(m_host->window(), w);
    QVERIFY(!w->isVisible());
    QCOMPARE(m_navigated.size(), 2);
    QCOMPARE(m_navigated.last(), QUrl::fromLocalFile(page));
    QVERIFY(m_output.isEmpty());
}

QTEST_MAIN(TestQuickPreviewHost)
#include "test_quickpreviewhost.moc"
