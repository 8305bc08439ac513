/*
 * Sends a DownloadSnapshot to the programmer. RunDownload checks the device and sends the
 * configuration block to programmers above hardware version 100. It then sends the program, option
 * and data areas in that order. Each area writes a header report and its data reports, then reads
 * one acknowledgement whose sum Acknowledged checks. The closing status line comes back as a
 * callable for the caller to run.
 */
#include "DownloadTransfer.h"

#include "protocol/ByteFields.h"
#include "HidDevice.h"
#include "protocol/ImageProtocol.h"
#include "ProgrammerStatus.h"
#include "Progress.h"

#include "chip/core/WorkbenchState.h"
#include "platform/Controls.h"
#include "platform/Desktop.h"
#include "resources/ControlIds.h"

#include <algorithm>

using namespace bytefields;

namespace {

// A programmer of this hardware version or below takes no configuration block.
constexpr std::uint32_t kLastVersionWithoutConfig = 100;

// Writes `bytes` in data reports of 64 bytes; the rest of the last report is
// zero filler. `flush` empties the input queue before each write.
bool WriteDataReports(ReportBuffer& report, std::span<const std::uint8_t> bytes, bool flush,
                      const std::function<void(int index, int count)>& afterReport = {})
{
    constexpr std::size_t n = protocol::kReportDataLength;
    // For example, 130 bytes give 3 reports, the last holding 2 bytes followed by 62 zeros. An
    // empty span sends no report.
    const int count = int((bytes.size() + n - 1) / n);
    for (int i = 0; i < count; ++i) {
        const std::span<const std::uint8_t> slice = bytes.subspan(i * n, std::min(n, bytes.size() - i * n));
        report.fill(0);
        // Byte 0 stays 0 and the data fill bytes from 1 on.
        std::copy(slice.begin(), slice.end(), report.begin() + 1);
        // Only the configuration and program data pass true; the option and data areas write
        // without flushing.
        if (flush)
            g_HidDevice.flush();
        if (!WriteReportWithoutFlush(report))
            return false;
        if (afterReport)
            afterReport(i, count);
    }
    return true;
}

// The acknowledgement's sum, bytes 4..5 high first, against `expected`.
TransferResult Acknowledged(const ReportBuffer& reply, std::uint16_t expected)
{
    // A wrong sum gives Mismatch rather than CommunicationFailure, so RunDownload shows the
    // checksum line instead of the communication line.
    return be16(reply, protocol::kAckSumOffset) == expected ? TransferResult::Success : TransferResult::Mismatch;
}

}  // namespace

// Every read of the download waits up to the read time-out of the settings
// (2 s unless set otherwise); a late acknowledgement counts as a
// communication failure.

TransferResult SendWriterConfig(const DownloadSnapshot& snapshot)
{
    // Header bytes 10..64 carry nothing and are 0.
    g_OutReport.fill(0);
    g_OutReport[1] = protocol::kClassProgramming;
    g_OutReport[2] = protocol::kCodeConfigure;
    g_OutReport[3] = protocol::kConfigureParameter;
    // The configuration header's fields are low byte first, unlike the area headers, which are
    // high byte first.
    putLe16(g_OutReport, 4, protocol::kConfigBlockSize);
    putLe16(g_OutReport, 6, snapshot.configSum);
    putLe16(g_OutReport, 8, snapshot.imageNumber);
    if (!WriteReport() || !WriteDataReports(g_OutReport, snapshot.config, true) || !ReadReport())
        return TransferResult::CommunicationFailure;
    return Acknowledged(g_InReport, snapshot.configSum);
}

TransferResult SendProgramArea(platform::Controls& window, const DownloadSnapshot& snapshot)
{
    // The list stays disabled if the program area fails; ApplyToolbarEnableTable enables it again.
    window.setEnabled(IDC_MCU_LIST, false);
    ProgressBegin(window);
    // The header was built when the snapshot was taken, so the chip's current state plays no part
    // here.
    g_OutReport = snapshot.programHeader;
    if (!WriteReport())
        return TransferResult::CommunicationFailure;
    const auto progress = [&window](int index, int count) { ProgressStep(window, index, count); };
    if (!WriteDataReports(g_OutReport, snapshot.program, true, progress) || !ReadReport())
        return TransferResult::CommunicationFailure;
    return Acknowledged(g_InReport, snapshot.programSum);
}

TransferResult SendOptionArea(const DownloadSnapshot& snapshot)
{
    g_OptionOutReport.fill(0);
    g_OptionOutReport[1] = protocol::kClassProgramming;
    g_OptionOutReport[2] = protocol::kCodeOptionArea;
    // This fits in one byte because TakeDownloadSnapshot refuses option areas above 0xFF bytes.
    g_OptionOutReport[3] = std::uint8_t(snapshot.option.size());
    if (!WriteReportWithoutFlush(g_OptionOutReport) || !WriteDataReports(g_OptionOutReport, snapshot.option, false)
        || !ReadReportInto(g_OptionInReport))
        return TransferResult::CommunicationFailure;
    return Acknowledged(g_OptionInReport, snapshot.optionSum);
}

TransferResult SendDataArea(const DownloadSnapshot& snapshot)
{
    // Header bytes 6..64 carry nothing and are 0.
    g_DataOutReport.fill(0);
    g_DataOutReport[1] = protocol::kClassProgramming;
    g_DataOutReport[2] = protocol::kCodeDataArea;
    g_DataOutReport[3] = protocol::kDataAreaParameter;
    // The length is at most 0xFFFF, the refusal limit for the data area.
    putBe16(g_DataOutReport, 4, std::uint32_t(snapshot.data.size()));
    if (!WriteReportWithoutFlush(g_DataOutReport) || !WriteDataReports(g_DataOutReport, snapshot.data, false)
        || !ReadReportInto(g_DataInReport))
        return TransferResult::CommunicationFailure;
    return Acknowledged(g_DataInReport, snapshot.dataSum);
}

TransferEnding RunDownload(platform::Controls& window, const DownloadSnapshot& snapshot,
                           const std::function<void()>& queryStatus)
{
    if (!g_bDeviceAttached || !g_bDeviceOpen) {
        // The returned endings capture window by reference, so window must outlive the call of the
        // ending.
        return [&window] {
            window.appendStatusLine(QStringLiteral("请检查设备是否连接！"));
            window.setText(IDC_DEVICE_STATE, QStringLiteral("请检查设备是否连接"));
        };
    }
    window.setText(IDC_DEVICE_STATE, QStringLiteral("设备已连接"));

    // The configuration goes only to hardware versions above 100. If it fails, the download ends
    // before any area is sent.
    if (CurrentProgrammerStatus().m_nHardwareVersion > kLastVersionWithoutConfig
        && SendWriterConfig(snapshot) != TransferResult::Success)
        return [] { platform::messageBox(QStringLiteral("配置烧录器错误！"), QStringLiteral("错误！")); };

    struct Area {
        bool send;
        TransferResult (*transfer)(platform::Controls&, const DownloadSnapshot&);
        const char16_t* mismatch;
        const char16_t* failure;
    };
    // The program area is always sent. The capture-less lambdas adapt the option and data senders
    // to the shared function-pointer type.
    const Area areas[] = {
        {true, &SendProgramArea, u"下载程序区CheckSum校验失败！", u"下载程序区通信失败！"},
        {snapshot.sendOption, [](platform::Controls&, const DownloadSnapshot& s) { return SendOptionArea(s); },
         u"下载选项区CheckSum校验失败！", u"下载选项区通信失败！"},
        {snapshot.sendData, [](platform::Controls&, const DownloadSnapshot& s) { return SendDataArea(s); },
         u"下载数据区CheckSum校验失败！", u"下载数据区通信失败！"},
    };
    for (const Area& area : areas) {
        if (!area.send)
            continue;
        const TransferResult result = area.transfer(window, snapshot);
        // The first failing area ends the download, so the later areas are not sent and
        // ProgressFinish is never reached.
        if (result != TransferResult::Success) {
            const QString line =
                QString::fromUtf16(result == TransferResult::Mismatch ? area.mismatch : area.failure);
            return [&window, line] { window.appendStatusLine(line); };
        }
    }

    // The status is queried only after every sent area was acknowledged.
    queryStatus();
    // Mode 1 (configure only) and every other mode get different closing lines.
    const QString closing = snapshot.mode == 1 ? QStringLiteral("配置烧录器成功！请打开烧录文件并下载至烧录器！")
                                               : QStringLiteral("加载用户程序成功！请按烧录器按钮进行芯片烧录！");
    return [&window, closing] {
        window.appendStatusLine(closing);
        ProgressFinish(window);
    };
}
