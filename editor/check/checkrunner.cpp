/*
 * Runs pagecheck::check on a worker thread and posts progress and result back as queued calls,
 * which the thread of this object then delivers. Each start makes a Job shared with its worker, so
 * a dropped worker can still read its flag. A posted call counts only while its Job is current and
 * not cancelled.
 */
#include "checkrunner.h"

#include <QThread>

CheckRunner::CheckRunner(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<pagecheck::Result>();
}

CheckRunner::~CheckRunner()
{
    cancel();
    // A worker reports to this object: none may outlive it.
    for (QThread *t : std::as_const(m_threads)) {
        t->wait();
        delete t;
    }
}

void CheckRunner::start(const QByteArray &utf8, const pagecheck::Options &options)
{
    if (m_job)
        m_job->cancel = true;
    auto job = std::make_shared<Job>();
    m_job = job;
    m_running = true;
    QThread *thread = QThread::create([this, job, utf8, options] {
        const pagecheck::Result result = pagecheck::check(
            utf8, options,
            [this, job](int line, int lines) {
                const int percent = lines > 0 ? int(qint64(line) * 100 / lines) : 0;
                if (percent > job->percent.exchange(percent))
                    QMetaObject::invokeMethod(
                        this,
                        [this, job, percent] {
                            if (m_job == job && !job->cancel)
                                emit progressed(percent);
                        },
                        Qt::QueuedConnection);
            },
            &job->cancel);
        QMetaObject::invokeMethod(
            this,
            [this, job, result] {
                if (m_job != job || job->cancel)
                    return;
                m_running = false;
                emit progressed(100);
                emit finished(result);
            },
            Qt::QueuedConnection);
    });
    m_threads.append(thread);
    m_thread = thread;
    connect(thread, &QThread::finished, this, [this, thread] {
        m_threads.removeOne(thread);
        // A newer start may already have replaced m_thread, which must then stay.
        if (m_thread == thread)
            m_thread = nullptr;
        thread->deleteLater();
    });
    thread->start(QThread::LowPriority);
}

void CheckRunner::cancel()
{
    if (!m_job)
        return;
    m_job->cancel = true;
    // A second cancel, or one after the result arrived, emits nothing.
    const bool was = m_running;
    m_running = false;
    if (was)
        emit cancelled();
}

bool CheckRunner::wait(int milliseconds)
{
    // True means the thread has ended, not that finished was emitted: the queued result still
    // needs the event loop.
    QThread *t = m_thread;
    return !t
        || t->wait(milliseconds < 0 ? QDeadlineTimer(QDeadlineTimer::Forever)
                                    : QDeadlineTimer(milliseconds));
}
