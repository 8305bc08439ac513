/*
 * Updates the programmer's firmware from a worker thread while the programmer stays reserved.
 * SendFirmwareImage handshakes first. A programmer that answers that it is restarting is waited
 * for until it has left, come back and been queried, then handshaked again, before sendImage
 * streams the image. UpdateFirmware then waits for a second restart and compares the fresh
 * status's firmware version with the image's. Each failing step stores its message through fail()
 * for the closing, and the waits poll flags that the UI thread's arrival and removal handling
 * sets.
 */
#include "FirmwareUpdate.h"

#include "ProgrammerLink.h"
#include "ProgrammerStatus.h"
#include "TransferLock.h"

#include "chip/core/WorkbenchState.h"
#include "platform/Settings.h"
#include "platform/UiThread.h"

#include <chrono>
#include <numeric>
#include <thread>

const QString kFirmwareUpdateSucceeded = QStringLiteral("固件更新成功！");
const QString kFirmwareUpdateFailed = QStringLiteral("固件更新失败！");

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(10);

const QString kNoDevice = QStringLiteral("请检查设备是否连接！");
const QString kCommunicationFailed = QStringLiteral("与烧录器通信失败！");
const QString kNoBootloader = QStringLiteral("烧录器未进入Bootloader模式！");
const QString kNotLeft = QStringLiteral("等待烧录器重启超时！");
const QString kNotBack = QStringLiteral("等待烧录器重新连接超时！");
const QString kNotConfirmed = QStringLiteral("烧录器未确认固件数据！");
const QString kVersionUnchanged = QStringLiteral("烧录器固件版本未更新！");

// Clears the whole report so no byte of the previous request remains; byte 1 carries the read-back
// class and byte 2 the command code.
void setRequest(std::uint8_t code)
{
    g_OutReport.fill(0);
    g_OutReport[1] = protocol::kClassReadBack;
    g_OutReport[2] = code;
}

// A reply counts only when its class byte is the read-back class's reply and its code byte echoes
// `code`.
bool replyIs(std::uint8_t code)
{
    return g_InReport[1] == protocol::replyClass(protocol::kClassReadBack) && g_InReport[2] == code;
}

}  // namespace

FirmwareUpdater::FirmwareUpdater(FirmwareUpdateView& view, const FirmwareImage& image,
                                 FirmwareUpdateTimeouts timeouts)
    : m_view(view), m_image(image), m_timeouts(timeouts)
{
}

TransferEnding FirmwareUpdater::UpdateFirmware()
{
    m_failure.clear();
    if (!g_bDeviceAttached || !g_bDeviceOpen)
        return failedClosing(kNoDevice);
    // Taken while the worker still holds the lock: no command slips in.
    const TransferReservation reservation;
    // The programmer restarts with the new firmware: it leaves, comes back and
    // the arrival handling queries its status.
    bool updated = SendFirmwareImage() == TransferResult::Success
                   && waitForRestart(m_removalsBeforeImage) == TransferResult::Success;
    // A short-circuited failure has already left its reason in m_failure. On success this is the
    // status the arrival handling read after the restart, so a programmer still in its bootloader
    // or with another version counts as not updated.
    const ProgrammerStatus status = CurrentProgrammerStatus();
    const std::uint32_t imageVersion = FirmwareImageVersion(m_image);
    if (updated && (g_bBootloaderMode || status.m_nFirmwareVersion != imageVersion)) {
        fail(TransferResult::Mismatch, kVersionUnchanged);
        updated = false;
    }
    if (!updated)
        return failedClosing(m_failure);
    // The view is captured by reference, so it must outlive the closing; the version text is
    // copied now.
    return [&view = m_view, version = FixedText(status.m_szVersionText)] {
        view.showCurrentVersion(version);
        view.appendLogLine(kFirmwareUpdateSucceeded);
    };
}

TransferEnding FirmwareUpdater::failedClosing(const QString& reason) const
{
    return [&view = m_view, reason] {
        view.appendLogLine(reason);
        view.appendLogLine(kFirmwareUpdateFailed);
    };
}

TransferResult FirmwareUpdater::SendFirmwareImage()
{
    m_view.showProgress(0, protocol::kFirmwareReports);
    // Taken before the handshake, so a restart that the handshake sets off is counted.
    const unsigned removals = g_nProgrammerRemovals;
    std::uint8_t reply = 0;
    if (const TransferResult result = handshake(reply); result != TransferResult::Success)
        return result;
    // Two answers go on: restarting means the bootloader is reached only after a restart, while
    // bootloader ready means it runs already and the image goes at once.
    if (reply == protocol::kReplyRestarting) {
        if (const TransferResult result = waitForBootloader(removals); result != TransferResult::Success)
            return result;
    } else if (reply != protocol::kReplyBootloaderReady) {
        return fail(TransferResult::NoHandshake, kNoBootloader);
    }
    return sendImage();
}

// F2 12 under the lock: the reply's code, or the failure.
TransferResult FirmwareUpdater::handshake(std::uint8_t& reply)
{
    const TransferGuard transfer(TransferGuard::Mode::Wait, platform::settings().hidReadTimeoutMs);
    if (!transfer)
        return fail(TransferResult::CommunicationFailure, kTransferBusyMessage);
    setRequest(protocol::kCodeBootloader);
    if (!WriteReport() || !ReadReport())
        return fail(TransferResult::CommunicationFailure, kCommunicationFailed);
    // A reply of another class leaves `reply` at 0, which the callers compare against the expected
    // codes.
    reply = g_InReport[1] == protocol::replyClass(protocol::kClassReadBack) ? g_InReport[2] : 0;
    return TransferResult::Success;
}

// The programmer restarts into its bootloader: it leaves, comes back, and
// once its status was read it must say that its bootloader is ready.
TransferResult FirmwareUpdater::waitForBootloader(unsigned removalsBefore)
{
    m_view.clearLog();
    m_view.appendLogLine(QStringLiteral("正在准备数据，请耐心等待..."));
    if (const TransferResult result = waitForRestart(removalsBefore); result != TransferResult::Success)
        return result;
    g_bDeviceAttached = 1;
    g_bDeviceOpen = 1;
    std::uint8_t reply = 0;
    if (const TransferResult result = handshake(reply); result != TransferResult::Success)
        return result;
    if (reply != protocol::kReplyBootloaderReady)
        return fail(TransferResult::NoHandshake, kNoBootloader);
    return TransferResult::Success;
}

TransferResult FirmwareUpdater::sendImage()
{
    m_view.appendLogLine(QStringLiteral("正在更新固件，请勿断开电源！"));
    // Counted here, before the first image report, so UpdateFirmware's waitForRestart sees the
    // restart that the new firmware causes.
    m_removalsBeforeImage = g_nProgrammerRemovals;

    const TransferGuard transfer(TransferGuard::Mode::Wait, platform::settings().hidReadTimeoutMs);
    if (!transfer)
        return fail(TransferResult::CommunicationFailure, kTransferBusyMessage);
    const auto* sent = m_image.data() + protocol::kFirmwareSendOffset;
    // The unsigned byte sum of the sent range; only its low 16 bits go out, the high byte in byte
    // 6 and the low byte in byte 7.
    const std::uint32_t sum = std::accumulate(sent, sent + protocol::kFirmwareSendLength, 0u);
    setRequest(protocol::kCodeFirmwareImage);
    std::copy(std::begin(protocol::kFirmwareHeader), std::end(protocol::kFirmwareHeader), g_OutReport.begin() + 3);
    g_OutReport[6] = std::uint8_t(sum >> 8);
    g_OutReport[7] = std::uint8_t(sum);
    if (!WriteReport())
        return fail(TransferResult::CommunicationFailure, kCommunicationFailed);

    constexpr int n = protocol::kReportDataLength;
    for (int i = 0; i < protocol::kFirmwareReports; ++i) {
        // Report i carries the image bytes from i times kReportDataLength on, written from byte 1,
        // over the header report's class and code bytes.
        std::copy_n(sent + std::ptrdiff_t(i) * n, n, g_OutReport.begin() + 1);
        if (platform::stopRequested() || !WriteReport())
            return fail(TransferResult::CommunicationFailure, kCommunicationFailed);
        m_view.showProgress(i, protocol::kFirmwareReports);
    }
    if (!ReadReport())
        return fail(TransferResult::CommunicationFailure, kCommunicationFailed);
    if (!replyIs(protocol::kCodeFirmwareImage))
        return fail(TransferResult::Mismatch, kNotConfirmed);
    m_view.showProgress(protocol::kFirmwareReports, protocol::kFirmwareReports);
    return TransferResult::Success;
}

// Waits for the removal itself, not for the attached flag to read 0: when
// the UI thread handles the removal and the return back to back, that 0
// lasts too short a time to be seen. The removal clears g_bStatusRefreshed,
// so a status read counts only when it came after it.
TransferResult FirmwareUpdater::waitForRestart(unsigned removalsBefore)
{
    // Each wait has its own limit: leaveMs to leave, then up to returnMs to be attached and up to
    // returnMs again for the status read.
    if (!waitUntil([removalsBefore] { return g_nProgrammerRemovals != removalsBefore; }, m_timeouts.leaveMs))
        return fail(TransferResult::CommunicationFailure, kNotLeft);
    if (!waitUntil([] { return g_bDeviceAttached == 1; }, m_timeouts.returnMs)
        || !waitUntil([] { return g_bStatusRefreshed == 1; }, m_timeouts.returnMs))
        return fail(TransferResult::CommunicationFailure, kNotBack);
    return TransferResult::Success;
}

// Drops every hold the current thread has on the lock, so the UI thread's arrival handling can
// take it to query the status during the wait.
bool FirmwareUpdater::waitUntil(const std::function<bool()>& done, int timeoutMs) const
{
    // A worker starts holding the lock; its exchanges take it for themselves.
    while (g_TransferLock.isHeldByCurrentThread())
        g_TransferLock.release();
    // The condition is tested before the deadline, so one already true succeeds even with a limit
    // of 0; otherwise it is polled every 10 ms until a stop request or the deadline.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (platform::stopRequested() || std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(kPollInterval);
    }
    return true;
}

// Keeps the reason for the closing and hands the result back unchanged, so a step can return
// fail(...) directly.
TransferResult FirmwareUpdater::fail(TransferResult result, const QString& reason)
{
    m_failure = reason;
    return result;
}
