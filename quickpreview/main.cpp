// The quick preview helper: started by the editor with a pipe on its standard input and
// output; shows the preview file in an embedded browser while the editor asks for it.
#include "frmquickpreview.h"
#include "quickpreviewhost.h"

#include "common/commandline.h"
#include "common/programstart.h"
#include "common/textfile.h"

#include <QApplication>

#ifdef TAGLOOM_HAVE_WEBENGINE
#include "previewbrowser.h"
#endif

#include <cerrno>
#include <csignal>
#include <unistd.h>

int main(int argc, char *argv[])
{
    textfile::ignoreFileSizeSignal();
    const commandline::Result r = commandline::parse(
        {QStringLiteral("tagloom-quickpreview"),
         QStringLiteral("The editor's quick preview: started by Tagloom, it reads its commands "
                        "from standard input."),
         false,
         {{QStringLiteral("caption"), QStringLiteral("text"),
           QStringLiteral("The window's caption (default: Quick Preview).")}}},
        commandline::arguments(argc, argv));
    if (r.exit)
        return commandline::finish(r);
    // The default caption is given in the interface's language, once that is loaded.
    const bool captionGiven = r.values.contains(QStringLiteral("caption"));
    QString caption = r.values.value(QStringLiteral("caption"));
    // As root, the browser engine's sandbox cannot start: it is switched off then, and
    // only then. The engine needs shared GL contexts set before the application exists.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
#ifdef TAGLOOM_HAVE_WEBENGINE
    PreviewBrowser::prepareEngine();
#endif
    // An editor that went away must not kill the helper through a write: it ends on the
    // end of its input instead.
    std::signal(SIGPIPE, SIG_IGN);

    int toolkitArgc = 1;
    QApplication app(toolkitArgc, argv);
    programstart::prepare(app, QStringLiteral("Tagloom"), QStringLiteral("tagloom"));
    if (!captionGiven)
        caption = QCoreApplication::translate("quickpreview", "Quick Preview");

#ifdef TAGLOOM_HAVE_WEBENGINE
    frmQuickPreviewWithFuckinIE::setBrowserFactory(
        [](QWidget *parent) { return new PreviewBrowser(parent); },
        [](QWidget *browser, const QUrl &url, const QUrl &baseFolder) {
            if (auto *view = qobject_cast<PreviewBrowser *>(browser))
                view->showPreview(url, baseFolder);
        });
#endif

    QuickPreviewHost host(caption, [](const QByteArray &bytes) {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(STDOUT_FILENO, bytes.constData() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return;
            done += n;
        }
    });
    QObject::connect(&host, &QuickPreviewHost::windowClosed, &app, &QCoreApplication::quit);
    QObject::connect(&host, &QuickPreviewHost::inputClosed, &app, &QCoreApplication::quit);
    host.listen(STDIN_FILENO);
    return app.exec();
}
