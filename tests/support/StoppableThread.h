#pragma once

#include "platform/UiThread.h"
#include "tests/support/EventWait.h"

#include <atomic>
#include <thread>

// A test's thread running `body` once, with a stop request of its own bound
// to it: asked to stop, its waits for the UI thread return at once. It is
// asked to stop before it is joined, so that a failed check never leaves the
// test waiting for a thread that waits for events no one runs any more.
class StoppableThread {
public:
    template <class Body>
    explicit StoppableThread(Body body)
        : m_thread([this, body] {
              platform::bindStopRequest(&stop);
              body();
              platform::bindStopRequest(nullptr);
              finished = true;
          })
    {
    }
    ~StoppableThread()
    {
        stop.request();
        m_thread.join();
    }
    StoppableThread(const StoppableThread&) = delete;
    StoppableThread& operator=(const StoppableThread&) = delete;

    // Whether the body ends within kEventWaitMs while this thread runs no events.
    bool finishesWithoutEvents() const
    {
        return WaitWithoutEvents([this] { return finished.load(); });
    }
    // Whether the body ends within kEventWaitMs while this thread runs its events.
    bool finishesWithEvents() const
    {
        return ProcessEventsUntil([this] { return finished.load(); });
    }

    platform::StopRequest stop;
    std::atomic<bool> finished{false};

private:
    std::thread m_thread;
};
