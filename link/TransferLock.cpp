/*
 * Implements a transfer lock that a thread can take more than once, plus the guard and busy-box
 * helpers built on it. One mutex protects the owner, the nesting depth and a reservation count.
 * Only the last release wakes waiters and emits released(). A reservation does not block
 * acquisition, but it makes refusesCommands true for every thread.
 */
#include "TransferLock.h"

#include "platform/Desktop.h"

#include <chrono>

TransferLock g_TransferLock;

const QString kTransferBusyMessage = QStringLiteral("烧录器正忙，请等待当前操作结束！");
const QString kTransferBusyCaption = QStringLiteral("提示");

void ShowTransferBusy()
{
    platform::messageBox(kTransferBusyMessage, kTransferBusyCaption);
}

bool ProgrammerFreeOrTell()
{
    if (!g_TransferLock.refusesCommands())
        return true;
    ShowTransferBusy();
    return false;
}

bool TransferLock::takeLocked(std::thread::id owner)
{
    // Called with m_mutex held. A depth of 0 means free, and the owner may take the lock again,
    // which raises the depth.
    if (m_depth > 0 && m_owner != owner)
        return false;
    m_owner = owner;
    ++m_depth;
    return true;
}

bool TransferLock::tryAcquire()
{
    return tryAcquireFor(std::this_thread::get_id());
}

bool TransferLock::tryAcquireFor(std::thread::id owner)
{
    std::lock_guard lock(m_mutex);
    return takeLocked(owner);
}

bool TransferLock::acquireWithin(int timeoutMs)
{
    const auto self = std::this_thread::get_id();
    std::unique_lock lock(m_mutex);
    // The predicate runs under the mutex on each wake-up and once more at the time-out, so a lock
    // freed at the deadline is still taken.
    return m_released.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return takeLocked(self); });
}

void TransferLock::release()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_depth == 0 || m_owner != std::this_thread::get_id())
            return;
        if (--m_depth > 0)
            return;
        m_owner = {};
    }
    // The release is announced outside the mutex, so a slot on released() can call back into the
    // lock without deadlocking.
    announceRelease();
}

void TransferLock::releaseAll(const std::function<void()>& beforeAnnouncing)
{
    bool held = false;
    {
        std::lock_guard lock(m_mutex);
        if (m_depth > 0 && m_owner == std::this_thread::get_id()) {
            held = true;
            m_depth = 0;
            m_owner = {};
        }
    }
    // The callback runs even when nothing was held, and before waiters are notified.
    beforeAnnouncing();
    if (held)
        announceRelease();
}

void TransferLock::announceRelease()
{
    m_released.notify_all();
    emit released();
}

bool TransferLock::isHeldByCurrentThread()
{
    std::lock_guard lock(m_mutex);
    return m_depth > 0 && m_owner == std::this_thread::get_id();
}

bool TransferLock::isFree()
{
    std::lock_guard lock(m_mutex);
    return m_depth == 0;
}

void TransferLock::reserve()
{
    std::lock_guard lock(m_mutex);
    ++m_reservations;
}

void TransferLock::unreserve()
{
    std::lock_guard lock(m_mutex);
    if (m_reservations > 0)
        --m_reservations;
}

bool TransferLock::refusesCommands()
{
    std::lock_guard lock(m_mutex);
    // The owning thread is not refused, so its nested commands pass unless a reservation exists.
    return m_reservations > 0 || (m_depth > 0 && m_owner != std::this_thread::get_id());
}

namespace {

bool acquireFor(TransferGuard::Mode mode, int waitMs)
{
    switch (mode) {
    case TransferGuard::Mode::Wait: return g_TransferLock.acquireWithin(waitMs);
    // The refusal check and the acquisition are separate locked steps. Command and any other mode
    // ignore reservations.
    case TransferGuard::Mode::Exchange: return !g_TransferLock.refusesCommands() && g_TransferLock.tryAcquire();
    default: return g_TransferLock.tryAcquire();
    }
}

}  // namespace

TransferGuard::TransferGuard(Mode mode, int waitMs) : m_owns(acquireFor(mode, waitMs))
{
    if (!m_owns && (mode == Mode::Command || mode == Mode::Exchange))
        ShowTransferBusy();
}

TransferGuard::~TransferGuard()
{
    if (m_owns)
        g_TransferLock.release();
}
