#pragma once

#include <atomic>
#include <functional>
#include <stop_token>
#include <thread>

// One transfer at a time on a thread of its own. The work reaches the
// window only through calls carried out on the UI thread; finish() asks it to
// stop and waits for it while carrying those calls out.
class TransferWorker {
public:
    TransferWorker() = default;
    ~TransferWorker();
    TransferWorker(const TransferWorker&) = delete;
    TransferWorker& operator=(const TransferWorker&) = delete;

    // False while another work runs.
    bool start(std::function<void(std::stop_token)> work);
    bool isRunning() const { return m_running; }
    // Requests a stop and waits for the work to end (UI thread).
    void finish();

private:
    std::jthread m_thread;
    std::atomic<bool> m_running{false};
};
