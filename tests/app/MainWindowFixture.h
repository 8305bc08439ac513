#pragma once

#include "WindowGlobals.h"

#include "app/window/CbenchhostDlg.h"
#include "chip/catalogue/McuTypeCatalog.h"
#include "chip/core/BaseChip.h"
#include "chip/core/WorkbenchState.h"
#include "link/DeviceAccess.h"
#include "link/HidDevice.h"
#include "link/ProgrammerStatus.h"
#include "platform/Settings.h"
#include "sim/SimBus.h"
#include "sim/SimProgrammer.h"
#include "platform/ScriptedDesktop.h"
#include "resources/ControlIds.h"
#include "tests/support/TestTimeouts.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A main window started in a working directory of its own, holding the given
// catalogue (the shipped one unless told otherwise), with scripted message
// boxes, on a simulated bus that holds `programmer` when given.
class MainWindowFixture {
public:
    explicit MainWindowFixture(const QString& catalogue = QStringLiteral(RESOURCES_DIR "/MCU_TYPEDATA.xml"),
                               std::shared_ptr<sim::SimProgrammer> programmer = nullptr)
        : m_previousDirectory(QDir::currentPath())
    {
        if (!catalogue.isEmpty())
            QFile::copy(catalogue, m_directory.filePath(QStringLiteral("MCU_TYPEDATA.xml")));
        QDir::setCurrent(m_directory.path());
        platform::Settings settings;
        settings.hidReadTimeoutMs = kTestReadTimeoutMs;
        platform::setSettings(settings);
        ResetMcuTypeCatalog();
        ResetWorkbenchState();
        SetProgrammerStatus({});
        g_pChip.reset();
        SimulatedAccess simulated = CreateSimulatedAccess(programmer);
        bus = simulated.bus;
        window = std::make_unique<CbenchhostDlg>(std::move(simulated.access));
        window->OnInitDialog();
    }

    ~MainWindowFixture()
    {
        window.reset();
        g_pChip.reset();
        g_HidDevice.close();
        QDir::setCurrent(m_previousDirectory);
    }

    // Lets queued device notifications arrive.
    static void deliverNotifications()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // Shows the window and makes it active, so its accelerators work.
    void showActive()
    {
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    QString directory() const { return m_directory.path(); }

    platform::ScriptedDesktop desktop;
    std::shared_ptr<sim::SimBus> bus;
    std::unique_ptr<CbenchhostDlg> window;

private:
    QString m_previousDirectory;
    QTemporaryDir m_directory;
};

// The lines of the window's status list, first to last.
inline QStringList StatusLines(CbenchhostDlg& window)
{
    const auto* list = window.control<QListWidget>(IDC_STATUS_LIST);
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}
