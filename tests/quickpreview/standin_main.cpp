// A quick preview helper for tests. Each navigation appends one line to the file named by
// TAGLOOM_STANDIN_LOG: "pid|caption|url|base64 of the file's bytes at that moment".
// A file "<log>.refresh" appearing acts as F12 inside the window; "<log>.close" closes it.
#include "frmquickpreview.h"
#include "quickpreviewhost.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTimer>

#include <csignal>
#include <cstring>
#include <unistd.h>

int main(int argc, char *argv[])
{
    QString caption;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--caption") == 0)
            caption = QString::fromUtf8(argv[++i]);
    }
    std::signal(SIGPIPE, SIG_IGN);
    QApplication app(argc, argv);
    const QString log = qEnvironmentVariable("TAGLOOM_STANDIN_LOG");

    frmQuickPreviewWithFuckinIE::setBrowserFactory(
        [](QWidget *parent) { return new QLabel(parent); },
        [&](QWidget *, const QUrl &url) {
            QFile shown(url.toLocalFile());
            const QByteArray bytes = shown.open(QIODevice::ReadOnly) ? shown.readAll() : "?";
            QFile f(log);
            if (f.open(QIODevice::Append)) {
                f.write(QByteArray::number(::getpid()) + '|' + caption.toUtf8() + '|'
                        + url.toEncoded() + '|' + bytes.toBase64() + '\n');
            }
        });
    QuickPreviewHost host(caption, [](const QByteArray &bytes) {
        [[maybe_unused]] ssize_t n = ::write(STDOUT_FILENO, bytes.constData(), bytes.size());
    });
    QObject::connect(&host, &QuickPreviewHost::windowClosed, &app, &QCoreApplication::quit);
    QObject::connect(&host, &QuickPreviewHost::inputClosed, &app, &QCoreApplication::quit);
    host.listen(STDIN_FILENO);

    QTimer triggers;
    QObject::connect(&triggers, &QTimer::timeout, &app, [&] {
        if (!host.window())
            return;
        if (QFile::remove(log + QStringLiteral(".refresh")))
            emit host.window()->refreshRequested();
        if (QFile::remove(log + QStringLiteral(".close")))
            host.window()->close();
    });
    triggers.start(20);
    return app.exec();
}
