#pragma once

#include "SimScheduler.h"

#include "platform/HidTransport.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace sim {

class SimProgrammer;

// The simulated USB bus: the devices attached, their paths, and the
// arrival and removal events for notifiers.
class SimBus : public std::enable_shared_from_this<SimBus> {
public:
    // Called on the thread that attached or detached, with the device's ids;
    // must not call back into the bus.
    using Listener = std::function<void(bool arrived, const QString& path, std::uint16_t vendorId,
                                        std::uint16_t productId)>;

    static std::shared_ptr<SimBus> create();

    // Every attachment gets a new path, which is returned.
    QString attach(const std::shared_ptr<SimProgrammer>& programmer);
    void detach(const std::shared_ptr<SimProgrammer>& programmer);
    // Detaches after delayMs (at once for 0) from the bus's own thread.
    void detachLater(const std::shared_ptr<SimProgrammer>& programmer, int delayMs);
    // Runs `action` after delayMs on the bus's own thread.
    void schedule(int delayMs, std::function<void()> action);
    // Empty while detached.
    QString pathOf(const std::shared_ptr<SimProgrammer>& programmer) const;

    QStringList enumerate(std::uint16_t vendorId, std::uint16_t productId) const;
    std::unique_ptr<platform::HidHandle> open(const QString& path) const;

    int addListener(Listener listener);
    void removeListener(int id);
    // Whether a notifier can start (false: notifications unavailable).
    void setNotificationsAvailable(bool available);
    bool notificationsAvailable() const;

private:
    SimBus() = default;
    struct Attached {
        QString path;
        std::shared_ptr<SimProgrammer> programmer;
    };
    void notify(bool arrived, const QString& path, const std::shared_ptr<SimProgrammer>& programmer);

    mutable std::mutex m_mutex;
    std::vector<Attached> m_attached;  // in attachment order, which is the enumeration order
    std::mutex m_listenerMutex;
    std::map<int, Listener> m_listeners;
    int m_nextListener = 1;
    std::uint64_t m_nextConnection = 1;
    bool m_notificationsAvailable = true;
    SimScheduler m_scheduler;
};

// The bus as the program's HID transport.
class SimTransport : public platform::HidTransport {
public:
    explicit SimTransport(std::shared_ptr<SimBus> bus) : m_bus(std::move(bus)) {}
    QStringList enumerate(std::uint16_t vendorId, std::uint16_t productId) override
    {
        return m_bus->enumerate(vendorId, productId);
    }
    std::unique_ptr<platform::HidHandle> open(const QString& path) override { return m_bus->open(path); }

private:
    std::shared_ptr<SimBus> m_bus;
};

}  // namespace sim
