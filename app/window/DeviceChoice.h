#pragma once

#include "link/DeviceAccess.h"
#include "platform/Settings.h"

#include <memory>

namespace sim {
class SimBus;
class SimProgrammer;
}  // namespace sim

// The built-in simulator as the link's devices, and its bus.
struct SimulatedAccess {
    DeviceAccess access;
    std::shared_ptr<sim::SimBus> bus;
};

// USB through hidapi and udev, unless the settings ask for the simulator,
// whose programmer is then attached from the start.
DeviceAccess CreateDeviceAccess(const platform::Settings& settings);
// A simulated bus, with `programmer` attached when given.
SimulatedAccess CreateSimulatedAccess(const std::shared_ptr<sim::SimProgrammer>& programmer);
