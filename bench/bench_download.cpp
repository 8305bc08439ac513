// Whole-process CPU per data report of a program-area download through the
// shown main window (worker thread, progress bar and percentage, UI thread
// painting), against the same reports written on a bare simulator handle.
#include "BenchClock.h"
#include "BenchWindow.h"

#include "app/window/CbenchhostDlg.h"
#include "protocol/ByteFields.h"
#include "link/DownloadTransfer.h"
#include "link/HidDevice.h"
#include "protocol/ImageProtocol.h"
#include "link/TransferLock.h"
#include "platform/Settings.h"
#include "resources/ControlIds.h"
#include "sim/SimBus.h"
#include "sim/SimProgrammer.h"

#include <QApplication>
#include <QEventLoop>

#include <sys/resource.h>

#include <thread>

namespace {

// The best of five runs is kept. Two seconds are allowed for the acknowledgement, and 10
// microseconds per report is the target at 64 KiB.
constexpr int kRuns = 5;
constexpr int kReadTimeoutMs = 2000;
constexpr double kGoalUs = 10.0;

long contextSwitches()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Counts voluntary and involuntary switches together for the whole process.
    return usage.ru_nvcsw + usage.ru_nivcsw;
}

DownloadSnapshot programOf(int bytes)
{
    DownloadSnapshot snapshot;
    snapshot.program.resize(std::size_t(bytes));
    std::uint32_t sum = 0;
    for (int i = 0; i < bytes; ++i) {
        snapshot.program[std::size_t(i)] = std::uint8_t(i * 7 + 3);
        sum += snapshot.program[std::size_t(i)];
    }
    // The sum is cut to its low 16 bits; the header built below does not carry it.
    snapshot.programSum = std::uint16_t(sum);
    ReportBuffer& header = snapshot.programHeader;
    header[1] = protocol::kClassProgramming;
    header[2] = protocol::kCodeProgramArea;
    header[3] = protocol::kProgramAreaParameter;
    bytefields::putBe16(header, 4, std::uint32_t(bytes));
    // The length is split across two fields, with the bits from 16 up at offset 26. For example,
    // 256 KiB is 0x40000, which puts 4 there.
    bytefields::putBe16(header, 26, std::uint32_t(bytes) >> 16);
    return snapshot;
}

int reportsOf(const DownloadSnapshot& snapshot)
{
    // Rounds up, so a short last chunk still counts as a whole report.
    return int((snapshot.program.size() + protocol::kReportDataLength - 1) / protocol::kReportDataLength);
}

struct Figures {
    double cpuUs = 0;  // per report
    double switches = 0;
    double paints = 0;
};

// Header, data reports and acknowledgement on a bare handle: no report layer, no window.
Figures bareRun(platform::HidHandle& handle, sim::SimProgrammer& programmer, const DownloadSnapshot& snapshot)
{
    const int reports = reportsOf(snapshot);
    // An impossibly high starting value makes the first run always replace it. Switches are then
    // taken from the same run as the best CPU time.
    Figures best{1e18, 0, 0};
    for (int run = 0; run < kRuns; ++run) {
        programmer.clearTrace();
        const long switches = contextSwitches();
        const double start = bench::processCpuUs();
        if (!handle.write65(snapshot.programHeader.data()))
            qFatal("bare header write failed");
        std::uint8_t report[platform::kHidOutputReportLength] = {};
        for (int i = 0; i < reports; ++i) {
            const std::size_t at = std::size_t(i) * protocol::kReportDataLength;
            const std::size_t n = std::min<std::size_t>(protocol::kReportDataLength, snapshot.program.size() - at);
            // The buffer is zeroed for every report, so the last, short chunk is padded with zeros
            // rather than old bytes. Byte 0 stays 0, and the data starts at byte 1.
            std::fill(std::begin(report), std::end(report), 0);
            std::copy_n(snapshot.program.begin() + std::ptrdiff_t(at), n, report + 1);
            if (!handle.write65(report))
                qFatal("bare data write failed");
        }
        std::uint8_t reply[platform::kHidInputReportLength];
        // A single acknowledgement is read after all data reports, and it counts in the timed CPU.
        if (handle.read64(reply, kReadTimeoutMs) != platform::kHidInputReportLength)
            qFatal("no bare acknowledgement");
        const double us = (bench::processCpuUs() - start) / reports;
        if (us < best.cpuUs)
            best = {us, double(contextSwitches() - switches) / reports, 0};
    }
    return best;
}

// The program area sent by a worker thread while the UI thread runs the window's event loop.
Figures windowRun(CbenchhostDlg& window, bench::PaintCounter& counter, sim::SimProgrammer& programmer,
                  const DownloadSnapshot& snapshot)
{
    const int reports = reportsOf(snapshot);
    Figures best{1e18, 0, 0};
    for (int run = 0; run < kRuns; ++run) {
        programmer.clearTrace();
        // An empty bar, so that each run moves it.
        window.postProgress(IDC_PROGRESS, 0, IDC_PERCENT, QString());
        QApplication::processEvents();
        const int paints = counter.paints;
        const long switches = contextSwitches();
        const double start = bench::processCpuUs();
        QEventLoop loop;
        TransferResult result = TransferResult::CommunicationFailure;
        std::thread worker([&] {
            {
                // The inner block releases the transfer lock before the loop is told to quit, so
                // it is free by the time the next run starts.
                const TransferGuard transfer(TransferGuard::Mode::Try);
                result = SendProgramArea(window, snapshot);
            }
            // Queued, the quit runs on the UI thread inside exec. Even if the worker ends before
            // exec starts, the loop still stops once it runs.
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        loop.exec();
        worker.join();
        // What the worker posted last is shown before the figure is taken.
        QApplication::processEvents();
        const double us = (bench::processCpuUs() - start) / reports;
        if (result != TransferResult::Success)
            qFatal("the download failed");
        // The last percentage shown is (reports - 1) * 100 / reports in integers. For example,
        // 1024 reports give 102300 / 1024 = 99, and 64 reports give 98.
        if (window.text(IDC_PERCENT) != QString::number(qint64(reports - 1) * 100 / reports))
            qFatal("the percentage shows %s", qPrintable(window.text(IDC_PERCENT)));
        if (us < best.cpuUs)
            best = {us, double(contextSwitches() - switches) / reports, double(counter.paints - paints)};
    }
    return best;
}

}  // namespace

int main(int argc, char* argv[])
{
    const bench::WindowBench host(argc, argv);

    const platform::Settings settings = platform::settings();
    auto programmer = std::make_shared<sim::SimProgrammer>();
    // The simulator takes the vendor ID from the settings, so the window's own search finds it.
    programmer->setIds(settings.usbVendorId, protocol::kProductId);
    SimulatedAccess simulated = CreateSimulatedAccess(programmer);
    DeviceAccess& access = simulated.access;
    const QString path = simulated.bus->pathOf(programmer);
    const int sizes[] = {4 * 1024, 64 * 1024, 256 * 1024};

    Figures bare[3];
    {
        // The bare handle is destroyed at the end of this block, before the window opens the
        // programmer itself.
        std::unique_ptr<platform::HidHandle> handle = access.transport->open(path);
        if (!handle)
            qFatal("cannot open the simulated programmer");
        for (int i = 0; i < 3; ++i)
            bare[i] = bareRun(*handle, *programmer, programOf(sizes[i]));
    }

    // The device access moves into the window, and `access` is not used after this line.
    CbenchhostDlg window(std::move(access));
    bench::showWindow(window);
    // Opening the programmer happens during the window's initialisation, and without it the window
    // runs would measure nothing.
    if (!g_HidDevice.isOpen())
        qFatal("the window did not open the simulated programmer");
    bench::PaintCounter counter;
    // Only paints of the progress bar are counted.
    window.control(IDC_PROGRESS)->installEventFilter(&counter);

    std::printf("program-area download through the shown window: whole-process CPU per 64-byte report (best of %d)\n",
                kRuns);
    for (int i = 0; i < 3; ++i) {
        const DownloadSnapshot snapshot = programOf(sizes[i]);
        const Figures through = windowRun(window, counter, *programmer, snapshot);
        char what[64];
        std::snprintf(what, sizeof what, "%d KiB, %d reports", sizes[i] / 1024, reportsOf(snapshot));
        bench::report(what, through.cpuUs, "us", bare[i].cpuUs, "bare simulator handle", "<= 10 us at 64 KiB");
        std::printf("%-34s %10.2f switches/report (bare %.2f), %.0f bar paints\n", "", through.switches,
                    bare[i].switches, through.paints);
        // Only the 64 KiB size gets the extra line comparing it with the 10-microsecond goal.
        if (sizes[i] == 64 * 1024)
            std::printf("%-34s %10.2f us       goal %4.0f us, ratio %6.2f\n", "64 KiB against the goal", through.cpuUs,
                        kGoalUs, through.cpuUs / kGoalUs);
    }
    return 0;
}
