#include "quickpreviewhost.h"

#include "frmquickpreview.h"

#include <QSocketNotifier>

#include <cerrno>
#include <unistd.h>

QuickPreviewHost::QuickPreviewHost(const QString &caption, Writer write, QObject *parent)
    : QObject(parent), m_caption(caption), m_write(std::move(write))
{}

QuickPreviewHost::~QuickPreviewHost()
{
    delete m_window;
}

void QuickPreviewHost::listen(int fd)
{
    m_fd = fd;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuickPreviewHost::readInput);
}

void QuickPreviewHost::readInput()
{
    char buffer[65536];
    const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
    if (n > 0) {
        feed(QByteArray(buffer, n));
        return;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    // End of input or a broken pipe: nobody will ask for a preview any more.
    m_notifier->setEnabled(false);
    emit inputClosed();
}

void QuickPreviewHost::feed(const QByteArray &bytes)
{
    m_lines.append(bytes);
    QByteArray line;
    while (m_lines.takeLine(&line)) {
        const previewchannel::Message m = previewchannel::parse(line);
        if (m.kind == previewchannel::Message::Kind::Show)
            show(m.url, m.base);
        // An update only follows the text in a window that is open; it never takes the
        // focus from the editor.
        else if (m.kind == previewchannel::Message::Kind::Update && m_window)
            m_window->navigate(m.url, m.base);
    }
}

void QuickPreviewHost::show(const QUrl &url, const QUrl &baseFolder)
{
    if (!m_window) {
        m_window = new frmQuickPreviewWithFuckinIE(m_caption);
        connect(m_window, &frmQuickPreviewWithFuckinIE::refreshRequested, this,
                [this] { m_write(previewchannel::refreshEvent()); });
        connect(m_window, &QObject::destroyed, this, &QuickPreviewHost::windowClosed);
    }
    m_window->navigate(url, baseFolder);
    // Shown again, it only comes forward; either way it takes the focus.
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}
