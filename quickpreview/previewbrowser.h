#pragma once

#include <QPointF>
#include <QUrl>
#include <QWebEngineView>

class PreviewSchemeHandler;

/**
 * The helper's embedded browser: shows the preview page as a browser would from the
 * document's own folder, and nothing else. The page comes under an address of its own
 * scheme (see previewaddress.h) whose every document has an origin of its own: the page
 * shows its pictures, stylesheets and scripts, but its scripts' own requests for them are
 * refused and no canvas can be read back, so not even a picture's pixels reach a script.
 * No file outside the folder is served, file: addresses are refused, and the page cannot
 * be navigated away or open windows. Network addresses load as in a browser.
 */
class PreviewBrowser : public QWebEngineView
{
    Q_OBJECT

public:
    /** Registers the preview scheme and sets the engine's switches: before the
     *  application object is made. */
    static void prepareEngine();

    explicit PreviewBrowser(QWidget *parent = nullptr);
    ~PreviewBrowser() override;

    /** Shows the preview file with relative names looked up in baseFolder (a file URL; an
     *  empty one: relative files name nothing). The same page again is reloaded. */
    void showPreview(const QUrl &previewFile, const QUrl &baseFolder);

private:
    PreviewSchemeHandler *m_handler = nullptr;
    // The scroll position to take back once a reload of the same page has finished.
    QPointF m_scroll;
    bool m_restoreScroll = false;
};
