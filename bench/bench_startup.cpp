// Start-up to the first frame: a process that builds and shows the main window
// as the workbench does (simulated programmer, shipped catalogue), against a
// process that shows a dialog of the same size and frame with one label (the
// reference of the goal), and one without the label. Each run is a
// fresh process of this program; the time runs from its start to the line it
// prints once its window has painted its first frame.
#include "BenchClock.h"

#include "app/window/CbenchhostDlg.h"
#include "app/window/MainWindowTemplate.h"
#include "platform/Fonts.h"
#include "platform/ScriptedDesktop.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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

// withText: one label in the main window's face, so that the font system
// starts and draws as it must for any window with text.
int runBareWindow(int argc, char* argv[], bool withText)
{
    QApplication application(argc, argv);
    QDialog window;
    if (withText) {
        window.setFont(QFont(platform::resolveFontFace(MainWindowTemplate().fontFace), MainWindowTemplate().fontPoints));
        new QLabel(QStringLiteral("状态显示区："), &window);
    }
    window.setWindowFlags(kMainWindowFlags);
    window.setWindowTitle(QStringLiteral("MorvikGang-4"));
    window.setFixedSize(964, 797);  // the main window's size with its template font
    FirstFrame frame;
    window.installEventFilter(&frame);
    window.show();
    return application.exec();
}

struct Startup {
    double wallMs;  // from the start of the process to its frame line
    double cpuMs;   // user and system time of the whole process, which ends at its first frame
};

// One fresh process running `mode` in `directory`.
Startup startOnce(const QString& mode, const QString& directory)
{
    int output[2];
    if (pipe(output) != 0)
        qFatal("pipe failed");
    const QByteArray program = QCoreApplication::applicationFilePath().toLocal8Bit();
    const QByteArray argument = mode.toLocal8Bit();
    const QByteArray workingDirectory = directory.toLocal8Bit();
    QElapsedTimer timer;
    timer.start();
    const pid_t child = fork();
    if (child == 0) {
        dup2(output[1], STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO);
        close(output[0]);
        if (chdir(workingDirectory.constData()) != 0)
            _exit(127);
        execl(program.constData(), program.constData(), argument.constData(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(output[1]);
    char line[64] = {};
    const ssize_t count = read(output[0], line, sizeof line - 1);
    const double wall = double(timer.nsecsElapsed()) / 1e6;
    close(output[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (count <= 0 || qstrncmp(line, kFrameLine, qstrlen(kFrameLine)) != 0 || !WIFEXITED(status)
        || WEXITSTATUS(status) != 0)
        qFatal("%s: no first frame", qPrintable(mode));
    const auto ms = [](const timeval& time) { return double(time.tv_sec) * 1e3 + double(time.tv_usec) / 1e3; };
    return {wall, ms(usage.ru_utime) + ms(usage.ru_stime)};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Medians of kRuns processes.
Startup startup(const QString& mode, const QString& directory)
{
    std::vector<double> wall, cpu;
    for (int run = 0; run < kRuns; ++run) {
        const Startup once = startOnce(mode, directory);
        wall.push_back(once.wallMs);
        cpu.push_back(once.cpuMs);
    }
    return {median(wall), median(cpu)};
}

}  // namespace

int main(int argc, char* argv[])
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && qstrcmp(argv[1], "--main-window") == 0)
        return runMainWindow(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--bare-window") == 0)
        return runBareWindow(argc, argv, false);
    if (argc > 1 && qstrcmp(argv[1], "--bare-window-with-text") == 0)
        return runBareWindow(argc, argv, true);

    QCoreApplication application(argc, argv);
    QTemporaryDir directory;
    QFile::copy(QStringLiteral(RESOURCES_DIR "/MCU_TYPEDATA.xml"), directory.filePath(QStringLiteral("MCU_TYPEDATA.xml")));
    QFile settings(directory.filePath(QStringLiteral("benchhost.ini")));
    if (!settings.open(QIODevice::WriteOnly) || settings.write("[Programmer]\nSimulator=true\n") < 0)
        qFatal("cannot write the settings");
    settings.close();

    const Startup bare = startup(QStringLiteral("--bare-window"), directory.path());
    const Startup bareWithText = startup(QStringLiteral("--bare-window-with-text"), directory.path());
    const Startup main = startup(QStringLiteral("--main-window"), directory.path());
    std::printf("start-up to the first frame (median of %d processes, platform %s)\n", kRuns,
                qgetenv("QT_QPA_PLATFORM").constData());
    bench::report("main window, wall time", main.wallMs, "ms", bareWithText.wallMs, "bare dialog with a label", "ratio <= 2");
    bench::report("main window, process CPU", main.cpuMs, "ms", bareWithText.cpuMs, "bare dialog with a label", "ratio <= 2");
    bench::report("main window, wall time", main.wallMs, "ms", bare.wallMs, "bare dialog", "");
    bench::report("main window, process CPU", main.cpuMs, "ms", bare.cpuMs, "bare dialog", "");
    double load[3] = {};
    if (getloadavg(load, 3) > 0)
        std::printf("load average %.1f on %d cores\n", load[0], QThread::idealThreadCount());
    return 0;
}
