#include "previewbrowser.h"

#include "previewaddress.h"

#include <QFile>
#include <QMimeDatabase>
#include <QPointer>
#include <QWebEngineScript>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kSchemeName = QByteArray(previewaddress::kScheme);

bool isPreviewScheme(const QUrl &url)
{
    return url.scheme() == QLatin1String(previewaddress::kScheme);
}

/** Schemes that name what lies on this machine rather than on the network. */
bool isLocalScheme(const QUrl &url)
{
    const QString s = url.scheme();
    return s == QLatin1String("file") || s == QLatin1String("qrc")
        || s == QLatin1String("filesystem");
}

} // namespace

/** Serves the preview file for the page's address and files inside the document's folder
 *  for the rest; refuses everything else. */
class PreviewSchemeHandler : public QWebEngineUrlSchemeHandler
{
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void setPreview(const QString &previewFile, const QString &baseFolder)
    {
        m_previewFile = previewFile;
        m_baseFolder = baseFolder;
    }
    QUrl pageUrl() const { return previewaddress::pageUrl(m_previewFile, m_baseFolder); }

    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        const QString path = previewaddress::fileFor(job->requestUrl(), m_previewFile,
                                                     m_baseFolder);
        if (path.isEmpty() || job->requestMethod() != "GET") {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        // Opened without waiting (a FIFO put in place meanwhile would block the helper) and
        // served only while it is a regular file.
        const int fd = ::open(QFile::encodeName(path).constData(),
                              O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        struct stat st;
        if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            if (fd >= 0)
                ::close(fd);
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        auto *file = new QFile(job);
        if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            job->fail(QWebEngineUrlRequestJob::RequestFailed);
            return;
        }
        const QByteArray type =
            path == m_previewFile
                ? QByteArrayLiteral("text/html")
                : m_mimes.mimeTypeForFile(path, QMimeDatabase::MatchExtension).name().toLatin1();
        job->reply(type, file);
    }

private:
    QString m_previewFile;
    QString m_baseFolder;
    QMimeDatabase m_mimes;
};

namespace {

/** Refuses every request for a local file, and lets the page's scheme serve only what a
 *  page shows (the page itself, frames, pictures, stylesheets, scripts, fonts, media):
 *  never to a script's own request (XHR, fetch, workers, beacons). */
class PreviewRequestGuard : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        const QUrl url = info.requestUrl();
        if (isLocalScheme(url)) {
            info.block(true);
            return;
        }
        if (!isPreviewScheme(url))
            return;
        switch (info.resourceType()) {
        case QWebEngineUrlRequestInfo::ResourceTypeStylesheet:
            // As from a file page in a browser, a stylesheet must be one by its name: any
            // other file of the folder would otherwise be parsed and its rules readable.
            if (!url.path().endsWith(QLatin1String(".css"), Qt::CaseInsensitive))
                info.block(true);
            break;
        case QWebEngineUrlRequestInfo::ResourceTypeMainFrame:
        case QWebEngineUrlRequestInfo::ResourceTypeSubFrame:
        case QWebEngineUrlRequestInfo::ResourceTypeScript:
        case QWebEngineUrlRequestInfo::ResourceTypeImage:
        case QWebEngineUrlRequestInfo::ResourceTypeFontResource:
        case QWebEngineUrlRequestInfo::ResourceTypeMedia:
        case QWebEngineUrlRequestInfo::ResourceTypeFavicon:
            break;
        default:
            info.block(true);
        }
    }
};

/** Keeps the page where it is: only the preview itself loads in the main frame. */
class PreviewPage : public QWebEnginePage
{
public:
    PreviewPage(QWebEngineProfile *profile, PreviewSchemeHandler *handler, QObject *parent)
        : QWebEnginePage(profile, parent), m_handler(handler)
    {}

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        if (isLocalScheme(url))
            return false;
        if (!isMainFrame)
            return true;
        return url.adjusted(QUrl::RemoveFragment) == m_handler->pageUrl();
    }

private:
    PreviewSchemeHandler *m_handler;
};

} // namespace

void PreviewBrowser::prepareEngine()
{
    // Every canvas counts as tainted, as one showing a file page's pictures is in a
    // browser: pictures of the document's folder (which may be the whole home folder)
    // are shown, never read back.
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--disable-reading-from-canvas"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --disable-reading-from-canvas").trimmed());

    QWebEngineUrlScheme scheme(kSchemeName);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    // Each document of the scheme has an origin of its own, as file pages have in a
    // browser. Requests that go by CORS (web fonts) may reach the scheme; a script's own
    // requests (XHR, fetch) never do, the request guard refuses them.
    scheme.setFlags(QWebEngineUrlScheme::NoAccessAllowed | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

PreviewBrowser::PreviewBrowser(QWidget *parent) : QWebEngineView(parent)
{
    // A profile of its own, kept in memory only: nothing of a previewed page persists.
    auto *profile = new QWebEngineProfile(this);
    m_handler = new PreviewSchemeHandler(profile);
    profile->installUrlSchemeHandler(kSchemeName, m_handler);
    profile->setUrlRequestInterceptor(new PreviewRequestGuard(profile));
    connect(profile, &QWebEngineProfile::downloadRequested, this,
            [](QWebEngineDownloadRequest *download) { download->cancel(); });

    QWebEngineSettings *s = profile->settings();
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    setPage(new PreviewPage(profile, m_handler, this));
    connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) {
        if (!ok || !m_restoreScroll)
            return;
        m_restoreScroll = false;
        page()->runJavaScript(
            QStringLiteral("window.scrollTo(%1, %2)").arg(m_scroll.x()).arg(m_scroll.y()),
            QWebEngineScript::ApplicationWorld);
    });
}

PreviewBrowser::~PreviewBrowser()
{
    // The page goes before the profile it was made with.
    delete page();
}

void PreviewBrowser::showPreview(const QUrl &previewFile, const QUrl &baseFolder)
{
    m_handler->setPreview(previewFile.toLocalFile(),
                          baseFolder.isEmpty() ? QString() : baseFolder.toLocalFile());
    const QUrl page = m_handler->pageUrl();
    // The same address again would be served from memory: reload it instead, at the place
    // the reader had scrolled to (read in a world of its own, apart from the page's scripts).
    if (url().adjusted(QUrl::RemoveFragment) == page) {
        QPointer<PreviewBrowser> self(this);
        this->page()->runJavaScript(QStringLiteral("[window.scrollX, window.scrollY]"),
                                    QWebEngineScript::ApplicationWorld, [self](const QVariant &v) {
                                        if (!self)
                                            return;
                                        const QVariantList xy = v.toList();
                                        self->m_restoreScroll = xy.size() == 2;
                                        if (self->m_restoreScroll)
                                            self->m_scroll = QPointF(xy.at(0).toDouble(),
                                                                     xy.at(1).toDouble());
                                        self->reload();
                                    });
    } else {
        m_restoreScroll = false;
        load(page);
    }
}
