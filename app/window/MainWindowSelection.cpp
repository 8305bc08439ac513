// Choosing the chip model.
#include "app/window/CbenchhostDlg.h"

#include "chip/catalogue/McuTypeCatalog.h"
#include "chip/core/BaseChip.h"
#include "chip/core/ChipClassTable.h"
#include "chip/core/ChipFactory.h"
#include "chip/core/ChipSettings.h"
#include "chip/core/LoadedDataType.h"
#include "chip/core/WorkbenchState.h"
#include "link/HidDevice.h"
#include "link/ProgrammerLink.h"
#include "link/TransferLock.h"
#include "platform/Desktop.h"
#include "platform/Fonts.h"
#include "platform/Settings.h"
#include "resources/ControlIds.h"

// Handles a change of selection in the model list. A model can only be changed while the
// programmer is free. A model that its chip class refuses puts the previous row back. Any other
// change, including one to an unlisted row, first clears the loaded program, option and data
// pages, the checksums and the file and read flags.
void CbenchhostDlg::OnMcuSelChange()
{
    // A model chosen while a transfer or a firmware update holds the
    // programmer would not reach it: the selected model stays.
    if (!ProgrammerFreeOrTell()) {
        // Re-selecting the current model brings the list back into line with g_nMcuIndex, since
        // the user's click has already moved the highlight.
        ShowSelectedModelInList();
        return;
    }
    const int row = selectedLine(IDC_MCU_LIST);
    // A row of -1, which is no selection, or any row past g_nMcuTypeCount is not listed. It still
    // clears the pages below, and then it only drops g_bMcuSelected.
    const bool listed = row >= 0 && row < g_nMcuTypeCount;
    if (listed) {
        const int previousRow = g_nMcuIndex;
        g_nMcuIndex = row;
        // A failed creation is rolled back only when the type has a class row. Without one the
        // code goes on, and ShowSelectedChip reports the type as unsupported if no chip object
        // exists.
        if (!CreateChipForSelectedType(*this) && ChipClassRowOf(g_nMcuIndex)) {
            // Refused by its class, after the factory's message: the loaded model stays.
            g_nMcuIndex = previousRow;
            ShowSelectedModelInList();
            return;
        }
    }

    // These resets run for both listed and unlisted rows, so pages loaded for the old model never
    // stay under a new one.
    g_OfflineSettings.m_nImageNumber = 0;
    clearList(IDC_PROGRAM_LIST);
    clearList(IDC_OPTION_WORD_LIST);
    setText(IDC_OPTION_TEXT, QString());
    setText(IDC_DATA_TEXT, QString());
    BaseChip::ClearChecksumFields(*this);
    g_bFileLoaded = 0;
    g_bReadFromChip = 0;
    if (!listed) {
        g_bMcuSelected = false;
        return;
    }
    g_strSelectedModel = text(IDC_MCU_LIST);
    // An empty list text counts as no selection, even for a row inside the range.
    g_bMcuSelected = !g_strSelectedModel.isEmpty();
    if (!g_bMcuSelected)
        return;
    ShowSelectedChip();
    // Configuring the download needs both a chip object and an attached programmer; either one
    // alone leaves it untouched.
    if (g_pChip && g_bDeviceAttached)
        ConfigureOnlyDownload();
}

void CbenchhostDlg::ShowSelectedModelInList()
{
    // -1 clears the highlight when no model is selected. Otherwise the stored row is shown, read
    // once from the atomic index.
    selectLine(IDC_MCU_LIST, g_bMcuSelected ? g_nMcuIndex.load() : -1);
}

void CbenchhostDlg::ShowSelectedChip()
{
    // With a chip object the sizes are shown. Without one the size list is emptied and the status
    // line says the type is not supported.
    if (g_pChip) {
        ShowMcuSizes();
        return;
    }
    clearList(IDC_SIZE_LIST);
    AppendStatusLine(QStringLiteral("所选MCU类型暂不支持！"));
}

void CbenchhostDlg::ShowMcuSizes()
{
    const QFont font = platform::makeFont(QStringLiteral("幼圆"), 15, 500);
    setFont(IDC_PROGRAMMER_INFO, font);
    setFont(IDC_SIZE_LIST, font);
    clearList(IDC_SIZE_LIST);
    addLine(IDC_SIZE_LIST, QStringLiteral("MCU 程序区大小：%1").arg(g_pChip->m_nRomSize));
    addLine(IDC_SIZE_LIST, QStringLiteral("MCU 选项区大小：%1").arg(g_pChip->m_nOptionSize));
    addLine(IDC_SIZE_LIST, QStringLiteral("MCU 数据区大小：%1").arg(g_pChip->m_nEepromSize));

    const bool hasData = g_pChip->m_nEepromSize > 0;
    const bool hasOption = g_pChip->m_nOptionSize > 0;
    // The most complete area present sets the checksum mode. For example, a chip with 256 data
    // bytes gets 2 whatever its option size, and one with no data but 4 option words gets 1.
    m_nChecksumMode = hasData ? 2 : hasOption ? 1 : 0;
    setEnabled(IDC_MODE_PROGRAM_OPTION, hasData || hasOption);
    setEnabled(IDC_MODE_ALL, hasData);
    checkRadio(IDC_MODE_PROGRAM, m_nChecksumMode);
}

void CbenchhostDlg::OnUpload()
{
    // Upload is only refused with a notice, and the answer is not used.
    platform::messageBox(QStringLiteral("不支持当前操作！"), QStringLiteral("提示"),
                         platform::MessageButtons::OkCancel);
}

// Returns true at once when g_HidDevice is already open. Otherwise it searches the link's
// transport for the vendor ID in the settings.
bool CbenchhostDlg::FindProgrammer()
{
    // An open programmer is not opened again under a running transfer.
    return g_HidDevice.isOpen() || FindProgrammerDevice(m_link->transport(), platform::settings().usbVendorId);
}

void CbenchhostDlg::OnQueryProgrammerStatus()
{
    m_link->OnQueryProgrammerStatus();
}

void CbenchhostDlg::OnBlankCheck()
{
    m_link->OnBlankCheck();
}

// The status query selected the model stored in the programmer.
void CbenchhostDlg::OnProgrammerModelSelected()
{
    // The loaded data type is recorded before the chip object is created for the model that the
    // query put in g_nMcuIndex.
    RecordLoadedDataType();
    // Unlike a selection by hand, there is no previous row to go back to, so a refusal clears both
    // the flag and the list highlight.
    if (!CreateChipForSelectedType(*this) && ChipClassRowOf(g_nMcuIndex)) {
        // Refused by its class: no model is selected, as before the query.
        g_bMcuSelected = false;
        selectLine(IDC_MCU_LIST, -1);
        return;
    }
    g_strSelectedModel = text(IDC_MCU_LIST);
    ShowSelectedChip();
}

void CbenchhostDlg::OnCheckModelList()
{
    // A missing programmer is reported first, then a missing selection. Only with both present is
    // the model name taken from the list. UpdateData(false) runs in all three cases.
    if (!FindProgrammer())
        AppendStatusLine(QStringLiteral("请检查烧录器是否连接！"));
    else if (selectedLine(IDC_MCU_LIST) < 0)
        AppendStatusLine(QStringLiteral("请先选择芯片类型！"));
    else
        g_strSelectedModel = text(IDC_MCU_LIST);
    UpdateData(false);
}
