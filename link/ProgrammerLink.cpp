/*
 * Follows the programmer's connection for the main window. Startup and device arrival open the HID
 * device, announce it and query its status under the transfer lock; if a transfer holds the lock,
 * the check is remembered and run by runDeferredCheck after the release. CheckProgrammerVersions
 * refuses version 0, warns on version 1, and disables device commands in bootloader mode;
 * otherwise it enables them and may offer new firmware. A failed query parks its check in
 * m_skippedCheck until a later successful one. Removal clears pending checks and device flags and
 * bumps g_nProgrammerRemovals.
 */
#include "ProgrammerLink.h"

#include "Capability.h"
#include "FirmwareOffer.h"
#include "HidDevice.h"
#include "resources/ControlIds.h"
#include "ProgrammerStatus.h"
#include "ReportLayer.h"
#include "StatusView.h"
#include "TransferLock.h"

#include "chip/catalogue/McuTypeCatalog.h"
#include "platform/Settings.h"
#include "chip/core/WorkbenchState.h"
#include "platform/Controls.h"
#include "platform/Desktop.h"
#include "platform/UiThread.h"

// Raised by each handled removal of the open programmer; the firmware update compares it to see
// that the programmer left.
std::atomic<unsigned> g_nProgrammerRemovals{0};

namespace {

std::uint16_t vendorId()
{
    return platform::settings().usbVendorId;
}

}  // namespace

ProgrammerLink::ProgrammerLink(platform::Controls& controls, DeviceAccess access, Hooks hooks, QObject* parent)
    : QObject(parent), m_controls(controls), m_access(std::move(access)), m_hooks(std::move(hooks))
{
    connect(m_access.notifier.get(), &platform::DeviceNotifier::arrived, this, &ProgrammerLink::OnDeviceArrival);
    connect(m_access.notifier.get(), &platform::DeviceNotifier::removed, this, &ProgrammerLink::OnDeviceRemoval);
    // Queued, so the deferred check runs from this object's event loop after the releasing call
    // has returned, not inside it.
    connect(&g_TransferLock, &TransferLock::released, this, &ProgrammerLink::runDeferredCheck, Qt::QueuedConnection);
}

ProgrammerLink::~ProgrammerLink()
{
    g_HidDevice.close();
}

QString VendorIdRefusedLine()
{
    // The default shown comes from a default-constructed Settings, not from the settings in use.
    return QStringLiteral("设置项 %1 不能为 0，已使用默认值 %2！")
        .arg(QLatin1String(platform::kUsbVendorIdKey), QString::asprintf("0x%04X", platform::Settings().usbVendorId));
}

void ProgrammerLink::StartupSearch()
{
    if (platform::settings().usbVendorIdRefused)
        m_controls.appendStatusLine(VendorIdRefusedLine());
    m_notificationsActive = m_access.notifier->start(vendorId(), protocol::kProductId);
    g_bDeviceAttached = FindProgrammerDevice(*m_access.transport, vendorId()) ? 1 : 0;
    if (!g_bDeviceAttached) {
        setDeviceState(QStringLiteral("设备未找到"));
        m_controls.appendStatusLine(QStringLiteral("设备未找到！"));
        return;
    }
    g_bDeviceOpen = 1;
    announceConnection();
    checkConnectionWhenFree(false);
}

void ProgrammerLink::OnDeviceArrival(const QString& path)
{
    // A programmer whose open failed is tried again when it comes back.
    if (g_bDeviceAttached && g_bDeviceOpen)
        return;
    // The handle of a programmer refused for its version is still open.
    if (g_HidDevice.isOpen()) {
        g_HidDevice.close();
        g_bDeviceOpen = 0;
    }
    if (!IsProgrammerDevicePath(*m_access.transport, vendorId(), path))
        return;
    // Attached is set before the open, so a failed open leaves attached 1 and open 0, which the
    // check above lets through on the next arrival.
    g_bDeviceAttached = 1;
    if (!g_HidDevice.open(*m_access.transport, path)) {
        setDeviceState(QStringLiteral("无法打开设备"));
        m_controls.appendStatusLine(QStringLiteral("无法打开设备！"));
        return;
    }
    g_bDeviceOpen = 1;
    announceConnection();
    checkConnectionWhenFree(true);
}

void ProgrammerLink::OnDeviceRemoval(const QString& path)
{
    // Only the removal of the open path counts; other devices and a programmer already marked
    // detached are ignored.
    if (!g_bDeviceAttached || path.isEmpty() || path != g_HidDevice.path())
        return;
    m_deferredCheck = DeferredCheck::None;
    m_skippedCheck = int(SkippedCheck::None);
    m_skippedCheckDue = false;
    if (g_bDeviceOpen) {
        g_HidDevice.close();
        g_bDeviceOpen = 0;
    }
    g_bDeviceAttached = 0;
    // Clearing the refreshed flag and raising the count together let
    // FirmwareUpdater::waitForRestart see both the departure and a status read made after it.
    g_bStatusRefreshed = 0;
    ++g_nProgrammerRemovals;

    m_controls.clearList(IDC_PROGRAMMER_INFO);
    setDeviceState(QStringLiteral("设备已拔出"));
    m_controls.appendStatusLine(QStringLiteral("设备已拔出！"));
    // The whole command range is set enabled first; SetDeviceCommandEntries(false) then sets the
    // device commands' entries, and ApplyToolbarEnableTable shows the table.
    for (int command = ID_OPEN_FILE; command <= ID_DELETE_PROGRAM; ++command)
        ToolbarEnableEntry(command) = 1;
    SetDeviceCommandEntries(false);
    ApplyToolbarEnableTable(m_controls);
}

// Returns whether the status was read. A successful read after a connection whose query had failed
// also runs the skipped version check: directly on the UI thread, or, from a worker, by setting
// m_skippedCheckDue for runDeferredCheck.
bool ProgrammerLink::OnQueryProgrammerStatus()
{
    bool statusRead = false;
    {
        const TransferGuard transfer(TransferGuard::Mode::Exchange);
        statusRead = transfer && queryStatus();
    }
    if (!statusRead || m_skippedCheck == int(SkippedCheck::None))
        return statusRead;
    // The checks that a failed query after the connection skipped run now,
    // on the UI thread: they may ask, read the firmware file and open its
    // dialog. A worker's transfer is over first (its release runs them).
    if (platform::onUiThread())
        runSkippedCheck();
    else
        m_skippedCheckDue = true;
    return statusRead;
}

void ProgrammerLink::OnBlankCheck()
{
    const TransferGuard transfer(TransferGuard::Mode::Exchange);
    if (transfer)
        SendBlankCheck();
}

void ProgrammerLink::runSkippedCheck()
{
    m_skippedCheckDue = false;
    // exchange takes the pending check and clears it in one step, so it runs once; it is dropped
    // when the device was closed meanwhile.
    const int skipped = m_skippedCheck.exchange(int(SkippedCheck::None));
    if (skipped != int(SkippedCheck::None) && g_bDeviceOpen)
        CheckProgrammerVersions(skipped == int(SkippedCheck::WithOffer), true);
}

// The UI thread does not wait for a transfer that is still ending: the query
// and the checks after a connection run once its lock is released.
void ProgrammerLink::checkConnectionWhenFree(bool offerFirmware)
{
    bool statusRead = false;
    {
        // Try mode: a busy lock records which check was wanted and returns, and the queued release
        // signal comes back through runDeferredCheck.
        const TransferGuard transfer(TransferGuard::Mode::Try);
        if (!transfer) {
            m_deferredCheck = offerFirmware ? DeferredCheck::WithOffer : DeferredCheck::WithoutOffer;
            return;
        }
        m_deferredCheck = DeferredCheck::None;
        statusRead = queryStatus();
    }
    // Runs after the guard's scope, so a version dialog does not keep the lock held.
    CheckProgrammerVersions(offerFirmware, statusRead);
}

void ProgrammerLink::runDeferredCheck()
{
    // A skipped check waits for a free lock; a release signal arriving while the lock is held
    // again does not run it.
    if (m_skippedCheckDue && g_TransferLock.isFree())
        runSkippedCheck();
    if (m_deferredCheck == DeferredCheck::None)
        return;
    const bool offerFirmware = m_deferredCheck == DeferredCheck::WithOffer;
    m_deferredCheck = DeferredCheck::None;
    if (g_bDeviceOpen)
        checkConnectionWhenFree(offerFirmware);
}

bool ProgrammerLink::queryStatus()
{
    if (QueryStatusReport(g_StatusReply) != TransferResult::Success)
        return false;
    // The decoder may fetch the version text with a further exchange, still under the caller's
    // lock.
    std::optional<DecodedStatus> decoded = DecodeStatusReply(
        g_StatusReply, [](VersionText& text) { return QueryVersionText(text) == TransferResult::Success; });
    if (!decoded)
        return false;

    ProgrammerStatus& status = decoded->record;
    const int found = FindCatalogueModel(FixedText(status.m_szImageModel));
    if (found >= 0)
        FillImageTypeFromCatalogue(status, found);
    SetProgrammerStatus(status);
    g_bBootloaderMode = decoded->bootloaderMode;
    if (!decoded->rollingCodeAllowed)
        ToolbarEnableEntry(ID_ROLLING_CODE) = 0;
    if (decoded->identity == ProgrammerIdentity::Current)
        UpdateCapabilityMenus(m_controls, status.m_wImageFlags);

    g_nFoundModelIndex = found;
    // The model found is selected only when no MCU has been picked yet.
    if (found >= 0 && !g_bMcuSelected) {
        m_controls.selectLine(IDC_MCU_LIST, found);
        g_nMcuIndex = found;
        g_bMcuSelected = true;
        if (m_hooks.modelSelected)
            m_hooks.modelSelected();
    }
    // Set last, once the status is stored, as the mark FirmwareUpdater waits for.
    g_bStatusRefreshed = 1;
    ShowProgrammerStatus(m_controls);
    return true;
}

void ProgrammerLink::announceConnection()
{
    if (!m_notificationsActive) {
        setDeviceState(QStringLiteral("注册设备未成功"));
        m_controls.appendStatusLine(QStringLiteral("注册设备未成功！"));
    }
    setDeviceState(QStringLiteral("设备已连接"));
    m_controls.appendStatusLine(QStringLiteral("设备已连接！"));
}

void ProgrammerLink::CheckProgrammerVersions(bool offerFirmware, bool statusRead)
{
    // Without a status of this connection there is nothing to judge; the
    // device commands stay as they are until a status query succeeds.
    if (!statusRead) {
        m_skippedCheck = int(offerFirmware ? SkippedCheck::WithOffer : SkippedCheck::WithoutOffer);
        m_controls.appendStatusLine(QStringLiteral("读取烧录器状态失败！"));
        return;
    }
    m_skippedCheck = int(SkippedCheck::None);
    const ProgrammerStatus status = CurrentProgrammerStatus();
    // Version 0 marks the programmer detached with its handle left open, so its next arrival
    // closes that handle before trying again.
    if (status.m_nFirmwareVersion == 0) {
        g_bDeviceAttached = 0;
        m_controls.appendStatusLine(QStringLiteral("烧录器硬件版本过低！"));
        platform::messageBox(QStringLiteral("烧录器硬件版本过低！"), QStringLiteral("错误！"));
        return;
    }
    // Version 1 returns before the command entries or the toolbar are touched.
    if (status.m_nFirmwareVersion == 1) {
        m_controls.appendStatusLine(QStringLiteral("烧录器固件版本低，无法更新后续固件，请及时联系供应商更换！"));
        platform::messageBox(QStringLiteral("烧录器固件版本低，无法更新后续固件，\r\n请及时联系供应商更换！"),
                             QStringLiteral("提示！"));
        return;
    }
    if (g_bBootloaderMode) {
        m_controls.appendStatusLine(QStringLiteral("烧录器处于Bootloader模式！"));
        SetDeviceCommandEntries(false);
    } else {
        SetDeviceCommandEntries(true);
        UpdateCapabilityMenus(m_controls, status.m_wImageFlags);
        if (offerFirmware)
            offerFirmwareUpdate(status.m_nFirmwareVersion);
    }
    ApplyToolbarEnableTable(m_controls);
}

void ProgrammerLink::offerFirmwareUpdate(std::uint32_t firmwareVersion)
{
    // No offer while the firmware dialog is in use; each hook may be empty.
    if (m_hooks.firmwareDialogInUse && m_hooks.firmwareDialogInUse())
        return;
    if (FirmwareOfferAccepted(firmwareVersion, m_hooks.localFirmwareVersion) && m_hooks.showFirmwareDialog)
        m_hooks.showFirmwareDialog();
}

void ProgrammerLink::setDeviceState(const QString& text)
{
    m_controls.setText(IDC_DEVICE_STATE, text);
}
