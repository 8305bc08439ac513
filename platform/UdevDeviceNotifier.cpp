/*
 * Watches udev for hidraw device nodes appearing and disappearing, and reports each one through
 * the arrived or removed signal with the node path. start calls stop first, then opens a netlink
 * monitor filtered to hidraw and wraps its descriptor in a QSocketNotifier, so readEvents runs
 * from the event loop. An arrival is reported only when the parent USB device matches the stored
 * vendor and product IDs. Every hidraw removal is reported.
 */
#include "UdevDeviceNotifier.h"

#include <libudev.h>

#include <QSocketNotifier>

#include <cstring>

namespace platform {

namespace {

// Parses a sysfs attribute as hex: "046d\n" trims to "046d" and gives 0x046D. A missing or
// unparsable attribute compares false.
bool hexAttributeIs(udev_device* device, const char* name, std::uint16_t expected)
{
    const char* value = udev_device_get_sysattr_value(device, name);
    if (!value)
        return false;
    bool ok = false;
    const uint number = QString::fromLatin1(value).trimmed().toUInt(&ok, 16);
    return ok && number == expected;
}

}  // namespace

UdevDeviceNotifier::UdevDeviceNotifier(QObject* parent) : DeviceNotifier(parent) {}

UdevDeviceNotifier::~UdevDeviceNotifier()
{
    stop();
}

bool UdevDeviceNotifier::start(std::uint16_t vendorId, std::uint16_t productId)
{
    stop();
    m_vendorId = vendorId;
    m_productId = productId;
    m_udev = udev_new();
    if (!m_udev)
        return false;
    m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
    if (!m_monitor || udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "hidraw", nullptr) < 0
        || udev_monitor_enable_receiving(m_monitor) < 0) {
        stop();
        return false;
    }
    m_socket = new QSocketNotifier(udev_monitor_get_fd(m_monitor), QSocketNotifier::Read, this);
    connect(m_socket, &QSocketNotifier::activated, this, &UdevDeviceNotifier::readEvents);
    return true;
}

void UdevDeviceNotifier::stop()
{
    // The notifier watches the monitor's descriptor, so it goes before the monitor is released.
    delete m_socket;
    m_socket = nullptr;
    if (m_monitor)
        udev_monitor_unref(m_monitor);
    m_monitor = nullptr;
    if (m_udev)
        udev_unref(m_udev);
    m_udev = nullptr;
}

void UdevDeviceNotifier::readEvents()
{
    // Drains every queued event, because one activation may cover several; the loop ends when
    // receive returns null.
    while (udev_device* device = udev_monitor_receive_device(m_monitor)) {
        const char* action = udev_device_get_action(device);
        const char* node = udev_device_get_devnode(device);
        if (action && node) {
            const QString path = QString::fromLocal8Bit(node);
            if (std::strcmp(action, "remove") == 0) {
                emit removed(path);
            } else if (std::strcmp(action, "add") == 0) {
                udev_device* usb = udev_device_get_parent_with_subsystem_devtype(device, "usb", "usb_device");
                if (usb && hexAttributeIs(usb, "idVendor", m_vendorId) && hexAttributeIs(usb, "idProduct", m_productId))
                    emit arrived(path);
            }
        }
        udev_device_unref(device);
    }
}

}  // namespace platform
