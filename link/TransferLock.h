#pragma once

#include <QObject>
#include <QString>

#include <condition_variable>
#include <functional>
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
    // Ends the calling thread's hold however deep, then runs `beforeAnnouncing`
    // (at once when the thread held nothing) before waiting threads are woken
    // and released() is emitted: what it posts to the UI thread arrives before
    // what waited for the release.
    void releaseAll(const std::function<void()>& beforeAnnouncing);
    bool isHeldByCurrentThread();
    // No thread holds it.
    bool isFree();

    // A firmware update keeps the programmer for its whole run, waits
    // included, while it lets the lock go between its exchanges (the arrival
    // handling queries the returning programmer). Meanwhile user commands
    // are refused; the update's own exchanges and the arrival handling go on.
    void reserve();
    void unreserve();
    // Whether a user command must be refused: the lock is held by another
    // thread, or the programmer is reserved.
    bool refusesCommands();

signals:
    // The lock became free; emitted on the releasing thread.
    void released();

private:
    bool takeLocked(std::thread::id owner);
    void announceRelease();

    std::mutex m_mutex;
    std::condition_variable m_released;
    std::thread::id m_owner;
    int m_depth = 0;
    int m_reservations = 0;
};

extern TransferLock g_TransferLock;

// Holds g_TransferLock for one transfer when it could be taken.
class TransferGuard {
public:
    enum class Mode {
        Try,      // refused at once when another thread transfers
        Wait,     // waits up to waitMs
        Command,  // refused at once with the busy box
        Exchange, // a user command that talks to the programmer: refused
                  // with the busy box also while the programmer is reserved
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
// Every command that talks to the programmer asks this first, before it
// changes anything: false after the busy box while another transfer or a
// firmware update holds the programmer.
bool ProgrammerFreeOrTell();

// Reserves the programmer while it lives (TransferLock::reserve).
class TransferReservation {
public:
    TransferReservation() { g_TransferLock.reserve(); }
    ~TransferReservation() { g_TransferLock.unreserve(); }
    TransferReservation(const TransferReservation&) = delete;
    TransferReservation& operator=(const TransferReservation&) = delete;
};
