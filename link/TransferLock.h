#pragma once

#include <QObject>
#include <QString>

#include <condition_variable>
#include <mutex>
#include <thread>

// Keeps exchanges with the programmer from interleaving. A thread holding it
// may take it again (a download worker refreshes the status at its end);
// every other thread is refused or waits. The UI thread never waits for it:
// it tries, and what must run once the lock is free waits for released().
class TransferLock : public QObject {
    Q_OBJECT
public:
    bool tryAcquire();
    // Takes the lock for the thread `owner` (a worker about to start), which
    // then releases it; false when another thread holds it.
    bool tryAcquireFor(std::thread::id owner);
    // Waits up to timeoutMs for another thread's transfer to end. Never on the UI thread.
    bool acquireWithin(int timeoutMs);
    void release();
    bool isHeldByCurrentThread();

signals:
    // The lock became free; emitted on the releasing thread.
    void released();

private:
    bool takeLocked(std::thread::id owner);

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
// Shows the busy box.
void ShowTransferBusy();
