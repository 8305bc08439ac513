// Opening a program file for the selected chip.
#include "app/window/CbenchhostDlg.h"

#include "chip/catalogue/McuTypeCatalog.h"
#include "chip/core/BaseChip.h"
#include "chip/core/WorkbenchState.h"
#include "chip/loaders/OpenFileFilter.h"
#include "platform/Desktop.h"
#include "resources/ControlIds.h"

#include <QFileInfo>

using platform::MessageAnswer;
using platform::MessageButtons;

namespace {

// Titles of the message boxes below.
const QString kError = QStringLiteral("错误！");
const QString kNotice = QStringLiteral("提示");

// Tells the user why a load failed; false when it failed.
bool ReportLoadResult(CbenchhostDlg& window, LoadResult result)
{
    switch (result) {
    // LoadWantsDataFile counts as success; the caller then offers to load an EEPROM data file.
    case LoadOk:
    case LoadWantsDataFile:
        return true;
    case LoadWrongLength:
        platform::messageBox(QStringLiteral("文件长度与芯片型号不符！"), kError);
        return false;
    case LoadNeedsConversion:
        platform::messageBox(QStringLiteral("请先转码！"), kError);
        return false;
    case LoadListingError:
        platform::messageBox(QStringLiteral("解析LST文件错误！"), kError);
        return false;
    // Any other failure goes only to the status list, without a message box.
    default:
        window.AppendStatusLine(QStringLiteral("打开文件错误！"));
        return false;
    }
}

// Tells the user why an EEPROM data file was not loaded; false when the command ends here.
bool ReportDataLoadResult(LoadResult result)
{
    switch (result) {
    case LoadWrongLength:
        platform::messageBox(QStringLiteral("EEPROM数据文件长度有误！"), kError);
        return false;
    case LoadOpenError:
        platform::messageBox(QStringLiteral("无法打开EEPROM数据文件！"), kError);
        return false;
    // Success and any other result let the open go on.
    default:
        return true;
    }
}

}  // namespace

// Checks the selection, asks for a path, loads it through the chip, and then optionally loads
// EEPROM data and edits options.
void CbenchhostDlg::OnOpenProgramFile()
{
    // With no MCU selected, the checksum fields are emptied so they show no values from earlier
    // data.
    if (!g_bMcuSelected) {
        platform::messageBox(QStringLiteral("请选择MCU类型！"), kNotice);
        for (int id : {IDC_PROGRAM_CHECKSUM, IDC_OPTION_CHECKSUM, IDC_CHECK_CODE, IDC_TOTAL_CHECKSUM})
            setText(id, QString());
        return;
    }
    if (!g_pChip) {
        platform::messageBox(QStringLiteral("所选MCU类型不支持打开文件！"), kError);
        return;
    }
    const QString path = platform::desktop().openFileName(QStringLiteral("打开"), GetOpenFileFilter(), QString());
    setFocus();
    if (path.isEmpty())
        return;
    // Cleared before the load, so a failed load leaves both flags 0 and a later save is refused as
    // empty.
    g_bFileLoaded = 0;
    g_bReadFromChip = 0;
    m_strFilePath = path;
    g_strLastFileName = QFileInfo(path).fileName();

    const LoadResult result = g_pChip->LoadProgram(*this, path);
    if (!ReportLoadResult(*this, result))
        return;

    g_bFileLoaded = 1;
    m_strFilePath = QStringLiteral("打开文件：") + m_strFilePath;
    addLine(IDC_STATUS_LIST, m_strFilePath);  // the list scrolls to its widest line by itself

    // Cancelling the EEPROM question goes on as usual; only a failed data load ends the command,
    // before the status line is selected.
    if (result == LoadWantsDataFile
        && platform::messageBox(QStringLiteral("是否打开EEPROM数据文件？"), kNotice, MessageButtons::OkCancel)
               == MessageAnswer::Ok
        && !ReportDataLoadResult(g_pChip->LoadData(*this)))
        return;
    selectLine(IDC_STATUS_LIST, lineCount(IDC_STATUS_LIST) - 1);

    // The option prompt is skipped when the chip has no option bytes or its class is 10 or 12.
    if (!g_pChip->GetOptionBuffer().empty() && g_pChip->m_nClass != 10 && g_pChip->m_nClass != 12
        && platform::messageBox(QStringLiteral("是否对选项进行设定？"), kNotice, MessageButtons::OkCancel)
               == MessageAnswer::Ok)
        g_pChip->EditOptions(*this);
    setFocus();
}
