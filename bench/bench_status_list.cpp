// Status lines of the shown main window: UI-thread CPU per line, appended and
// selected as an opened file's line is and painted, over lines 1 to 100
// against the last 100 of 10,000 lines (or as many as the first argument says)
// of the same run.
#include "BenchClock.h"
#include "BenchWindow.h"

#include "app/window/CbenchhostDlg.h"
#include "resources/ControlIds.h"

#include <QApplication>

#include <algorithm>

namespace {

constexpr int kWindow = 100;
constexpr double kGoalRatio = 1.2;

// One line as the open command adds it: appended, selected, then laid out and painted.
void addLine(CbenchhostDlg& window, int number)
{
    window.addLine(IDC_STATUS_LIST, QStringLiteral("打开文件：/home/factory/images/批次-%1/program-%1.hex").arg(number));
    window.selectLine(IDC_STATUS_LIST, window.lineCount(IDC_STATUS_LIST) - 1);
    QApplication::processEvents();
}

}  // namespace

int main(int argc, char* argv[])
{
    const bench::WindowBench host(argc, argv);
    const int lines = argc > 1 ? std::max(QByteArray(argv[1]).toInt(), 2 * kWindow) : 10000;

    CbenchhostDlg window(std::move(CreateSimulatedAccess(nullptr).access));
    bench::showWindow(window);
    // Fonts and paint caches warm before the first figure.
    for (int line = 1; line <= kWindow; ++line)
        addLine(window, line);
    window.clearList(IDC_STATUS_LIST);
    QApplication::processEvents();

    double firstMs = 0;
    double lastMs = 0;
    for (int line = 1; line <= lines; ++line) {
        const double ms = bench::threadCpuMs([&] { addLine(window, line); });
        if (line <= kWindow)
            firstMs += ms;
        else if (line > lines - kWindow)
            lastMs += ms;
    }
    const double firstUs = firstMs * 1e3 / kWindow;
    const double lastUs = lastMs * 1e3 / kWindow;

    std::printf("status list: UI-thread CPU per line appended, selected and painted (%d lines; list holds %d)\n", lines,
                window.lineCount(IDC_STATUS_LIST));
    char last[64];
    std::snprintf(last, sizeof last, "lines %d to %d", lines - kWindow + 1, lines);
    bench::report(last, lastUs, "us", firstUs, "lines 1 to 100", "ratio <= 1.2");
    std::printf("%-34s %10.2f          goal %4.1f, ratio to goal %6.2f\n", "ratio against the goal", lastUs / firstUs,
                kGoalRatio, lastUs / firstUs / kGoalRatio);
    return 0;
}
