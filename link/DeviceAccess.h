#pragma once

#include "platform/DeviceNotifier.h"
#include "platform/HidTransport.h"
#include "platform/Settings.h"

#include <memory>

namespace sim {
class SimBus;
class SimProgrammer;
}  // namespace sim

// How the program reaches programmers: USB through hidapi and udev, or the
// built-in simulator.
struct DeviceAccess {
    std::unique_ptr<platform::HidTransport> transport;
    std::unique_ptr<platform::DeviceNotifier> notifier;
    // Set when simulated: the bus and the programmer attached to it at start.
    std::shared_ptr<sim::SimBus> simulatedBus;
    std::shared_ptr<sim::SimProgrammer> simulatedProgrammer;
};

// USB unless the settings ask for the simulator.
DeviceAccess CreateDeviceAccess(const platform::Settings& settings);
// A simulated bus, with `programmer` attached when given.
DeviceAccess CreateSimulatedAccess(const std::shared_ptr<sim::SimProgrammer>& programmer);
