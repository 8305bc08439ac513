#include "ReportLayer.h"

#include "HidDevice.h"
#include "protocol/Protocol.h"
#include "TransferLock.h"

#include "platform/Settings.h"
#include "platform/UiThread.h"

#include <QtGlobal>

#include <algorithm>
#include <chrono>

ReportBuffer g_OutReport{};
ReportBuffer g_InReport{};
ReportBuffer g_OptionOutReport{};
ReportBuffer g_OptionInReport{};
ReportBuffer g_DataOutReport{};
ReportBuffer g_DataInReport{};
ReportBuffer g_StatusReply{};

namespace {

// A read waits in slices of this length, so that a stop request ends it soon.
constexpr int kReadSliceMs = 20;

// Every exchange runs under the transfer lock; one that does not is a fault
// of its caller and is refused.
bool callerHoldsTransferLock()
{
    const bool held = g_TransferLock.isHeldByCurrentThread();
    Q_ASSERT_X(held, "report exchange", "the caller does not hold the transfer lock");
    return held;
}

bool writeReport(ReportBuffer& report)
{
    if (!callerHoldsTransferLock())
        return false;
    report[0] = 0;
    return g_HidDevice.write(report.data());
}

void setRequest(std::uint8_t commandClass, std::uint8_t code)
{
    g_OutReport.fill(0);
    g_OutReport[1] = commandClass;
    g_OutReport[2] = code;
}

bool replyIs(std::uint8_t commandClass, std::uint8_t code)
{
    return g_InReport[1] == protocol::replyClass(commandClass) && g_InReport[2] == code;
}

}  // namespace

bool WriteReport()
{
    if (!callerHoldsTransferLock() || !g_HidDevice.isOpen())
        return false;
    g_HidDevice.flush();
    return writeReport(g_OutReport);
}

bool ReadReport()
{
    return ReadReportInto(g_InReport);
}

bool WriteReportWithoutFlush(ReportBuffer& report)
{
    return writeReport(report);
}

bool ReadReportInto(ReportBuffer& report)
{
    if (!callerHoldsTransferLock())
        return false;
    report[0] = 0;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(platform::settings().hidReadTimeoutMs);
    for (;;) {
        // A worker asked to stop ends its exchange here, also while it waits.
        if (platform::stopRequested())
            return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // Past the deadline a last look without waiting: a reply that came in
        // time is taken even when this thread got to it late.
        const int count = g_HidDevice.read(report.data() + 1, int(std::clamp<std::int64_t>(left, 0, kReadSliceMs)));
        if (count != 0)
            return count == protocol::kReportDataLength;
        if (left <= 0)
            return false;
    }
}

TransferResult QueryStatusReport(ReportBuffer& destination)
{
    setRequest(protocol::kClassProgramming, protocol::kCodeStatus);
    if (!WriteReport() || !ReadReport() || !replyIs(protocol::kClassProgramming, protocol::kCodeStatus))
        return TransferResult::CommunicationFailure;

    constexpr int n = protocol::kReportDataLength;
    destination.fill(0);
    std::copy_n(g_InReport.begin() + 1, n, destination.begin());
    const int byteCount = g_InReport[protocol::kStatusByteCountOffset];
    const int reports = std::clamp((byteCount + n - 1) / n, 1, protocol::kMaxStatusReports);
    for (int i = 1; i < reports; ++i) {
        if (!ReadReport())
            return TransferResult::CommunicationFailure;
        std::copy_n(g_InReport.begin() + 1, n, destination.begin() + i * n);
    }
    return TransferResult::Success;
}

TransferResult QueryVersionText(VersionText& destination)
{
    setRequest(protocol::kClassProgramming, protocol::kCodeVersionText);
    if (!WriteReport() || !ReadReport() || !replyIs(protocol::kClassProgramming, protocol::kCodeVersionText))
        return TransferResult::CommunicationFailure;
    std::copy_n(g_InReport.begin() + protocol::kVersionTextOffset, destination.size(), destination.begin());
    return TransferResult::Success;
}

void SendBlankCheck()
{
    setRequest(protocol::kClassTest, protocol::kCodeBlankCheck);
    WriteReport();
}
