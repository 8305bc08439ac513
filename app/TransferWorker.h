#pragma once

#include <atomic>
#include <functional>
#include <thread>

// One worker thread for transfers: runs one piece of work at a time. The work
// reaches widgets only through calls carried out on the UI thread.
class TransferWorker {
public:
    TransferWorker() = default;
    // Waits for running work (see wait()).
    ~TransferWorker();
    TransferWorker(const TransferWorker&) = delete;
    TransferWorker& operator=(const TransferWorker&) = delete;

    bool running() const { return m_running; }
    // Runs `work` on a new thread; false, with nothing started, while earlier
    // work still runs.
    bool start(std::function<void()> work);
    // On the UI thread: waits for the work to end, carrying out its calls to
    // the UI thread meanwhile.
    void wait();

private:
    std::thread m_thread;
    std::atomic<bool> m_running{false};
};
