// Program listing of the largest images the factory accepts: time from the
// chip's ShowProgram to the listing's first paint, and heap bytes per row
// beyond the image, against a one-row listing and against the goals.
#include "BenchClock.h"
#include "BenchWindow.h"

#include "app/window/CbenchhostDlg.h"
#include "chip/core/BaseChip.h"
#include "link/DeviceAccess.h"
#include "tests/support/CatalogueRow.h"

#include <QAbstractScrollArea>
#include <QApplication>

#include <malloc.h>

namespace {

constexpr double kGoalMs = 5.0;
constexpr double kGoalBytesPerRow = 64.0;
constexpr int kRuns = 5;

// A BaseChip whose file loading and option editing do nothing, so that each run exercises only
// ShowProgram.
class ListedChip : public BaseChip {
public:
    ListedChip() : BaseChip(0) {}
    LoadResult LoadProgramFile(platform::Controls&, const ProgramFile&) override { return LoadNothing; }
    void EditOptions(platform::Controls&) override {}
};

std::size_t heapInUse()
{
    // uordblks counts bytes in use in the arena, and hblkhd counts mmapped blocks; large
    // allocations such as a listing's rows may take the latter, so both are summed.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

struct Figures {
    int rows = 0;
    double ms = 0;      // UI thread CPU
    double wallMs = 0;
    double bytesPerRow = 0;
};

Figures measure(CbenchhostDlg& window, bench::PaintCounter& counter, int width, int words)
{
    SelectCatalogueRow({.width = width, .rom = words});
    ListedChip chip;
    auto image = chip.ProgramImage();
    // Writes a varying byte pattern truncated to eight bits; for example, i = 37 gives 262, which
    // is stored as 6.
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = std::uint8_t(i * 7 + 3);

    Figures figures;
    // Sixteen words per row: 256 Ki words give 16384 rows, 128 Ki give 8192, and the 16-word
    // baseline gives exactly 1.
    figures.rows = words / 16;
    // Starts high so that the first run's wall time replaces it through std::min.
    figures.wallMs = 1e9;
    figures.ms = bench::bestOf(kRuns, [&] {
        window.clearList(IDC_PROGRAM_LIST);
        // The list is emptied and its pending events are handled before the paint count is read,
        // so work left over from the previous run is not timed.
        QApplication::processEvents();
        QApplication::processEvents();
        const int paints = counter.paints;
        double ms = 0;
        const double wall = bench::wallMs([&] {
            ms = bench::threadCpuMs([&] {
                chip.ShowProgram(window, false);
                // Spins until the viewport filter counts a paint after the snapshot, so the timing
                // ends at the listing's first paint.
                while (counter.paints == paints)
                    QApplication::processEvents();
            });
        });
        figures.wallMs = std::min(figures.wallMs, wall);
        // Aborts the bench instead of reporting figures for a listing with the wrong number of
        // rows.
        if (window.lineCount(IDC_PROGRAM_LIST) != figures.rows)
            qFatal("listing holds %d rows, not %d", window.lineCount(IDC_PROGRAM_LIST), figures.rows);
        // What the listing holds: the heap with it, less the heap once it is cleared again.
        const double withListing = double(heapInUse());
        window.clearList(IDC_PROGRAM_LIST);
        QApplication::processEvents();
        // Returns freed memory before the second reading; the difference, less the image size, is
        // taken as the listing's cost.
        malloc_trim(0);
        const double extra = withListing - double(heapInUse()) - double(image.size());
        // The max guards against division by zero. Each run overwrites this figure, so the last
        // run's heap count is kept, while ms is the best of kRuns.
        figures.bytesPerRow = extra / std::max(figures.rows, 1);
        return ms;
    });
    return figures;
}

}  // namespace

int main(int argc, char* argv[])
{
    const bench::WindowBench host(argc, argv);

    CbenchhostDlg window(std::move(CreateSimulatedAccess(nullptr).access));
    bench::showWindow(window);
    // The paint counter goes on the viewport, since a scroll area paints its content there.
    auto* list = qobject_cast<QAbstractScrollArea*>(window.control(IDC_PROGRAM_LIST));
    bench::PaintCounter counter;
    list->viewport()->installEventFilter(&counter);

    // The one-row listing is the baseline that both large listings are reported against.
    const Figures oneRow = measure(window, counter, 8, 16);
    const Figures bytes = measure(window, counter, 8, 256 * 1024);
    const Figures words = measure(window, counter, 16, 128 * 1024);

    std::printf("program listing, from ShowProgram to its first paint: UI thread CPU (best of %d; wall time in the "
                "last column)\n", kRuns);
    bench::report("256 KiB of bytes, 16384 rows", bytes.ms, "ms", oneRow.ms, "one-row listing", "<= 5 ms");
    bench::report("128 Ki words, 8192 rows", words.ms, "ms", oneRow.ms, "one-row listing", "<= 5 ms");
    // A goal ratio above 1 means the time exceeds kGoalMs.
    std::printf("%-34s %10.2f ms       goal %4.0f ms, ratio %6.2f   wall %.2f ms\n", "256 KiB of bytes against the goal",
                bytes.ms, kGoalMs, bytes.ms / kGoalMs, bytes.wallMs);
    std::printf("%-34s %10.2f ms       goal %4.0f ms, ratio %6.2f   wall %.2f ms\n", "128 Ki words against the goal",
                words.ms, kGoalMs, words.ms / kGoalMs, words.wallMs);
    std::printf("%-34s %10.2f B/row    goal %4.0f B/row, ratio %6.2f\n", "256 KiB of bytes, heap per row",
                bytes.bytesPerRow, kGoalBytesPerRow, bytes.bytesPerRow / kGoalBytesPerRow);
    std::printf("%-34s %10.2f B/row    goal %4.0f B/row, ratio %6.2f\n", "128 Ki words, heap per row",
                words.bytesPerRow, kGoalBytesPerRow, words.bytesPerRow / kGoalBytesPerRow);
    return 0;
}
