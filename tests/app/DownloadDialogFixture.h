#pragma once

#include "WindowGlobals.h"

#include "chip/catalogue/FootprintList.h"
#include "chip/catalogue/McuTypeCatalog.h"
#include "chip/core/BaseChip.h"
#include "chip/core/ChipFactory.h"
#include "chip/core/ChipSettings.h"
#include "chip/core/WorkbenchState.h"
#include "link/ProgrammerStatus.h"
#include "platform/MemoryControls.h"
#include "platform/ScriptedDesktop.h"
#include "tests/support/DialogDriving.h"

#include <QLabel>
#include <QLineEdit>

// The settings records, the package list and the status record back to
// their start, the download fixture catalogue loaded, scripted message boxes.
class DownloadDialogFixture {
public:
    DownloadDialogFixture()
    {
        ResetWorkbenchState();
        SetProgrammerStatus({});
        g_OfflineSettings = OfflineSettings{};
        g_RollingCode = RollingCodeSettings{};
        g_nPackageIndex = -1;
        g_FootprintList.clear();
        ResetMcuTypeCatalog();
        LoadMcuTypeCatalog(QStringLiteral(FIXTURES_DIR "/download"));
    }

    ~DownloadDialogFixture() { g_pChip.reset(); }

    // Rows: 0 one package (SOP8), 1 four packages (DIP8, MSOP10, msop8,
    // TSSOP8), 2 none, 3 eighteen. All family 20.
    void selectRow(int row)
    {
        g_nMcuIndex = row;
        g_bMcuSelected = true;
        CreateChipForSelectedType(window);
    }

    platform::ScriptedDesktop desktop;
    platform::MemoryControls window;
};

inline QString LabelText(platform::TemplateDialog& dialog, int id)
{
    return dialog.control<QLabel>(id)->text();
}

inline void TypeText(platform::TemplateDialog& dialog, int id, const QString& text)
{
    auto* edit = dialog.control<QLineEdit>(id);
    QVERIFY2(edit, "no such edit");
    edit->setText(text);
}
