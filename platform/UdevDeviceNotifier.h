#pragma once

#include "DeviceNotifier.h"

struct udev;
struct udev_monitor;
class QSocketNotifier;

namespace platform {

// hidraw arrivals and removals from a udev monitor, read through a socket
// notifier on the owning thread's event loop.
class UdevDeviceNotifier : public DeviceNotifier {
    Q_OBJECT
public:
    explicit UdevDeviceNotifier(QObject* parent = nullptr);
    ~UdevDeviceNotifier() override;

    bool start(std::uint16_t vendorId, std::uint16_t productId) override;
    bool isActive() const override { return m_socket != nullptr; }

private:
    void readEvents();
    void stop();

    udev* m_udev = nullptr;
    udev_monitor* m_monitor = nullptr;
    QSocketNotifier* m_socket = nullptr;
    std::uint16_t m_vendorId = 0;
    std::uint16_t m_productId = 0;
};

}  // namespace platform
