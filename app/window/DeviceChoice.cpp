/*
 * Builds the device access the programmer link runs on: a hidapi transport with a udev notifier,
 * or a simulated bus whose transport and notifier are both built on that one bus. The simulator
 * branch goes through CreateSimulatedAccess and returns only its access part.
 */
#include "app/window/DeviceChoice.h"

#include "platform/HidapiTransport.h"
#include "platform/UdevDeviceNotifier.h"
#include "protocol/Protocol.h"
#include "sim/SimBus.h"
#include "sim/SimNotifier.h"
#include "sim/SimProgrammer.h"

DeviceAccess CreateDeviceAccess(const platform::Settings& settings)
{
    if (settings.useSimulator) {
        auto programmer = std::make_shared<sim::SimProgrammer>();
        // The vendor id comes from the settings, but the product id is always the protocol
        // constant.
        programmer->setIds(settings.usbVendorId, protocol::kProductId);
        return std::move(CreateSimulatedAccess(programmer).access);
    }
    DeviceAccess access;
    access.transport = std::make_unique<platform::HidapiTransport>();
    access.notifier = std::make_unique<platform::UdevDeviceNotifier>();
    return access;
}

SimulatedAccess CreateSimulatedAccess(const std::shared_ptr<sim::SimProgrammer>& programmer)
{
    SimulatedAccess simulated;
    simulated.bus = sim::SimBus::create();
    simulated.access.transport = std::make_unique<sim::SimTransport>(simulated.bus);
    simulated.access.notifier = std::make_unique<sim::SimNotifier>(simulated.bus);
    // A null programmer leaves the bus with nothing attached.
    if (programmer)
        simulated.bus->attach(programmer);
    return simulated;
}
