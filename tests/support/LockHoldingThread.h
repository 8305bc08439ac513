#pragma once

#include "link/TransferLock.h"
#include "tests/support/EventWait.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

// Another thread's transfer: a thread of its own takes the transfer lock and
// holds it until release(). It is released and joined at the latest when it
// goes out of scope, so that a failed check never leaves it holding or waiting.
class LockHoldingThread {
public:
    // `whileHeld`, when given, runs on the thread once the lock is taken; the
    // hold counts only when it returns true.
    explicit LockHoldingThread(std::function<bool()> whileHeld = {})
        : m_heldResult(m_held.get_future().share()),
          m_thread([this, whileHeld = std::move(whileHeld)] {
              const TransferGuard transfer(TransferGuard::Mode::Try);
              m_held.set_value(bool(transfer) && (!whileHeld || whileHeld()));
              std::unique_lock lock(m_mutex);
              m_changed.wait(lock, [this] { return m_released; });
          })
    {
    }
    ~LockHoldingThread() { release(); }
    LockHoldingThread(const LockHoldingThread&) = delete;
    LockHoldingThread& operator=(const LockHoldingThread&) = delete;

    // Whether the thread holds the lock: waits for its try, up to kEventWaitMs.
    bool holdsTheLock() const
    {
        return m_heldResult.wait_for(std::chrono::milliseconds(kEventWaitMs)) == std::future_status::ready
               && m_heldResult.get();
    }

    // Ends the hold and waits for the thread.
    void release()
    {
        {
            std::lock_guard lock(m_mutex);
            m_released = true;
        }
        m_changed.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::promise<bool> m_held;
    std::shared_future<bool> m_heldResult;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_released = false;
    std::thread m_thread;
};
