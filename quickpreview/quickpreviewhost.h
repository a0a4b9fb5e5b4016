#pragma once

#include "previewchannel.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QSocketNotifier;
class frmQuickPreviewWithFuckinIE;

/**
 * The helper's side of the pipe: takes the editor's commands, keeps the quick preview
 * window (made on the first "show") and reports F12 inside it back as "refresh".
 */
class QuickPreviewHost : public QObject
{
    Q_OBJECT

public:
    using Writer = std::function<void(const QByteArray &bytes)>;

    QuickPreviewHost(const QString &caption, Writer write, QObject *parent = nullptr);
    ~QuickPreviewHost() override;

    /** Reads commands from a file descriptor (the standard input) as they arrive. */
    void listen(int fd);
    /** Bytes from the editor, in whatever pieces they came. */
    void feed(const QByteArray &bytes);

    frmQuickPreviewWithFuckinIE *window() const { return m_window; }

signals:
    /** The user closed the window: the helper ends, the editor makes a new one next time. */
    void windowClosed();
    /** The editor closed the pipe (it ended): the helper ends too. */
    void inputClosed();

private:
    void show(const QUrl &url, const QUrl &baseFolder);
    void readInput();

    QString m_caption;
    Writer m_write;
    previewchannel::LineBuffer m_lines;
    QPointer<frmQuickPreviewWithFuckinIE> m_window;
    QSocketNotifier *m_notifier = nullptr;
    int m_fd = -1;
};
