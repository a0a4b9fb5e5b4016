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
    /** The same, with the folder the page's relative files come from (empty: none). */
    using PreviewNavigator =
        std::function<void(QWidget *browser, const QUrl &url, const QUrl &baseFolder)>;
    static void setBrowserFactory(BrowserFactory factory, Navigator navigator);
    static void setBrowserFactory(BrowserFactory factory, PreviewNavigator navigator);

    explicit frmQuickPreviewWithFuckinIE(const QString &caption, QWidget *parent = nullptr);

    QWidget *FuckIE = nullptr;
    void navigate(const QUrl &url, const QUrl &baseFolder = QUrl());
    QUrl lastUrl() const { return m_lastUrl; }
    QUrl lastBaseFolder() const { return m_lastBase; }

signals:
    /** F12 inside the window: the editor is to rewrite the preview file and show it again. */
    void refreshRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QUrl m_lastUrl;
    QUrl m_lastBase;
};
