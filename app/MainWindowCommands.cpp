// Command handlers of the main window.
#include "CbenchhostDlg.h"
#include "CommandIds.h"
#include "HexPages.h"

#include "platform/Desktop.h"

#include <QAction>
#include <QDir>
#include <QPlainTextEdit>

namespace {

// The two layouts of the checksum panel share its place.
const int kAreaViewControls[] = {IDC_PROGRAM_CHECKSUM_LABEL, IDC_OPTION_CHECKSUM_LABEL, IDC_TOTAL_CHECKSUM_LABEL,
                                 IDC_CHECK_CODE_LABEL,       IDC_DATA_CHECKSUM_LABEL,   IDC_PROGRAM_CHECKSUM,
                                 IDC_OPTION_CHECKSUM,        IDC_TOTAL_CHECKSUM,        IDC_CHECK_CODE,
                                 IDC_DATA_CHECKSUM};
// OnShowChecksumModes and OnShowAreaChecksums each show one of these two lists and hide the other.
// Every control of a layout must be in its list, or it stays visible over the other layout.
const int kModeViewControls[] = {IDC_MODE_CHECKSUM_LABEL, IDC_MODE_CHECK_CODE_LABEL, IDC_MODE_CHECKSUM,
                                 IDC_MODE_CHECK_CODE,     IDC_MODE_PROGRAM,          IDC_MODE_PROGRAM_OPTION,
                                 IDC_MODE_ALL};

// A relative path, resolved against the current working directory by OnOpenManual.
const QString kManualPath = QStringLiteral("Manual/MorvikGang-4使用手册.pdf");

}  // namespace

void CbenchhostDlg::OnCancelCommand()
{
    // reject() is also the path QDialog takes on Escape, so both close the main window the same
    // way.
    reject();
}

void CbenchhostDlg::OnAllowEdit()
{
    // Toggles: the new state is the inverse of the action's current check, and the check is
    // updated only after both edits follow it.
    QAction* action = m_menuActions.value(ID_ALLOW_EDIT);
    const bool allow = !action->isChecked();
    // Both hex pages change together. The hint box shows only when editing is turned on, not when
    // it is turned off.
    m_pageOption->edit()->setReadOnly(!allow);
    m_pageData->edit()->setReadOnly(!allow);
    action->setChecked(allow);
    if (allow)
        platform::messageBox(QStringLiteral("已开启烧录文件编辑功能！"), QStringLiteral("提示！"));
}

void CbenchhostDlg::OnShowChecksumModes()
{
    // Hides the area layout before showing the mode layout, since both share one place in the
    // panel.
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

void CbenchhostDlg::OnOpenManual()
{
    // Any false return from openDocument gives the error box; nothing else is tried.
    if (!platform::desktop().openDocument(QDir::current().filePath(kManualPath)))
        platform::messageBox(QStringLiteral("无法找到使用手册！"), QStringLiteral("错误！"));
}

// Filled by the features that own them.
void CbenchhostDlg::OnOpenProgramFile() {}
void CbenchhostDlg::OnOpenProject() {}
void CbenchhostDlg::OnSaveProject() {}
void CbenchhostDlg::OnSwitchProjectModel() {}
void CbenchhostDlg::OnEditOptions() {}
void CbenchhostDlg::OnSetRollingCode() {}
void CbenchhostDlg::OnOfflineSettings() {}
void CbenchhostDlg::OnDownload() {}
void CbenchhostDlg::OnUpload() {}
void CbenchhostDlg::OnQueryProgrammerStatus() {}
void CbenchhostDlg::OnLaunchUpdater() {}
void CbenchhostDlg::OnReadChip() {}
void CbenchhostDlg::OnVersionInfo() {}
void CbenchhostDlg::OnDeleteProgram() {}
void CbenchhostDlg::OnBlankCheck() {}
void CbenchhostDlg::OnCheckModelList() {}
void CbenchhostDlg::OnMcuSelChange() {}
void CbenchhostDlg::OnChecksumModeChange() {}
void CbenchhostDlg::OnCheckUpdate() {}
