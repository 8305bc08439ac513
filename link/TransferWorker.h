#pragma once

#include "platform/UiThread.h"

#include <atomic>
#include <functional>
#include <thread>

// One transfer on a thread of its own (download, read-back, deletion,
// firmware): owns the thread, its stop request and the join.
//
// The body runs holding g_TransferLock, taken for it by start(), and may
// release and take it again while it waits for something else. It reaches
// the window only through platform::Controls and platform::desktop() (which
// run on the UI thread while it waits) and works on a snapshot of what it
// needs, never on the chip object, widgets or settings records.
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

    // Takes the transfer lock for a new thread and runs `body` on it. While
    // another transfer holds the lock or the programmer is reserved, or this
    // worker still runs, nothing starts: the busy box, false. UI thread.
    bool start(std::function<void()> body);
    // The body has not returned yet.
    bool isRunning() const { return m_running; }
    // Any thread.
    void requestStop();
    // Asks the body to stop and waits for its thread. Not from the body, nor
    // from one of its calls to the UI thread.
    void stop();

private:
    void join();

    std::thread m_thread;
    platform::StopRequest m_stop;
    std::atomic<bool> m_running{false};
};

// Asks every running transfer worker to stop, closes the programmer's device
// so that a read in progress returns at once, and waits for their threads:
// the end of the program.
void EndTransferWorkers();
