/*
 * Shows a local file in an embedded browser that fills a top-level window. One function makes the
 * browser widget and another steers it; both are shared by all windows, can be replaced through
 * setBrowserFactory(), and fall back to built-in ones while empty. F12 only emits
 * refreshRequested(), so the receiver has to call navigate() for anything to be shown again.
 */
#include "frmquickpreview.h"

#include "shell/strings.h"
#include "common/twips.h"

#include <QLabel>
#include <QShortcut>

#ifdef TAGLOOM_HAVE_WEBENGINE
#include <QWebEngineView>
#endif

namespace {
frmQuickPreviewWithFuckinIE::BrowserFactory &factory()
{
    // A local static is built on first use, so it is ready even if called during static
    // initialisation.
    static frmQuickPreviewWithFuckinIE::BrowserFactory f;
    return f;
}
frmQuickPreviewWithFuckinIE::Navigator &navigator()
{
    static frmQuickPreviewWithFuckinIE::Navigator n;
    return n;
}

QWidget *makeDefaultBrowser(QWidget *parent)
{
#ifdef TAGLOOM_HAVE_WEBENGINE
    return new QWebEngineView(parent);
#else
    auto *label = new QLabel(QStringLiteral("This build has no embedded browser."), parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
#endif
}

void defaultNavigate(QWidget *browser, const QUrl &url)
{
#ifdef TAGLOOM_HAVE_WEBENGINE
    if (auto *view = qobject_cast<QWebEngineView *>(browser)) {
        // Loading the same address again would be served from memory: reload instead.
        if (view->url() == url)
            view->reload();
        else
            view->load(url);
    }
#else
    Q_UNUSED(browser);
    Q_UNUSED(url);
#endif
}
} // namespace

void frmQuickPreviewWithFuckinIE::setBrowserFactory(BrowserFactory f, Navigator n)
{
    // The factory matters to windows made from now on; the navigator is looked up at each
    // navigate(), so open windows change too.
    factory() = std::move(f);
    navigator() = std::move(n);
}

frmQuickPreviewWithFuckinIE::frmQuickPreviewWithFuckinIE(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint
                          | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmQuickPreviewWithFuckinIE"));
    // Closing destroys the window, so a plain pointer to it must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(LoadResString(141));
    // Has to be set before any resize event arrives, since resizeEvent() uses it unchecked.
    FuckIE = factory() ? factory()(this) : makeDefaultBrowser(this);
    FuckIE->setObjectName(QStringLiteral("FuckIE"));
    FuckIE->setGeometry(0, 0, twips::toPixels(7095), twips::toPixels(5415));
    resize(twips::toPixels(7095), twips::toPixels(5415));
    auto *f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
    connect(f12, &QShortcut::activated, this, &frmQuickPreviewWithFuckinIE::refreshRequested);
}

void frmQuickPreviewWithFuckinIE::navigate(const QString &path)
{
    // fromLocalFile() keeps special characters part of the name: in /tmp/a#b.html the # does not
    // start a fragment.
    m_lastUrl = QUrl::fromLocalFile(path);
    if (navigator())
        navigator()(FuckIE, m_lastUrl);
    else
        defaultNavigate(FuckIE, m_lastUrl);
}

void frmQuickPreviewWithFuckinIE::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The design's offsets (outer size less 100 by 400 twips) are the frame and title bar of
    // the window; the browser fills the client area, its corner at 0, 0.
    FuckIE->setGeometry(0, 0, width(), height());
}
