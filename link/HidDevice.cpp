/*
 * Keeps the programmer's HID handle behind a mutex. Each I/O call copies the shared pointer under
 * the lock and uses the copy outside it. This lets close() take the handle away and cancel a
 * blocked read while the copy keeps the handle alive.
 */
#include "HidDevice.h"

#include "protocol/Protocol.h"

HidDevice g_HidDevice;

bool HidDevice::open(platform::HidTransport& transport, const QString& path)
{
    // Closing first means a failed open leaves the record closed rather than on the previous
    // device.
    close();
    if (path.isEmpty())
        return false;
    std::shared_ptr<platform::HidHandle> opened = transport.open(path);
    if (!opened)
        return false;
    std::lock_guard lock(m_mutex);
    m_path = path;
    m_handle = std::move(opened);
    return true;
}

void HidDevice::close()
{
    std::shared_ptr<platform::HidHandle> released;
    {
        std::lock_guard lock(m_mutex);
        released = std::move(m_handle);
        m_handle.reset();
        m_path.clear();
    }
    // Cancelled after the mutex is dropped, which wakes a reader blocked on the moved-out handle.
    if (released)
        released->cancel();
}

bool HidDevice::isOpen() const
{
    return handle() != nullptr;
}

QString HidDevice::path() const
{
    std::lock_guard lock(m_mutex);
    return m_path;
}

bool HidDevice::write(const std::uint8_t* report)
{
    const auto current = handle();
    return current && current->write65(report);
}

int HidDevice::read(std::uint8_t* data, int timeoutMs)
{
    const auto current = handle();
    return current ? current->read64(data, timeoutMs) : -1;
}

void HidDevice::flush()
{
    if (const auto current = handle())
        current->flush();
}

std::shared_ptr<platform::HidHandle> HidDevice::handle() const
{
    std::lock_guard lock(m_mutex);
    return m_handle;
}

bool FindProgrammerDevice(platform::HidTransport& transport, std::uint16_t vendorId)
{
    const QStringList paths = transport.enumerate(vendorId, protocol::kProductId);
    // Only the first enumerated path is tried.
    return !paths.isEmpty() && g_HidDevice.open(transport, paths.first());
}

bool IsProgrammerDevicePath(platform::HidTransport& transport, std::uint16_t vendorId, const QString& path)
{
    return transport.enumerate(vendorId, protocol::kProductId).contains(path);
}
