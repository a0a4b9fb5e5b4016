#pragma once

#include <QUrl>
#include <QWidget>

#include <functional>

/**
 * The quick preview window of the helper program: a browser showing the preview file.
 * The browser comes from a factory, so the window itself needs no browser engine and
 * tests give it a stand-in.
 */
class frmQuickPreviewWithFuckinIE : public QWidget
{
    Q_OBJECT

public:
    /** Makes the embedded browser. */
    using BrowserFactory = std::function<QWidget *(QWidget *parent)>;
    /** Tells a browser made by the factory to show a URL (again: a reload). */
    using Navigator = std::function<void(QWidget *browser, const QUrl &url)>;
    static void setBrowserFactory(BrowserFactory factory, Navigator navigator);

    explicit frmQuickPreviewWithFuckinIE(const QString &caption, QWidget *parent = nullptr);

    QWidget *FuckIE = nullptr;
    void navigate(const QUrl &url);
    QUrl lastUrl() const { return m_lastUrl; }

signals:
    /** F12 inside the window: the editor is to rewrite the preview file and show it again. */
    void refreshRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QUrl m_lastUrl;
};
