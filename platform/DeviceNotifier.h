#pragma once

#include <QObject>
#include <QString>

#include <cstdint>

namespace platform {

// Arrival and removal of HID devices, delivered on the notifier's thread
// through its event loop.
class DeviceNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts watching for devices with these ids; false when notifications
    // are not available.
    virtual bool start(std::uint16_t vendorId, std::uint16_t productId) = 0;
    virtual bool isActive() const = 0;

signals:
    // A device with the watched ids appeared at `path`.
    void arrived(const QString& path);
    // The device at `path` went away. Removals are not filtered by id: the
    // device's attributes are gone by then, so the receiver matches the path.
    void removed(const QString& path);
};

}  // namespace platform
