/*
 * Reads the chip's program, option and data areas back from the programmer. ReadChipAreas sizes
 * one 0xFF-filled buffer per area and calls the three area reads in order. Each read writes its
 * request from its own output buffer and collects the answer through readReports, which places
 * each data report with StoreAreaReport. The first failing area stops the sequence and sets
 * failure, so the areas after it keep 0xFF.
 */
#include "ChipReadBack.h"

#include "Progress.h"
#include "protocol/ReadBackProtocol.h"

#include "chip/core/WorkbenchState.h"
#include "platform/Controls.h"

#include <algorithm>

namespace {

constexpr int n = protocol::kReportDataLength;

std::int64_t reportCount(std::size_t bytes)
{
    // Rounds up: 150 bytes need (150 + 63) / 64 = 3 reports, and 0 bytes need none.
    return std::int64_t((bytes + n - 1) / n);
}

// Reads the area's reports into `destination`, one by one into `report`.
template <class Step>
bool readReports(ReportBuffer& report, std::span<std::uint8_t> destination, Step&& afterReport)
{
    const std::int64_t reports = reportCount(destination.size());
    for (std::int64_t i = 0; i < reports; ++i) {
        if (!ReadReportInto(report))
            return false;
        // Byte 0 of the input report is skipped. A failed read returns at once and leaves the rest
        // of the destination untouched, and afterReport runs only once a report is stored.
        StoreAreaReport(destination, i, std::span<const std::uint8_t, n>(report.data() + 1, n));
        afterReport(i, reports);
    }
    return true;
}

void setRequest(ReportBuffer& report, std::uint8_t code)
{
    // The whole report is cleared, so parameter bytes a request does not set go out as 0.
    report.fill(0);
    report[1] = protocol::kClassReadBack;
    report[2] = code;
}

}  // namespace

void StoreAreaReport(std::span<std::uint8_t> area, std::int64_t index, std::span<const std::uint8_t, 64> report)
{
    // An index outside 0..reports-1 writes nothing, so a stray report cannot reach past the area.
    if (index < 0 || std::uint64_t(index) >= (area.size() + n - 1) / n)
        return;
    const std::size_t offset = std::size_t(index) * n;
    // Only the last report is cut: for a 150-byte area, report 2 starts at 128 and copies min(64,
    // 22) = 22 bytes.
    std::copy_n(report.begin(), std::min<std::size_t>(n, area.size() - offset), area.begin() + std::ptrdiff_t(offset));
}

TransferResult ReadProgramArea(platform::Controls& window, std::span<std::uint8_t> destination,
                               std::uint8_t familyCode, std::uint8_t subtype)
{
    ProgressBegin(window);
    const auto count = std::uint32_t(destination.size());
    setRequest(g_OutReport, protocol::kCodeReadProgram);
    g_OutReport[3] = protocol::kReadProgramParameterLength;
    // The count goes out as two 16-bit halves, low half first, each high byte first: a count of
    // 0x12345 gives bytes 4..7 = 23 45 00 01.
    g_OutReport[4] = std::uint8_t(count >> 8);
    g_OutReport[5] = std::uint8_t(count);
    g_OutReport[6] = std::uint8_t(count >> 24);
    g_OutReport[7] = std::uint8_t(count >> 16);
    g_OutReport[8] = familyCode;
    g_OutReport[9] = subtype;
    if (!WriteReport())
        return TransferResult::CommunicationFailure;
    // Only the program area drives progress; the option and data reads pass an empty step.
    const bool read = readReports(g_InReport, destination, [&window](std::int64_t i, std::int64_t reports) {
        ProgressStep(window, int(i), int(reports));
    });
    return read ? TransferResult::Success : TransferResult::CommunicationFailure;
}

TransferResult ReadOptionArea(std::span<std::uint8_t> destination)
{
    const auto count = std::uint32_t(destination.size());
    setRequest(g_OptionOutReport, protocol::kCodeReadOption);
    g_OptionOutReport[3] = std::uint8_t(count);
    g_OptionOutReport[4] = std::uint8_t(count >> 8);
    if (!WriteReportWithoutFlush(g_OptionOutReport))
        return TransferResult::CommunicationFailure;
    const bool read = readReports(g_OptionInReport, destination, [](std::int64_t, std::int64_t) {});
    return read ? TransferResult::Success : TransferResult::CommunicationFailure;
}

TransferResult ReadDataArea(std::span<std::uint8_t> destination)
{
    const auto count = std::uint32_t(destination.size());
    setRequest(g_DataOutReport, protocol::kCodeReadData);
    g_DataOutReport[3] = protocol::kReadDataParameterLength;
    g_DataOutReport[4] = std::uint8_t(count >> 8);
    g_DataOutReport[5] = std::uint8_t(count);
    if (!WriteReportWithoutFlush(g_DataOutReport))
        return TransferResult::CommunicationFailure;
    const bool read = readReports(g_DataInReport, destination, [](std::int64_t, std::int64_t) {});
    return read ? TransferResult::Success : TransferResult::CommunicationFailure;
}

ReadBackAreas ReadChipAreas(platform::Controls& window, const ReadBackRequest& request)
{
    ReadBackAreas areas;
    // Negative sizes give empty buffers. The 0xFF fill stays in any part that is not read.
    areas.program.assign(std::size_t(std::max(request.programBytes, 0)), 0xFF);
    areas.option.assign(std::size_t(std::max(request.optionBytes, 0)), 0xFF);
    areas.data.assign(std::size_t(std::max(request.dataBytes, 0)), 0xFF);

    const TransferResult program = ReadProgramArea(window, areas.program, request.familyCode, request.subtype);
    // Cleared right after the program attempt, whether or not that attempt succeeded.
    g_bReadFromChip = 0;
    if (program != TransferResult::Success) {
        areas.failure = QStringLiteral("读取IC程序区通信失败！");
        return areas;
    }
    // An empty option or data area sends no request, while the program request goes out even for
    // size 0.
    if (!areas.option.empty() && ReadOptionArea(areas.option) != TransferResult::Success) {
        areas.failure = QStringLiteral("读取IC选项区通信失败！");
        return areas;
    }
    if (!areas.data.empty() && ReadDataArea(areas.data) != TransferResult::Success) {
        areas.failure = QStringLiteral("读取IC数据区通信失败！");
        return areas;
    }
    return areas;
}
