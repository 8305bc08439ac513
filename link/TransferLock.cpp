#include "TransferLock.h"

#include "platform/Desktop.h"

#include <chrono>

TransferLock g_TransferLock;

const QString kTransferBusyMessage = QStringLiteral("烧录器正忙，请等待当前操作结束！");
const QString kTransferBusyCaption = QStringLiteral("提示");

bool TransferLock::takeLocked()
{
    const auto self = std::this_thread::get_id();
    if (m_depth > 0 && m_owner != self)
        return false;
    m_owner = self;
    ++m_depth;
    return true;
}

bool TransferLock::tryAcquire()
{
    std::lock_guard lock(m_mutex);
    return takeLocked();
}

bool TransferLock::acquireWithin(int timeoutMs)
{
    std::unique_lock lock(m_mutex);
    return m_released.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return takeLocked(); });
}

void TransferLock::release()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_depth == 0 || m_owner != std::this_thread::get_id())
            return;
        if (--m_depth == 0)
            m_owner = {};
    }
    m_released.notify_all();
}

TransferGuard::TransferGuard(Mode mode, int waitMs)
    : m_owns(mode == Mode::Wait ? g_TransferLock.acquireWithin(waitMs) : g_TransferLock.tryAcquire())
{
    if (!m_owns && mode == Mode::Command)
        platform::messageBox(kTransferBusyMessage, kTransferBusyCaption);
}

TransferGuard::~TransferGuard()
{
    if (m_owns)
        g_TransferLock.release();
}
