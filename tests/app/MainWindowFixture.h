#pragma once

#include "app/CbenchhostDlg.h"
#include "chip/catalogue/McuTypeCatalog.h"
#include "chip/core/WorkbenchState.h"
#include "platform/ScriptedDesktop.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A main window started in a working directory of its own, holding the given
// catalogue (the shipped one unless told otherwise), with scripted message boxes.
class MainWindowFixture {
public:
    explicit MainWindowFixture(const QString& catalogue = QStringLiteral(RESOURCES_DIR "/MCU_TYPEDATA.xml"))
        : m_previousDirectory(QDir::currentPath())
    {
        if (!catalogue.isEmpty())
            QFile::copy(catalogue, m_directory.filePath(QStringLiteral("MCU_TYPEDATA.xml")));
        QDir::setCurrent(m_directory.path());
        ResetMcuTypeCatalog();
        ResetWorkbenchState();
        window = std::make_unique<CbenchhostDlg>();
        window->OnInitDialog();
    }

    ~MainWindowFixture()
    {
        window.reset();
        QDir::setCurrent(m_previousDirectory);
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
    std::unique_ptr<CbenchhostDlg> window;

private:
    QString m_previousDirectory;
    QTemporaryDir m_directory;
};
