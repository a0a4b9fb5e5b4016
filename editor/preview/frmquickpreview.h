#pragma once

#include <QUrl>
#include <QWidget>

#include <functional>

/**
 * The quick preview window: an embedded browser showing the preview file. The browser is
 * made only when the window is first made, so the editor starts without a browser engine.
 */
class frmQuickPreviewWithFuckinIE : public QWidget
{
    Q_OBJECT

public:
    /** Makes the embedded browser; tests replace it with a stand-in. */
    using BrowserFactory = std::function<QWidget *(QWidget *parent)>;
    /** Tells a browser made by the factory to show a URL. */
    using Navigator = std::function<void(QWidget *browser, const QUrl &url)>;
    static void setBrowserFactory(BrowserFactory factory, Navigator navigator);

    explicit frmQuickPreviewWithFuckinIE(QWidget *parent = nullptr);

    QWidget *FuckIE = nullptr;
    void navigate(const QString &path);
    QUrl lastUrl() const { return m_lastUrl; }

signals:
    /** F12 inside the window: rewrite the preview file and show it again. */
    void refreshRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QUrl m_lastUrl;
};
