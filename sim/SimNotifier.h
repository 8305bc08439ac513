#pragma once

#include "platform/DeviceNotifier.h"

#include <memory>

namespace sim {

class SimBus;

// Arrivals and removals on the simulated bus, delivered through the event
// loop of the notifier's thread like the udev monitor's.
class SimNotifier : public platform::DeviceNotifier {
    Q_OBJECT
public:
    explicit SimNotifier(std::shared_ptr<SimBus> bus, QObject* parent = nullptr);
    ~SimNotifier() override;

    bool start(std::uint16_t vendorId, std::uint16_t productId) override;
    bool isActive() const override { return m_listener != 0; }

private:
    void stop();

    std::shared_ptr<SimBus> m_bus;
    int m_listener = 0;
};

}  // namespace sim
