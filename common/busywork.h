#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class QLabel;
class QProgressBar;
class QWidget;

/** A stretch of long work on the interface thread. The work calls progress() often; at
 *  most every pumpMs that lets the event loop run without user input, so windows repaint
 *  and answer the window system while keys and clicks wait until the work is done. Once
 *  the work has run showMs a small window shows the caption and the share done. */
class BusyWork
{
public:
    struct Timing {
        int pumpMs = 50;
        int showMs = 300;
    };

    /** window: the window the work is for (may be null); caption: what is being done,
     *  e.g. "Saving page.htm...". */
    BusyWork(QWidget *window, const QString &caption);
    BusyWork(QWidget *window, const QString &caption, Timing timing);
    ~BusyWork();
    BusyWork(const BusyWork &) = delete;
    BusyWork &operator=(const BusyWork &) = delete;

    /** done of total units of the work are finished. Cheap when no pump is due. */
    void progress(qint64 done, qint64 total);

    /** The progress window once it shows, else null. */
    QWidget *shownWindow() const { return m_shown; }

    /** Whether some BusyWork is running now. */
    static bool active();

private:
    void show();

    QPointer<QWidget> m_window;
    QString m_caption;
    Timing m_timing;
    QElapsedTimer m_clock;
    qint64 m_lastPump = 0;
    QPointer<QWidget> m_shown;
    QProgressBar *m_bar = nullptr;
    bool m_outermost = false;
    bool m_cursorSet = false;
};
