/*
 * Shows a preview in a top-level window whose browser widget and way of loading a URL are both
 * supplied from outside through two process-wide function objects. The browser is made once, in
 * the constructor, so the factory must be set before a window is created. The navigator is looked
 * up again on each navigate() call, so replacing it also affects windows already open.
 */
#include "frmquickpreview.h"

#include "common/twips.h"

#include <QLabel>
#include <QShortcut>

namespace {
// A function-local static is built on first use, so it is ready however early a caller sets it; it
// stays empty until then.
frmQuickPreviewWithFuckinIE::BrowserFactory &factory()
{
    static frmQuickPreviewWithFuckinIE::BrowserFactory f;
    return f;
}
frmQuickPreviewWithFuckinIE::PreviewNavigator &navigator()
{
    static frmQuickPreviewWithFuckinIE::PreviewNavigator n;
    return n;
}

QWidget *makePlaceholder(QWidget *parent)
{
    auto *label = new QLabel(frmQuickPreviewWithFuckinIE::tr("This build has no embedded browser."),
                             parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}
} // namespace

void frmQuickPreviewWithFuckinIE::setBrowserFactory(BrowserFactory f, Navigator n)
{
    setBrowserFactory(std::move(f),
                      PreviewNavigator(
                          [n = std::move(n)](QWidget *browser, const QUrl &url, const QUrl &) {
                              // The wrapper itself is never empty, so navigate()'s own check
                              // passes even when n is empty; the test has to be here.
                              if (n)
                                  n(browser, url);
                          }));
}

void frmQuickPreviewWithFuckinIE::setBrowserFactory(BrowserFactory f, PreviewNavigator n)
{
    factory() = std::move(f);
    navigator() = std::move(n);
}

frmQuickPreviewWithFuckinIE::frmQuickPreviewWithFuckinIE(const QString &caption, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint
                          | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmQuickPreviewWithFuckinIE"));
    // Closing destroys the window, so it must be created with new, and pointers to it dangle
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption);
    FuckIE = factory() ? factory()(this) : makePlaceholder(this);
    FuckIE->setObjectName(QStringLiteral("FuckIE"));
    FuckIE->setGeometry(0, 0, twips::toPixels(7095), twips::toPixels(5415));
    resize(twips::toPixels(7095), twips::toPixels(5415));
    // The shortcut belongs to the window, so it fires whichever child has the focus,
    // the browser included.
    auto *f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
    f12->setContext(Qt::WindowShortcut);
    connect(f12, &QShortcut::activated, this, &frmQuickPreviewWithFuckinIE::refreshRequested);
}

void frmQuickPreviewWithFuckinIE::navigate(const QUrl &url, const QUrl &baseFolder)
{
    // Recorded before the check, so lastUrl() and lastBaseFolder() report the request even with no
    // navigator set.
    m_lastUrl = url;
    m_lastBase = baseFolder;
    if (navigator())
        navigator()(FuckIE, url, baseFolder);
}

void frmQuickPreviewWithFuckinIE::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The design's offsets (outer size less 100 by 400 twips) are the frame and title bar of
    // the window; the browser fills the client area, its corner at 0, 0.
    FuckIE->setGeometry(0, 0, width(), height());
}
