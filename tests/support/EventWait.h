#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <chrono>
#include <thread>

// How long a test waits for an event of another thread at most.
constexpr int kEventWaitMs = 60000;

// Handles this thread's events as promptly as a window's own loop does (a
// worker waiting for the UI thread is not kept waiting) until `done` holds or
// kEventWaitMs have passed; whether it holds.
template <class Done>
bool ProcessEventsUntil(Done done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < kEventWaitMs) {
        QCoreApplication::processEvents();
        QThread::usleep(200);
    }
    return done();
}

// Waits until `done` holds or kEventWaitMs have passed without running this
// thread's events (a worker waiting for the UI thread stays waiting); whether
// it holds.
template <class Done>
bool WaitWithoutEvents(Done done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kEventWaitMs);
    while (!done() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return done();
}
