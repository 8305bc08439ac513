/*
 * Supports benchmarks that need the real main window. It counts paint events, selects a headless
 * Qt platform when none is named, runs from a temporary folder holding a copy of the catalogue,
 * and initialises and shows the window.
 */
#include "BenchWindow.h"

#include "app/window/CbenchhostDlg.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace bench {

bool PaintCounter::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Paint)
        ++paints;
    // Returning false lets every paint reach the widget; the filter only counts.
    return false;
}

WindowBench::Platform::Platform()
{
    // A platform named in the environment wins, and the offscreen one is only a default. Platform
    // is the first member, so this runs before QApplication reads the variable.
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

WindowBench::WindowBench(int& argc, char* argv[]) : m_application(argc, argv)
{
    QFile::copy(QStringLiteral(RESOURCES_DIR "/MCU_TYPEDATA.xml"), m_directory.filePath(QStringLiteral("MCU_TYPEDATA.xml")));
    // The window finds the copied MCU_TYPEDATA.xml in the working directory, which becomes the
    // temporary folder.
    QDir::setCurrent(m_directory.path());
}

void showWindow(CbenchhostDlg& window)
{
    window.OnInitDialog();
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        qFatal("the main window was not shown");
}

}  // namespace bench
