#pragma once

#include "pagecheck.h"

#include <QList>
#include <QObject>

#include <atomic>
#include <memory>

class QThread;

/**
 * Runs one page check at a time on a worker thread, so that the window keeps answering
 * while tidy reads a large page. A new start() or cancel() drops the check under way: its
 * thread runs out on its own (tidy cannot be stopped mid-parse) and its result is never
 * reported.
 */
class CheckRunner : public QObject
{
    Q_OBJECT

public:
    explicit CheckRunner(QObject *parent = nullptr);
    ~CheckRunner() override;

    void start(const QByteArray &utf8, const pagecheck::Options &options = {});
    void cancel();
    bool isRunning() const { return m_running; }
    /** Waits for the worker of the check under way (for tests and for shutting down). */
    bool wait(int milliseconds = -1);

signals:
    /** Rough progress of the check under way, 0 to 100. */
    void progressed(int percent);
    void finished(const pagecheck::Result &result);
    void cancelled();

private:
    struct Job {
        std::atomic_bool cancel{false};
        std::atomic_int percent{0};
    };
    std::shared_ptr<Job> m_job;
    QThread *m_thread = nullptr; // the worker of the check under way
    QList<QThread *> m_threads;  // every worker still running, dropped ones too
    bool m_running = false;
};
