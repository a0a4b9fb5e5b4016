#include "common/busywork.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWidget>

namespace {

int g_depth = 0; // BusyWork objects alive; only the outermost shows a window

constexpr int kBarSteps = 1000;

// The window system's close button is not user input to the event loop: while the work
// runs it is refused, so no window closes (and asks its questions) in the middle of it.
class CloseRefuser : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close && event->spontaneous()) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

CloseRefuser *g_refuser = nullptr;

} // namespace

BusyWork::BusyWork(QWidget *window, const QString &caption) : BusyWork(window, caption, Timing()) {}

BusyWork::BusyWork(QWidget *window, const QString &caption, Timing timing)
    : m_window(window), m_caption(caption), m_timing(timing), m_outermost(g_depth == 0)
{
    ++g_depth;
    m_clock.start();
    if (!m_outermost)
        return;
    if (QCoreApplication::instance()) {
        g_refuser = new CloseRefuser;
        QCoreApplication::instance()->installEventFilter(g_refuser);
    }
}

BusyWork::~BusyWork()
{
    if (m_shown) {
        // Hidden first: a window-modal window deleted while shown leaves its parent taking
        // no keys or clicks under some window systems.
        m_shown->hide();
        delete m_shown.data();
        if (m_window && m_window->isVisible())
            m_window->window()->activateWindow();
    }
    --g_depth;
    if (!m_outermost)
        return;
    if (m_cursorSet)
        QApplication::restoreOverrideCursor();
    delete g_refuser; // its destructor takes it off the application
    g_refuser = nullptr;
}

bool BusyWork::active()
{
    return g_depth > 0;
}

void BusyWork::progress(qint64 done, qint64 total)
{
    const qint64 now = m_clock.elapsed();
    if (now - m_lastPump < m_timing.pumpMs)
        return;
    m_lastPump = now;
    // The busy pointer comes with the first pump (work that ends at once would make it
    // flicker), unless the work shows a pointer of its own.
    if (m_outermost && !m_cursorSet && qobject_cast<QApplication *>(QCoreApplication::instance())
        && !QApplication::overrideCursor()) {
        QApplication::setOverrideCursor(Qt::BusyCursor);
        m_cursorSet = true;
    }
    if (m_outermost && !m_shown && now >= m_timing.showMs)
        show();
    if (m_bar && total > 0)
        m_bar->setValue(int(qBound(qint64(0), done * kBarSteps / total, qint64(kBarSteps))));
    // Repaints, timers and the window system's questions, but no keys or clicks: those are
    // kept for after the work, so nothing is typed into a text that is being changed.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_lastPump = m_clock.elapsed();
}

void BusyWork::show()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    auto *w = new QWidget(m_window, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    w->setObjectName(QStringLiteral("frmBusy"));
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->setWindowModality(m_window ? Qt::WindowModal : Qt::ApplicationModal);
    w->setWindowTitle(m_window ? m_window->window()->windowTitle()
                               : QGuiApplication::applicationDisplayName());
    auto *layout = new QVBoxLayout(w);
    auto *label = new QLabel(m_caption, w);
    label->setObjectName(QStringLiteral("lblBusy"));
    m_bar = new QProgressBar(w);
    m_bar->setObjectName(QStringLiteral("barBusy"));
    m_bar->setRange(0, kBarSteps);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    layout->addWidget(label);
    layout->addWidget(m_bar);
    w->setMinimumWidth(320);
    w->adjustSize();
    if (m_window) {
        const QRect frame = m_window->window()->geometry();
        w->move(frame.center() - w->rect().center());
    }
    m_shown = w;
    w->show();
}
