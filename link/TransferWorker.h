#pragma once

#include "platform/UiThread.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <thread>
#include <type_traits>

// What the window shows of a transfer's end: its closing lines or box, its
// controls enabled again. It runs on the UI thread once the transfer is over.
using TransferEnding = std::function<void()>;

// One transfer on a thread of its own (download, read-back, deletion,
// firmware): owns the thread, its stop request and the join. Made and used on
// the UI thread.
//
// The body runs holding g_TransferLock, taken for it by start(), and may
// release and take it again while it waits for something else. It reaches
// the window only through platform::Controls and platform::desktop() (which
// run on the UI thread while it waits) and works on a snapshot of what it
// needs, never on the chip object, widgets or settings records.
//
// A body may return a TransferEnding. The transfer is over, its lock let go,
// before the window learns that it ended: the ending runs after that, and
// until it has run isRunning() stays true, so that a command given the moment
// the window shows the end finds the programmer free.
//
// Asked to stop, the body's next read of the programmer fails, its calls to
// the UI thread that have not started return at once (a box answers Cancel),
// and platform::stopRequested() is true on its thread: it then ends as after a
// communication failure.
class TransferWorker {
public:
    TransferWorker();
    ~TransferWorker();  // stop()
    TransferWorker(const TransferWorker&) = delete;
    TransferWorker& operator=(const TransferWorker&) = delete;

    // Takes the transfer lock for a new thread and runs `body` on it; `body`
    // returns nothing or its TransferEnding. While another transfer holds the
    // lock or the programmer is reserved, or this worker's transfer has not
    // ended, nothing starts: the busy box, false.
    template <class Body>
    bool start(Body body)
    {
        if constexpr (std::is_void_v<std::invoke_result_t<Body&>>)
            return startBody([body = std::move(body)]() mutable {
                body();
                return TransferEnding();
            });
        else
            return startBody(std::move(body));
    }
    // The transfer has not ended: its body runs, or its end is not shown yet.
    bool isRunning() const { return m_running; }
    // Any thread.
    void requestStop();
    // Asks the body to stop and waits for its thread; its ending is dropped.
    // Not from the body, nor from one of its calls to the UI thread.
    void stop();

private:
    bool startBody(std::function<TransferEnding()> body);
    // The body's last step, on its thread: lets the lock go, then posts the end.
    void finish(TransferEnding ending);
    void join();

    std::thread m_thread;
    platform::StopRequest m_stop;
    std::atomic<bool> m_running{false};
    QObject m_endings;  // receives the posted end; what it still holds goes with the worker
};

// Asks every running transfer worker to stop, closes the programmer's device
// so that a read in progress returns at once, and waits for their threads:
// the end of the program.
void EndTransferWorkers();
