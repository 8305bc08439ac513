#pragma once

#include "chip/catalogue/McuTypeCatalog.h"
#include "chip/core/WorkbenchState.h"
#include "app/window/DeviceChoice.h"
#include "link/HidDevice.h"
#include "link/ProgrammerLink.h"
#include "link/ProgrammerStatus.h"
#include "platform/MemoryControls.h"
#include "platform/ScriptedDesktop.h"
#include "platform/Settings.h"
#include "sim/SimBus.h"
#include "sim/SimProgrammer.h"
#include "tests/support/ProgramGlobals.h"
#include "tests/support/TestTimeouts.h"

#include <QCoreApplication>
#include <QTest>

#include <memory>

constexpr std::uint16_t kTestVendorId = 0x1209;

// The program's globals back to the start, the tests' read time-out.
inline void ResetLinkState()
{
    platform::Settings settings;
    settings.usbVendorId = kTestVendorId;
    settings.hidReadTimeoutMs = kTestReadTimeoutMs;
    platform::setSettings(settings);
    ResetProgramGlobals();
}

// Catalogue rows with these model names and class codes 10, 1, 0; 16-bit
// words, 1024 words, 2 option words, 256 data bytes.
inline void FillCatalogue(const QStringList& models)
{
    for (int row = 0; row < models.size(); ++row) {
        g_McuTypeCatalog.setText(MCU_Model, row, models[row]);
        g_McuTypeCatalog.setText(MCU_Class, row, QStringLiteral("10"));
        g_McuTypeCatalog.setText(MCU_SubClass, row, QString::number(row + 1));
        g_McuTypeCatalog.setText(MCU_ThirdClass, row, QStringLiteral("0"));
        g_McuTypeCatalog.setText(MCU_InsWidth, row, QStringLiteral("16"));
        g_McuTypeCatalog.setText(ROM_Size, row, QStringLiteral("1024"));
        g_McuTypeCatalog.setText(Option_Size, row, QStringLiteral("2"));
        g_McuTypeCatalog.setText(EEPROM_Size, row, QStringLiteral("256"));
    }
    g_nMcuTypeCount = int(models.size());
}

// A simulated programmer on a simulated bus, the link over them, the window
// in memory and scripted message boxes.
class LinkFixture {
public:
    LinkFixture()
    {
        ResetLinkState();
        programmer = std::make_shared<sim::SimProgrammer>();
    }

    ~LinkFixture()
    {
        link.reset();
        g_HidDevice.close();
    }

    // The link over a bus with the programmer attached, or an empty bus.
    void createLink(bool attached = true, ProgrammerLink::Hooks hooks = {})
    {
        SimulatedAccess simulated = CreateSimulatedAccess(attached ? programmer : nullptr);
        bus = simulated.bus;
        link = std::make_unique<ProgrammerLink>(controls, std::move(simulated.access), std::move(hooks));
    }

    void start(bool attached = true, ProgrammerLink::Hooks hooks = {})
    {
        createLink(attached, std::move(hooks));
        link->StartupSearch();
    }

    // Lets the queued device notifications arrive.
    static void deliverNotifications()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    QString plugIn(const std::shared_ptr<sim::SimProgrammer>& device)
    {
        const QString path = bus->attach(device);
        deliverNotifications();
        return path;
    }

    void pullOut(const std::shared_ptr<sim::SimProgrammer>& device)
    {
        bus->detach(device);
        deliverNotifications();
    }

    sim::SimState state() const { return programmer->state(); }
    void setState(const sim::SimState& state) { programmer->setState(state); }

    platform::ScriptedDesktop desktop;
    platform::MemoryControls controls;
    std::shared_ptr<sim::SimProgrammer> programmer;
    std::shared_ptr<sim::SimBus> bus;
    std::unique_ptr<ProgrammerLink> link;
};
