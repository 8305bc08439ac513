#pragma once

#include "DeviceAccess.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>

namespace platform {
class Controls;
}

// The start-up status line for a vendor id of 0 in the settings.
QString VendorIdRefusedLine();

// The programmer's removals handled so far (UI thread; any thread reads).
// A removal clears g_bStatusRefreshed before it counts, so a reader that
// took the count before a request sees every later restart, however fast.
extern std::atomic<unsigned> g_nProgrammerRemovals;

// The programmer connection of the main window: the start-up search, arrival
// and removal, the version checks, the status command and the blank check.
// Lives on the UI thread; writes the window only through `controls`.
class ProgrammerLink : public QObject {
    Q_OBJECT
public:
    // What the main window does for the link.
    struct Hooks {
        // A status query selected the programmer's stored model in the MCU list
        // because no type was selected (g_nMcuIndex and g_bMcuSelected are
        // set): record the data type, create the chip object, show its sizes.
        // Runs on the thread of the query.
        std::function<void()> modelSelected;
        // Reads the firmware file of the current directory; its version
        // number, 0 when there is none.
        std::function<std::uint32_t()> localFirmwareVersion;
        // Shows the firmware-update dialog modally.
        std::function<void()> showFirmwareDialog;
        // A firmware dialog is open or an update runs: no offer is made.
        std::function<bool()> firmwareDialogInUse;
    };

    ProgrammerLink(platform::Controls& controls, DeviceAccess access, Hooks hooks = {}, QObject* parent = nullptr);
    ~ProgrammerLink() override;  // closes the device

    // At start-up: searches and checks the programmer, then follows arrivals
    // and removals.
    void StartupSearch();
    void OnDeviceArrival(const QString& path);
    void OnDeviceRemoval(const QString& path);

    // The status command, also run at the end of a download: queries,
    // decodes and shows the status. False when the query failed, or when
    // another transfer runs (after the busy box). After a connection whose
    // status query failed, the first successful one runs the skipped checks:
    // on the UI thread at once, from a worker once its transfer has ended.
    bool OnQueryProgrammerStatus();
    // The blank-check command.
    void OnBlankCheck();
    // Offers the firmware file of the current directory when it is newer than
    // `firmwareVersion`, unless a firmware dialog is open or an update runs.
    void offerFirmwareUpdate(std::uint32_t firmwareVersion);

    platform::HidTransport& transport() { return *m_access.transport; }

private:
    enum class DeferredCheck { None, WithoutOffer, WithOffer };
    enum class SkippedCheck : int { None, WithoutOffer, WithOffer };

    void checkConnectionWhenFree(bool offerFirmware);
    void runDeferredCheck();
    void runSkippedCheck();
    bool queryStatus();
    void announceConnection();
    void CheckProgrammerVersions(bool offerFirmware, bool statusRead);
    void setDeviceState(const QString& text);

    platform::Controls& m_controls;
    DeviceAccess m_access;
    Hooks m_hooks;
    bool m_notificationsActive = false;
    DeferredCheck m_deferredCheck = DeferredCheck::None;
    // The checks after a connection whose status query failed; the status
    // command may run on a download worker.
    std::atomic<int> m_skippedCheck{int(SkippedCheck::None)};
    // A worker's query succeeded since: runDeferredCheck runs the skipped checks.
    std::atomic<bool> m_skippedCheckDue{false};
};
