// Start-up to the first frame: a process that builds and shows the main window
// as the workbench does (simulated programmer, shipped catalogue), against a
// process that shows a bare dialog of the same size and frame. Each run is a
// fresh process of this program; the time runs from its start to the line it
// prints once its window has painted its first frame.
#include "BenchClock.h"

#include "app/CbenchhostDlg.h"
#include "app/MainWindowTemplate.h"
#include "platform/ScriptedDesktop.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

constexpr int kRuns = 11;
const char kFrameLine[] = "first frame";

constexpr Qt::WindowFlags kMainWindowFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
    | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

// Prints the frame line once `window` has painted, then ends the process.
class FirstFrame : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, [] {
                std::printf("%s\n", kFrameLine);
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    bool m_seen = false;
};

int runMainWindow(int argc, char* argv[])
{
    QApplication application(argc, argv);
    platform::ScriptedDesktop desktop;
    CbenchhostDlg window;
    FirstFrame frame;
    window.installEventFilter(&frame);
    window.OnInitDialog();
    window.show();
    return application.exec();
}

int runBareWindow(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QDialog window;
    window.setWindowFlags(kMainWindowFlags);
    window.setWindowTitle(QStringLiteral("MorvikGang-4"));
    window.setFixedSize(827, 700);
    FirstFrame frame;
    window.installEventFilter(&frame);
    window.show();
    return application.exec();
}

// Median start-to-frame time of kRuns processes running `mode`.
double startupMs(const QString& mode, const QString& directory)
{
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        QProcess child;
        child.setWorkingDirectory(directory);
        child.setStandardErrorFile(QProcess::nullDevice());
        QElapsedTimer timer;
        timer.start();
        child.start(QCoreApplication::applicationFilePath(), {mode});
        while (!child.canReadLine()) {
            if (!child.waitForReadyRead(10000))
                qFatal("%s: no first frame", qPrintable(mode));
        }
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (!child.readLine().startsWith(kFrameLine))
            qFatal("%s: unexpected output", qPrintable(mode));
        child.waitForFinished();
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char* argv[])
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && qstrcmp(argv[1], "--main-window") == 0)
        return runMainWindow(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--bare-window") == 0)
        return runBareWindow(argc, argv);

    QCoreApplication application(argc, argv);
    QTemporaryDir directory;
    QFile::copy(QStringLiteral(RESOURCES_DIR "/MCU_TYPEDATA.xml"), directory.filePath(QStringLiteral("MCU_TYPEDATA.xml")));
    QFile settings(directory.filePath(QStringLiteral("benchhost.ini")));
    if (!settings.open(QIODevice::WriteOnly) || settings.write("[Programmer]\nSimulator=true\n") < 0)
        qFatal("cannot write the settings");
    settings.close();

    const double bare = startupMs(QStringLiteral("--bare-window"), directory.path());
    const double main = startupMs(QStringLiteral("--main-window"), directory.path());
    std::printf("start-up to the first frame (median of %d processes, platform %s)\n", kRuns,
                qgetenv("QT_QPA_PLATFORM").constData());
    bench::report("main window", main, "ms", bare, "bare dialog", "ratio <= 2");
    return 0;
}
