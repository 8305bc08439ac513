#pragma once

#include <QString>

#include <condition_variable>
#include <mutex>
#include <thread>

// Keeps exchanges with the programmer from interleaving. A thread holding it
// may take it again (a download worker refreshes the status at its end);
// every other thread is refused or waits.
class TransferLock {
public:
    bool tryAcquire();
    // Waits up to timeoutMs for another thread's transfer to end.
    bool acquireWithin(int timeoutMs);
    void release();

private:
    bool takeLocked();

    std::mutex m_mutex;
    std::condition_variable m_released;
    std::thread::id m_owner;
    int m_depth = 0;
};

extern TransferLock g_TransferLock;

// Holds g_TransferLock for one transfer when it could be taken.
class TransferGuard {
public:
    enum class Mode {
        Try,      // refused at once when another thread transfers
        Wait,     // waits up to waitMs
        Command,  // a user command: refused at once with the busy box
    };
    explicit TransferGuard(Mode mode, int waitMs = 0);
    ~TransferGuard();
    TransferGuard(const TransferGuard&) = delete;
    TransferGuard& operator=(const TransferGuard&) = delete;

    explicit operator bool() const { return m_owns; }

private:
    bool m_owns;
};

// The box a user command gets while another transfer runs.
extern const QString kTransferBusyMessage;
extern const QString kTransferBusyCaption;
