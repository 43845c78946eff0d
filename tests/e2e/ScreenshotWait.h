#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QThread>

#include <chrono>
#include <functional>

namespace e2e {

// Takes screenshots with `take` until `done` accepts one or `timeout`
// passes, `pause` apart; returns the last.
inline QImage screenshotWhen(const std::function<QImage()> &take, const std::function<bool(const QImage &)> &done,
                             std::chrono::milliseconds timeout, std::chrono::milliseconds pause)
{
    QElapsedTimer waited;
    waited.start();
    QImage shot = take();
    while (!done(shot) && waited.elapsed() < timeout.count()) {
        QThread::msleep(static_cast<unsigned long>(pause.count()));
        shot = take();
    }
    return shot;
}

} // namespace e2e
