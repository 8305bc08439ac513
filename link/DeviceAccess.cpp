/*
 * Builds the DeviceAccess the link uses. Normally this is a hidapi transport with udev
 * notifications. When the settings ask for the simulator, it is a simulated bus shared by the
 * transport and the notifier, with a simulated programmer attached.
 */
#include "DeviceAccess.h"

#include "platform/HidapiTransport.h"
#include "platform/UdevDeviceNotifier.h"
#include "sim/SimBus.h"
#include "sim/SimNotifier.h"
#include "sim/SimProgrammer.h"

DeviceAccess CreateDeviceAccess(const platform::Settings& settings)
{
    if (settings.useSimulator) {
        auto programmer = std::make_shared<sim::SimProgrammer>();
        // The simulated programmer answers with the configured vendor id and the protocol's
        // product id.
        programmer->setIds(settings.usbVendorId, protocol::kProductId);
        return CreateSimulatedAccess(programmer);
    }
    DeviceAccess access;
    access.transport = std::make_unique<platform::HidapiTransport>();
    access.notifier = std::make_unique<platform::UdevDeviceNotifier>();
    return access;
}

DeviceAccess CreateSimulatedAccess(const std::shared_ptr<sim::SimProgrammer>& programmer)
{
    DeviceAccess access;
    access.simulatedBus = sim::SimBus::create();
    access.transport = std::make_unique<sim::SimTransport>(access.simulatedBus);
    access.notifier = std::make_unique<sim::SimNotifier>(access.simulatedBus);
    access.simulatedProgrammer = programmer;
    // A null programmer leaves the bus with no device on it.
    if (programmer)
        access.simulatedBus->attach(programmer);
    return access;
}
