/*
 * Builds the programmer's status and version-text replies from a SimState and installs them, with
 * a silent blank check, as command handlers. ReportWriter places big- and little-endian fields and
 * zero-padded text at fixed byte numbers of a WireReport. encodeStatusReply fills two reports
 * according to the identity, then trims or pads them to the count that statusByteCount announces.
 * The status handler queues those reports in order.
 */
#include "SimStatusCommands.h"

#include "SimProgrammer.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace sim {

namespace {

// Writes by the workbench's byte numbers of one report (1..64).
class ReportWriter {
public:
    explicit ReportWriter(WireReport& report) : m_report(report) {}

    // Index 0 is the report ID, so the byte numbers used below map straight onto the array;
    // nothing checks the range.
    void byte(int index, std::uint8_t value) { m_report[index] = value; }
    // Most significant byte first: 200 (0x00C8) at 20 puts 0x00 in byte 20 and 0xC8 in byte 21.
    void be16(int index, std::uint16_t value)
    {
        byte(index, std::uint8_t(value >> 8));
        byte(index + 1, std::uint8_t(value));
    }
    void be32(int index, std::uint32_t value)
    {
        be16(index, std::uint16_t(value >> 16));
        be16(index + 2, std::uint16_t(value));
    }
    void le16(int index, std::uint16_t value)
    {
        byte(index, std::uint8_t(value));
        byte(index + 1, std::uint8_t(value >> 8));
    }
    // Least significant half first, each half itself little-endian, so four bytes run from lowest
    // to highest.
    void le32(int index, std::uint32_t value)
    {
        le16(index, std::uint16_t(value));
        le16(index + 2, std::uint16_t(value >> 16));
    }
    // At most `width` bytes of `text`, zero beyond it.
    void text(int index, const QByteArray& text, int width)
    {
        // The whole field is zeroed first, so a text shorter than `width` ends in zeros and a
        // longer one is cut at `width` bytes.
        std::fill_n(m_report.begin() + index, width, 0);
        std::memcpy(m_report.data() + index, text.constData(), std::size_t(std::min(int(text.size()), width)));
    }
    template <std::size_t N>
    void bytes(int index, const std::array<std::uint8_t, N>& values)
    {
        std::copy(values.begin(), values.end(), m_report.begin() + index);
    }

private:
    WireReport& m_report;
};

// Hardware version in bytes 20..21, firmware version in 22..25 and the 12 device info bytes in
// 26..37; the bootloader and current identities share this layout.
void writeVersions(ReportWriter& first, const SimState& state)
{
    first.be16(20, state.hardwareVersion);
    first.be32(22, state.firmwareVersion);
    first.bytes(26, state.deviceInfo);
}

// The first report takes the image header from byte 38, with the third class at 62. The second
// takes the package name and the roll fields.
void writeImage(ReportWriter& first, ReportWriter& second, const SimState& state)
{
    first.text(38, state.imageModel, 14);
    first.byte(52, state.imageClass);
    first.byte(53, state.imageSubClass);
    first.be16(54, state.imageFlags);
    first.be16(56, state.programSum);
    first.be16(58, state.optionSum);
    first.be16(60, state.dataSum);
    first.byte(62, state.imageThirdClass);

    second.text(1, state.package, 16);
    second.byte(17, state.rollUnitCount);
    second.byte(18, std::uint8_t(state.rollIncrement));
    second.le32(19, state.rollAddress);
    // The four-unit arrays lie end to end in the second report: starts at 23..30, ends at 31..38,
    // currents at 39..46 and extras at 51..58, with the success count filling 47..50.
    for (int unit = 0; unit < 4; ++unit) {
        second.le16(23 + 2 * unit, state.rollStart[unit]);
        second.le16(31 + 2 * unit, state.rollEnd[unit]);
        second.le16(39 + 2 * unit, state.rollCurrent[unit]);
        second.le16(51 + 2 * unit, state.imageExtra[unit]);
    }
    second.le32(47, state.successCount);
}

// The status reply: 1 to 4 reports, as its byte count announces.
std::vector<WireReport> encodeStatusReply(const SimState& state)
{
    WireReport firstReport{};
    WireReport secondReport{};
    ReportWriter first(firstReport);
    ReportWriter second(secondReport);
    // Every identity carries this header and the byte count, so even the None identity answers
    // with class, code and count and nothing else.
    first.byte(1, protocol::replyClass(protocol::kClassProgramming));
    first.byte(2, protocol::kCodeStatus);
    first.byte(protocol::kStatusByteCountOffset, std::uint8_t(state.statusByteCount));

    switch (state.identity) {
    case SimIdentity::None:
        break;
    // The older identity uses its own layout: the model at 28 rather than 38, and only the program
    // and option sums.
    case SimIdentity::Older:
        first.text(protocol::kIdentityOffset, protocol::kIdentityOlder, protocol::kIdentityLength);
        first.be16(20, state.hardwareVersion);
        first.text(28, state.imageModel, 14);
        first.be16(56, state.programSum);
        first.be16(58, state.optionSum);
        break;
    case SimIdentity::Bootloader:
        first.text(protocol::kIdentityOffset, protocol::kIdentityBootloader, protocol::kIdentityLength);
        writeVersions(first, state);
        break;
    case SimIdentity::Current:
        first.text(protocol::kIdentityOffset, state.currentIdentity, protocol::kIdentityLength);
        writeVersions(first, state);
        writeImage(first, second, state);
        break;
    }

    // Reports needed for statusByteCount, rounded up and kept within 1..kMaxStatusReports. For
    // example, 128 gives 2, 65 gives 2, and 0 still gives 1.
    const int count = std::clamp((state.statusByteCount + protocol::kReportDataLength - 1) / protocol::kReportDataLength,
                                 1, protocol::kMaxStatusReports);
    // With a count of 1 the resize drops the second report, so the roll fields are not sent; with
    // 3 or 4 it appends zeroed reports.
    std::vector<WireReport> reports{firstReport, secondReport};
    reports.resize(std::size_t(count));  // reports 3 and 4 carry nothing
    return reports;
}

}  // namespace

void InstallStatusCommands(SimProgrammer& programmer)
{
    // Each status report is queued as its own reply, first to last.
    programmer.setHandler({protocol::kClassProgramming, protocol::kCodeStatus}, [](SimExchange& exchange) {
        for (const WireReport& report : encodeStatusReply(exchange.state()))
            exchange.reply(report);
    });
    programmer.setHandler({protocol::kClassProgramming, protocol::kCodeVersionText}, [](SimExchange& exchange) {
        WireReport report = exchange.replyHeader();
        // The version text is zero-padded to its field, so a shorter text reaches the host
        // zero-terminated.
        ReportWriter(report).text(protocol::kVersionTextOffset, exchange.state().versionText,
                                  protocol::kVersionTextLength);
        exchange.reply(report);
    });
    // The blank check is not answered.
    programmer.setHandler({protocol::kClassTest, protocol::kCodeBlankCheck}, [](SimExchange&) {});
}

}  // namespace sim
