/*
 * Answers the programming-class image commands. A header request gives an area's size; the handler
 * has the programmer collect that many following data reports. The callback then stores the bytes
 * in the current image slot, refreshes the status fields and acknowledges with the byte sum.
 * Configure picks the slot and clears it, so areas sent afterwards land in that slot. Deletion
 * clears a slot and replies at once.
 */
#include "SimImageCommands.h"

#include "SimProgrammer.h"

#include "protocol/ByteFields.h"

#include <span>

namespace sim {

using namespace bytefields;

namespace {

constexpr int kDataLength = protocol::kReportDataLength;

// Rounds up, in 64 bits so sizes near 2^32 cannot wrap; with 64 data bytes per report, 100 bytes
// need 2 reports.
int ReportCount(std::uint32_t bytes)
{
    return int((std::uint64_t(bytes) + kDataLength - 1) / kDataLength);
}

// The first `bytes` data bytes of the reports (bytes 1..64 of each).
QByteArray Collect(const std::vector<WireReport>& reports, std::uint32_t bytes)
{
    QByteArray collected;
    for (const WireReport& report : reports)
        collected.append(reinterpret_cast<const char*>(report.data() + 1), kDataLength);
    collected.truncate(qsizetype(bytes));
    return collected;
}

std::span<const std::uint8_t> Bytes(const QByteArray& bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())};
}

// Acknowledges an area with the low 16 bits of its byte sum, high byte first.
void Acknowledge(SimExchange& exchange, std::uint32_t sum)
{
    WireReport reply = exchange.replyHeader();
    putBe16(reply, protocol::kAckSumOffset, sum);
    exchange.reply(reply);
}

// Receives an area of `bytes` bytes into the current slot's `area`.
void ReceiveArea(SimExchange& exchange, std::uint32_t bytes, QByteArray SimImageSlot::*area)
{
    // The callback reads currentSlot when the last data report arrives; nothing can change it in
    // between, because the collector takes every report until then. A zero-length area runs the
    // callback at once and stores an empty area with sum 0.
    exchange.expectData(ReportCount(bytes), [bytes, area](SimExchange& done, const std::vector<WireReport>& reports) {
        SimState& state = done.state();
        const QByteArray received = Collect(reports, bytes);
        state.imageSlots[state.currentSlot].*area = received;
        ShowSlotInStatus(state, state.currentSlot);
        Acknowledge(done, byteSum(Bytes(received)));
    });
}

void Configure(SimExchange& exchange)
{
    const std::uint16_t slot = le16(exchange.request(), 8);
    exchange.expectData(ReportCount(protocol::kConfigBlockSize),
                        [slot](SimExchange& done, const std::vector<WireReport>& reports) {
                            const QByteArray block = Collect(reports, protocol::kConfigBlockSize);
                            const std::uint32_t sum = byteSum(Bytes(block));
                            // A slot the programmer does not have is refused with a wrong sum.
                            if (slot >= protocol::kImageSlotCount) {
                                // The low 16 bits of ~sum differ from the real sum's in every bit,
                                // so the host's comparison fails.
                                Acknowledge(done, ~sum);
                                return;
                            }
                            SimState& state = done.state();
                            state.currentSlot = slot;
                            // Clears every area of the slot first, so nothing from an earlier
                            // download survives a new configuration block.
                            state.imageSlots[slot] = SimImageSlot{};
                            state.imageSlots[slot].config = block;
                            ShowSlotInStatus(state, slot);
                            Acknowledge(done, sum);
                        });
}

void ProgramArea(SimExchange& exchange)
{
    const WireReport& header = exchange.request();
    // The length is split into a low half, big-endian at 4, and a high half, big-endian at 26;
    // e.g. 0x0001 at 26 and 0x2000 at 4 give 0x12000 bytes.
    const std::uint32_t bytes = be16(header, 4) | (std::uint32_t(be16(header, 26)) << 16);
    // The whole header is kept so the status can fall back on it when the slot has no
    // configuration block.
    exchange.state().imageSlots[exchange.state().currentSlot].programHeader =
        QByteArray(reinterpret_cast<const char*>(header.data() + 1), kDataLength);
    ReceiveArea(exchange, bytes, &SimImageSlot::program);
}

void DeleteImage(SimExchange& exchange)
{
    const int slot = exchange.request()[3];
    WireReport reply = exchange.replyHeader();
    // An out-of-range slot still gets the bare reply header, without the deleted marker.
    if (slot < protocol::kImageSlotCount) {
        SimState& state = exchange.state();
        state.imageSlots[slot] = SimImageSlot{};
        // The status is refreshed only when the deleted slot is the one shown.
        if (slot == state.currentSlot)
            ShowSlotInStatus(state, slot);
        std::copy(std::begin(protocol::kDeletedReply), std::end(protocol::kDeletedReply),
                  reply.begin() + protocol::kDeletedReplyOffset);
    }
    exchange.reply(reply);
}

}  // namespace

void InstallImageCommands(SimProgrammer& programmer)
{
    const auto command = [](std::uint8_t code) { return CommandId{protocol::kClassProgramming, code}; };
    programmer.setHandler(command(protocol::kCodeConfigure), Configure);
    programmer.setHandler(command(protocol::kCodeProgramArea), ProgramArea);
    programmer.setHandler(command(protocol::kCodeOptionArea),
                          [](SimExchange& exchange) { ReceiveArea(exchange, exchange.request()[3], &SimImageSlot::option); });
    programmer.setHandler(command(protocol::kCodeDataArea), [](SimExchange& exchange) {
        ReceiveArea(exchange, be16(exchange.request(), 4), &SimImageSlot::data);
    });
    // The rolling code reaches the slot with the configuration block; the
    // report itself is only acknowledged.
    programmer.setHandler(command(protocol::kCodeRollingCode),
                          [](SimExchange& exchange) { exchange.reply(exchange.replyHeader()); });
    programmer.setHandler(command(protocol::kCodeDeleteImage), DeleteImage);
}

}  // namespace sim
