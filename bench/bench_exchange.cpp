// Host CPU per report exchange with the simulated programmer: version-text
// requests through the report layer (device record, flush, framing, reply
// check, under the transfer lock) against the same request written and read
// on a bare simulator handle. The CPU of both sides counts in both runs.
#include "BenchClock.h"

#include "app/window/DeviceChoice.h"
#include "link/HidDevice.h"
#include "protocol/Protocol.h"
#include "link/ReportLayer.h"
#include "link/TransferLock.h"
#include "platform/Settings.h"
#include "sim/SimBus.h"
#include "sim/SimProgrammer.h"

#include <QCoreApplication>

namespace {

// Clearing the simulator's trace every thousand exchanges keeps it from growing over 20000 runs.
// The clearing counts in both figures alike.
constexpr int kExchanges = 20000;
constexpr int kTraceClearEvery = 1000;
constexpr int kReadTimeoutMs = 1000;

// Returns the process CPU per exchange in microseconds. Any failed exchange aborts the benchmark,
// so a failing path is never timed.
double cpuUsPerExchange(sim::SimProgrammer& programmer, const std::function<bool()>& exchange)
{
    const double start = bench::processCpuUs();
    for (int i = 0; i < kExchanges; ++i) {
        if (!exchange())
            qFatal("exchange %d failed", i);
        if (i % kTraceClearEvery == 0)
            programmer.clearTrace();
    }
    return (bench::processCpuUs() - start) / kExchanges;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const platform::Settings settings = platform::settings();
    auto programmer = std::make_shared<sim::SimProgrammer>();
    programmer->setIds(settings.usbVendorId, protocol::kProductId);
    SimulatedAccess simulated = CreateSimulatedAccess(programmer);
    DeviceAccess& access = simulated.access;
    const QString path = simulated.bus->pathOf(programmer);

    double bare = 0;
    {
        std::unique_ptr<platform::HidHandle> handle = access.transport->open(path);
        if (!handle)
            qFatal("cannot open the simulated programmer");
        // Byte 0 is the report ID 0, bytes 1 and 2 hold the class and the version-text code, and
        // the rest are zero.
        std::uint8_t request[platform::kHidOutputReportLength] = {0, protocol::kClassProgramming,
                                                                   protocol::kCodeVersionText};
        std::uint8_t reply[platform::kHidInputReportLength];
        // Counts only as a success when the reply has the full input-report length.
        bare = cpuUsPerExchange(*programmer, [&] {
            return handle->write65(request) && handle->read64(reply, kReadTimeoutMs) == platform::kHidInputReportLength;
        });
    }

    // Opens g_HidDevice for the layered path; the bare handle was closed when its block ended.
    if (!FindProgrammerDevice(*access.transport, settings.usbVendorId))
        qFatal("the report layer cannot find the simulated programmer");
    double layered = 0;
    {
        // Taken once before timing, so acquiring the lock is not in the per-exchange figure.
        TransferGuard guard(TransferGuard::Mode::Try);
        VersionText text;
        layered = cpuUsPerExchange(*programmer,
                                   [&] { return QueryVersionText(text) == TransferResult::Success; });
    }
    // The shared device is closed once the layered run is done.
    g_HidDevice.close();

    std::printf("host CPU per report exchange, %d version-text requests (CPU of host and simulator)\n", kExchanges);
    bench::report("through the report layer", layered, "us", bare, "bare simulator handle", "");
    return 0;
}
