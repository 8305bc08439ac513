/*
 * Turns bus events into arrived and removed signals. start() registers one listener that drops
 * arrivals with other ids, passes all removals and posts the emit to this object's thread as a
 * queued call. stop() unregisters it.
 */
#include "SimNotifier.h"

#include "SimBus.h"

#include <QMetaObject>

namespace sim {

SimNotifier::SimNotifier(std::shared_ptr<SimBus> bus, QObject* parent)
    : platform::DeviceNotifier(parent), m_bus(std::move(bus))
{
}

SimNotifier::~SimNotifier()
{
    stop();
}

bool SimNotifier::start(std::uint16_t vendorId, std::uint16_t productId)
{
    // Restarting first removes any earlier listener.
    stop();
    if (!m_bus->notificationsAvailable())
        return false;
    // The bus lets go of the listener before this notifier is destroyed, and
    // Qt drops the queued calls of a destroyed receiver.
    m_listener = m_bus->addListener([this, vendorId, productId](bool arrived, const QString& path,
                                                                std::uint16_t deviceVendor,
                                                                std::uint16_t deviceProduct) {
        if (arrived && (deviceVendor != vendorId || deviceProduct != productId))
            return;
        QMetaObject::invokeMethod(
            this,
            [this, arrived, path] {
                if (arrived)
                    emit this->arrived(path);
                else
                    emit removed(path);
            },
            Qt::QueuedConnection);
    });
    return true;
}

void SimNotifier::stop()
{
    // removeListener() waits for a listener running on another thread, so none is left mid-call
    // once stop() returns.
    if (m_listener != 0)
        m_bus->removeListener(m_listener);
    m_listener = 0;
}

}  // namespace sim
