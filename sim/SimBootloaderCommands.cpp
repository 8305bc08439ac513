/*
 * Installs the simulated programmer's handlers for two class 0xF2 commands: entering the
 * bootloader and receiving a firmware image. Both change identity by a restart. restart schedules
 * a detach on the device's bus and, if the device comes back, later applies a state change and
 * reattaches it. An image is accepted only in bootloader identity and only when its 16-bit byte
 * sum matches the header. The device then stores the image and returns with Current identity and
 * the image's version.
 */
#include "SimBootloaderCommands.h"

#include "SimBus.h"
#include "SimProgrammer.h"

#include "protocol/ReadBackProtocol.h"

#include <functional>
#include <numeric>

namespace sim {

namespace {

// Assembles the value from byte at+3 down to byte at, so bytes 01 02 03 04 give 0x04030201.
std::uint32_t littleEndian32(const QByteArray& bytes, qsizetype at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | std::uint8_t(bytes[at + i]);
    return value;
}

// Leaves the bus after `leaveDelayMs`; unless `comesBack` is false, returns
// `returnDelayMs` later with `change` applied to its state.
void restart(SimProgrammer& programmer, const SimBootloaderState& timing, bool comesBack,
             std::function<void(SimState&)> change)
{
    const auto bus = programmer.bus();
    if (!bus)
        return;
    // Scheduled steps hold only weak pointers, so a step does nothing if the bus or programmer is
    // already gone.
    std::weak_ptr<SimBus> weakBus = bus;
    std::weak_ptr<SimProgrammer> weakDevice = programmer.shared_from_this();
    const int returnDelayMs = timing.returnDelayMs;
    bus->schedule(timing.leaveDelayMs, [weakBus, weakDevice, comesBack, returnDelayMs, change] {
        const auto onBus = weakBus.lock();
        const auto device = weakDevice.lock();
        if (!onBus || !device)
            return;
        onBus->detach(device);
        if (!comesBack)
            return;
        onBus->schedule(returnDelayMs, [weakBus, weakDevice, change] {
            const auto backOn = weakBus.lock();
            const auto returning = weakDevice.lock();
            if (!backOn || !returning)
                return;
            // The state is copied, changed and set back before attach, so the device reappears
            // already in its new state.
            SimState state = returning->state();
            change(state);
            returning->setState(state);
            backOn->attach(returning);
        });
    });
}

void takeImage(SimExchange& exchange, std::uint16_t expectedSum, const std::vector<WireReport>& reports)
{
    QByteArray image;
    image.reserve(protocol::kFirmwareSendLength);
    for (const WireReport& report : reports)
        image.append(reinterpret_cast<const char*>(report.data() + 1), protocol::kReportDataLength);
    const std::uint16_t sum = std::uint16_t(
        std::accumulate(image.cbegin(), image.cend(), 0u, [](unsigned total, char c) { return total + std::uint8_t(c); }));

    WireReport reply = exchange.replyHeader();
    if (sum != expectedSum) {
        reply[2] = 0;  // refused; the bootloader stays
        exchange.reply(reply);
        return;
    }
    exchange.reply(reply);
    exchange.state().bootloader.installedImage = image;
    // The received bytes begin at kFirmwareSendOffset of the full image, so the version lies at
    // 0x1FFF8 - 0x8400 = 0x17BF8. That is the last 8 of the 0x17C00 bytes sent.
    const std::uint32_t version =
        littleEndian32(image, protocol::kFirmwareVersionOffset - protocol::kFirmwareSendOffset);
    const SimBootloaderState timing = exchange.state().bootloader;
    exchange.afterRepliesRead([&programmer = exchange.programmer(), timing, version] {
        restart(programmer, timing, true, [version](SimState& state) {
            state.identity = SimIdentity::Current;
            state.firmwareVersion = version;
        });
    });
}

}  // namespace

void InstallBootloaderCommands(SimProgrammer& programmer)
{
    programmer.setHandler({protocol::kClassReadBack, protocol::kCodeBootloader}, [](SimExchange& exchange) {
        WireReport reply = exchange.replyHeader();
        const bool inBootloader = exchange.state().identity == SimIdentity::Bootloader;
        // Already in the bootloader, the device replies ready and stays. Otherwise it replies
        // restarting and restarts into the bootloader, coming back only when returnsAfterRestart
        // is set.
        reply[2] = inBootloader ? protocol::kReplyBootloaderReady : protocol::kReplyRestarting;
        exchange.reply(reply);
        if (inBootloader)
            return;
        const SimBootloaderState timing = exchange.state().bootloader;
        exchange.afterRepliesRead([&programmer = exchange.programmer(), timing] {
            restart(programmer, timing, timing.returnsAfterRestart,
                    [](SimState& state) { state.identity = SimIdentity::Bootloader; });
        });
    });

    programmer.setHandler({protocol::kClassReadBack, protocol::kCodeFirmwareImage}, [](SimExchange& exchange) {
        if (exchange.state().identity != SimIdentity::Bootloader)
            return;
        const WireReport& header = exchange.request();
        // Header bytes 6..7 carry the expected sum, high byte first.
        const std::uint16_t expectedSum = std::uint16_t(header[6] << 8 | header[7]);
        const int leaveAfter = exchange.state().bootloader.leaveAfterImageReports;
        // A leaveAfter of 0..1519 takes only that many data reports, sends no reply and detaches
        // after the exchange. A negative value, or one of 1520 or more, lets the full image
        // arrive.
        if (leaveAfter >= 0 && leaveAfter < protocol::kFirmwareReports) {
            exchange.expectData(leaveAfter, [](SimExchange& cut, const std::vector<WireReport>&) {
                cut.afterExchange([&programmer = cut.programmer()] { programmer.detach(); });
            });
            return;
        }
        exchange.expectData(protocol::kFirmwareReports,
                            [expectedSum](SimExchange& done, const std::vector<WireReport>& reports) {
                                takeImage(done, expectedSum, reports);
                            });
    });
}

}  // namespace sim
