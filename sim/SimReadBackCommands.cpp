#include "SimReadBackCommands.h"

#include "SimProgrammer.h"

#include "protocol/ReadBackProtocol.h"

#include <algorithm>

namespace sim {

namespace {

// A request for more is answered with this many bytes only, so that a wild
// count cannot fill the memory.
constexpr std::uint32_t kLargestArea = 1u << 24;

// ceil(count / 64) reports of `area` from its start; 0xFF past its end.
void replyArea(SimExchange& exchange, const QByteArray& area, std::uint32_t count)
{
    count = std::min(count, kLargestArea);
    const int reports = int((count + protocol::kReportDataLength - 1) / protocol::kReportDataLength);
    for (int i = 0; i < reports; ++i) {
        WireReport report{};
        std::fill(report.begin() + 1, report.end(), 0xFF);
        const qsizetype first = qsizetype(i) * protocol::kReportDataLength;
        const qsizetype available = std::clamp<qsizetype>(area.size() - first, 0, protocol::kReportDataLength);
        std::copy_n(area.constData() + first, available, report.begin() + 1);
        exchange.reply(report);
    }
}

// The image slot the read-back reads: the current one.
const SimImageSlot& currentSlot(SimExchange& exchange)
{
    const SimState& state = exchange.state();
    return state.imageSlots[std::size_t(std::clamp(state.currentSlot, 0, int(state.imageSlots.size()) - 1))];
}

}  // namespace

void InstallReadBackCommands(SimProgrammer& programmer)
{
    programmer.setHandler({protocol::kClassReadBack, protocol::kCodeReadProgram}, [](SimExchange& exchange) {
        const WireReport& r = exchange.request();
        const std::uint32_t count = std::uint32_t(r[4]) << 8 | r[5] | std::uint32_t(r[6]) << 24
                                    | std::uint32_t(r[7]) << 16;
        replyArea(exchange, currentSlot(exchange).program, count);
    });
    programmer.setHandler({protocol::kClassReadBack, protocol::kCodeReadOption}, [](SimExchange& exchange) {
        const WireReport& r = exchange.request();
        replyArea(exchange, currentSlot(exchange).option, std::uint32_t(r[3]) | std::uint32_t(r[4]) << 8);
    });
    programmer.setHandler({protocol::kClassReadBack, protocol::kCodeReadData}, [](SimExchange& exchange) {
        const WireReport& r = exchange.request();
        replyArea(exchange, currentSlot(exchange).data, std::uint32_t(r[4]) << 8 | r[5]);
    });
}

}  // namespace sim
