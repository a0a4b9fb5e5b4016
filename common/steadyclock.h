#pragma once

#include <QElapsedTimer>

#include <functional>
#include <memory>

/** A clock for timed work that tests can replace: milliseconds on a monotonic clock,
 *  counted from this call. */
inline std::function<qint64()> steadyClockMs()
{
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    return [timer] { return timer->elapsed(); };
}
