#pragma once

#include "platform/ScriptedDesktop.h"

#include <QApplication>
#include <QTemporaryDir>

class CbenchhostDlg;

namespace bench {

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override;
};

// A bench that drives the main window: the offscreen platform unless one is
// named, a scripted desktop, and the catalogue in a temporary working folder.
class WindowBench {
public:
    WindowBench(int& argc, char* argv[]);

private:
    struct Platform {
        Platform();
    };
    Platform m_platform;
    QApplication m_application;
    platform::ScriptedDesktop m_desktop;
    QTemporaryDir m_directory;
};

// Initialises and shows the window, and waits until it is on screen.
void showWindow(CbenchhostDlg& window);

}  // namespace bench
