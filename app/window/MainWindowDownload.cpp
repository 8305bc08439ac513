// Download, offline settings, rolling code and image deletion.
#include "app/window/CbenchhostDlg.h"
#include "app/dialogs/ChooseDelete.h"
#include "app/dialogs/CPackagingDlg.h"
#include "app/dialogs/CRollDlg.h"
#include "app/dialogs/CWriterConfigDlg.h"

#include "chip/catalogue/McuTypeCatalog.h"
#include "chip/core/BaseChip.h"
#include "chip/core/ChipSettings.h"
#include "chip/core/WorkbenchState.h"
#include "link/DownloadTransfer.h"
#include "link/ImageCommands.h"
#include "link/ProgrammerLink.h"
#include "link/ProgrammerStatus.h"
#include "link/TransferLock.h"
#include "link/TransferWorker.h"
#include "platform/Desktop.h"

namespace {

bool TypeSelectedOrTell()
{
    if (g_bMcuSelected && g_pChip)
        return true;
    platform::messageBox(QStringLiteral("请先选择MCU类型！"), QStringLiteral("提示"));
    return false;
}

}  // namespace

void CbenchhostDlg::OnDownload()
{
    // The menu item and the accelerator stay active while a transfer runs.
    if (!ProgrammerFreeOrTell())
        return;
    if (!TypeSelectedOrTell())
        return;
    // A download already in progress is refused separately, after the programmer check.
    if (m_downloadWorker->isRunning()) {
        ShowTransferBusy();
        return;
    }
    // With neither a file nor a chip read, the configure-only path runs with download mode 1.
    if (!g_bFileLoaded && !g_bReadFromChip) {
        ConfigureOnlyDownload();
        return;
    }
    CWriterConfigDlg settings(this);
    if (settings.DoModal() != QDialog::Accepted)
        return;
    ShowSocketHints();
    // The mode-0 snapshot is taken before any exchange, so a refused snapshot sends no
    // rolling-code settings.
    std::optional<DownloadSnapshot> snapshot = TakeSnapshot(0);
    if (!snapshot)
        return;

    TransferResult result = TransferResult::CommunicationFailure;
    {
        // The guard lives only for this block and is released before the worker starts, since the
        // worker takes the transfer lock itself; if the lock is not taken, nothing is sent and no
        // message appears.
        const TransferGuard transfer(TransferGuard::Mode::Exchange);
        if (!transfer)
            return;
        result = SendRollingCodeSettings(g_RollingCode);
    }
    // Only Success starts the download; a Mismatch and every other result just add a status line.
    if (result == TransferResult::Success) {
        g_nDownloadMode = 0;
        StartDownloadWorker(std::move(*snapshot));
    } else if (result == TransferResult::Mismatch) {
        AppendStatusLine(QStringLiteral("配置滚动码失败！"));
    } else {
        AppendStatusLine(QStringLiteral("请检查设备是否连接！"));
    }
}

void CbenchhostDlg::ConfigureOnlyDownload()
{
    if (!ProgrammerFreeOrTell())
        return;
    CPackagingDlg packaging(this);
    // A cancelled dialog, or no attached device, leaves the image and the pages untouched.
    if (packaging.DoModal() != QDialog::Accepted || !g_bDeviceAttached)
        return;
    // Nothing is blanked for a download that cannot start.
    if (!ProgrammerFreeOrTell())
        return;
    ShowSocketHints();
    // The image is reset, and every page and checksum redrawn, before the mode-1 snapshot is
    // taken.
    g_pChip->ResetImage();
    BaseChip::ClearChecksumFields(*this);
    g_pChip->ShowProgram(*this, false);
    g_pChip->ShowOption(*this);
    g_pChip->ShowData(*this);
    g_pChip->RefreshChecksums(*this, false);
    std::optional<DownloadSnapshot> snapshot = TakeSnapshot(1);
    if (!snapshot)
        return;
    g_nDownloadMode = 1;
    StartDownloadWorker(std::move(*snapshot));
}

std::optional<DownloadSnapshot> CbenchhostDlg::TakeSnapshot(int mode)
{
    QString refusal;
    // On failure the refusal text is filled in and shown here.
    std::optional<DownloadSnapshot> snapshot = TakeDownloadSnapshot(*g_pChip, mode, GetLastFileName(), refusal);
    if (!snapshot)
        platform::messageBox(refusal, QStringLiteral("错误！"));
    return snapshot;
}

// The worker takes the transfer lock as it starts; while another transfer
// holds it nothing starts and the busy box is shown. The busy state belongs
// to the transfer that runs: a refused start restores only its own.
void CbenchhostDlg::StartDownloadWorker(DownloadSnapshot snapshot)
{
    // The busy state is set before the start is attempted.
    SetBusy(2);
    // If the start is refused, idle is restored only when no chip-reading worker is running, so
    // that worker's busy state survives.
    if (!m_downloadWorker->start([this, snapshot = std::move(snapshot)] { return DownloadThreadProc(snapshot); })
        && !m_readChipWorker.isRunning())
        SetBusy(0);
}

bool CbenchhostDlg::downloadRunning() const
{
    return m_downloadWorker->isRunning();
}

TransferEnding CbenchhostDlg::DownloadThreadProc(const DownloadSnapshot& snapshot)
{
    SetBusy(2);
    // The status-query callback lets RunDownload ask the link for the programmer's status.
    const TransferEnding closing = RunDownload(*this, snapshot, [this] { m_link->OnQueryProgrammerStatus(); });
    // The returned ending runs the download's own closing first and then restores the idle state.
    return [this, closing] {
        closing();
        SetBusy(0);
    };
}

void CbenchhostDlg::OnOfflineSettings()
{
    if (!TypeSelectedOrTell())
        return;
    CWriterConfigDlg settings(this);
    settings.DoModal();
}

void CbenchhostDlg::OnSetRollingCode()
{
    if (!DataPresentOrTell() || !g_pChip)
        return;
    CRollDlg rollingCode(this);
    rollingCode.DoModal();
}

void CbenchhostDlg::OnDeleteProgram()
{
    if (!ProgrammerFreeOrTell())
        return;
    // The build parsed from the cached status text must reach kDeletionMinimumBuild; an older
    // build refuses deletion before the dialog opens.
    if (FirmwareBuildOf(CurrentProgrammerStatus().m_szVersionText) < kDeletionMinimumBuild) {
        platform::messageBox(QStringLiteral("固件版本过低，请更新新版本固件！"), QStringLiteral("提示！"));
        return;
    }
    ChooseDelete deletion(this);
    deletion.exec();
}
