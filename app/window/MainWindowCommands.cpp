// Command handlers of the main window.
#include "app/window/CbenchhostDlg.h"
#include "app/dialogs/CversionDlg.h"
#include "app/window/HexPages.h"
#include "app/window/PageReadBack.h"

#include "chip/core/BaseChip.h"
#include "chip/core/WorkbenchState.h"
#include "platform/Desktop.h"
#include "resources/ControlIds.h"

#include <QAction>
#include <QDir>
#include <QPlainTextEdit>

namespace {

// The two layouts of the checksum panel share its place.
const int kAreaViewControls[] = {IDC_PROGRAM_CHECKSUM_LABEL, IDC_OPTION_CHECKSUM_LABEL, IDC_TOTAL_CHECKSUM_LABEL,
                                 IDC_CHECK_CODE_LABEL,       IDC_DATA_CHECKSUM_LABEL,   IDC_PROGRAM_CHECKSUM,
                                 IDC_OPTION_CHECKSUM,        IDC_TOTAL_CHECKSUM,        IDC_CHECK_CODE,
                                 IDC_DATA_CHECKSUM};
// These are the labels, values and mode choices of the mode view; they are hidden whenever the
// area view is shown.
const int kModeViewControls[] = {IDC_MODE_CHECKSUM_LABEL, IDC_MODE_CHECK_CODE_LABEL, IDC_MODE_CHECKSUM,
                                 IDC_MODE_CHECK_CODE,     IDC_MODE_PROGRAM,          IDC_MODE_PROGRAM_OPTION,
                                 IDC_MODE_ALL};

// The path is resolved against the current directory when the manual is opened.
const QString kManualPath = QStringLiteral("Manual/MorvikGang-4使用手册.pdf");

}  // namespace

// Options and rolling code need data, from a file or read back from a chip.
bool CbenchhostDlg::DataPresentOrTell()
{
    if (g_bFileLoaded || g_bReadFromChip)
        return true;
    platform::messageBox(QStringLiteral("请打开文件后配置！"), QStringLiteral("提示！"));
    return false;
}

void CbenchhostDlg::OnEditOptions()
{
    // When data is present but no chip has been chosen, nothing happens and no message is shown.
    if (DataPresentOrTell() && g_pChip)
        g_pChip->EditOptions(*this);
}

void CbenchhostDlg::OnChecksumModeChange()
{
    UpdateData(true);
    if (g_pChip)
        g_pChip->RefreshChecksums(*this, false);
}

void CbenchhostDlg::SetBusy(int state)
{
    // Only 0 (idle) and 2 (busy) are handled; any other value changes nothing.
    if (state != 0 && state != 2)
        return;
    // When idle, each command from ID_OPEN_FILE to ID_DELETE_PROGRAM is enabled by the low 16 bits
    // of its ToolbarEnableEntry; when busy, all of them are disabled.
    for (int command = ID_OPEN_FILE; command <= ID_DELETE_PROGRAM; ++command)
        enableToolbarCommand(command, state == 0 && (ToolbarEnableEntry(command) & 0xFFFF));
    setEnabled(IDC_MCU_LIST, state == 0);
}

// The page's text goes back into its image, edited or not.
void CbenchhostDlg::ReadPageBack(bool optionPage)
{
    if (!g_pChip)
        return;
    // The cast gives both branches the same pointer type, since the two page classes differ.
    HexPage* page = optionPage ? static_cast<HexPage*>(m_pageOption) : m_pageData;
    const QString pageText = page->edit()->toPlainText();
    // The checksums are refreshed only when ReadPageText reports true.
    if (ReadPageText(*g_pChip, optionPage ? HexPageKind::Option : HexPageKind::Data, pageText))
        g_pChip->RefreshChecksums(*this, false);
}

void CbenchhostDlg::OnCancelCommand()
{
    reject();
}

void CbenchhostDlg::OnAllowEdit()
{
    // The action toggles its own mark before it runs: the pages hold the state.
    const bool allow = m_pageOption->edit()->isReadOnly();
    m_pageOption->edit()->setReadOnly(!allow);
    m_pageData->edit()->setReadOnly(!allow);
    // Setting the mark from the pages' state keeps it in step even if the action's own toggle
    // disagreed.
    m_menuActions.value(ID_ALLOW_EDIT)->setChecked(allow);
    if (allow)
        platform::messageBox(QStringLiteral("已开启烧录文件编辑功能！"), QStringLiteral("提示！"));
}

void CbenchhostDlg::OnShowChecksumModes()
{
    // One view's controls are hidden before the other's are shown.
    for (int id : kAreaViewControls)
        setVisible(id, false);
    for (int id : kModeViewControls)
        setVisible(id, true);
}

void CbenchhostDlg::OnShowAreaChecksums()
{
    for (int id : kAreaViewControls)
        setVisible(id, true);
    for (int id : kModeViewControls)
        setVisible(id, false);
}

void CbenchhostDlg::OnVersionInfo()
{
    CversionDlg dialog(this);
    dialog.DoModal();
}

void CbenchhostDlg::OnOpenManual()
{
    // If the document cannot be opened, an error box is shown.
    if (!platform::desktop().openDocument(QDir::current().filePath(kManualPath)))
        platform::messageBox(QStringLiteral("无法找到使用手册！"), QStringLiteral("错误！"));
}

