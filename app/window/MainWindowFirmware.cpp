// The programmer's firmware: the update worker, the offer and the external updater.
#include "app/dialogs/CFirmwareDlg.h"
#include "app/window/CbenchhostDlg.h"

#include "link/FirmwareImage.h"
#include "link/FirmwareUpdate.h"
#include "link/TransferLock.h"
#include "platform/Desktop.h"
#include "platform/UiThread.h"

#include <QDir>

#include <functional>
#include <memory>

namespace {

const QString kUpdaterName = QStringLiteral("MorvikGang-4固件升级.exe");

// The firmware dialog as the update worker sees it: progress is posted
// without waiting; every other call is carried out on the UI thread while the
// worker waits.
class FirmwareDialogView : public FirmwareUpdateView {
public:
    FirmwareDialogView(QObject* uiContext, std::function<void(int, int)> postProgress)
        : m_context(uiContext), m_postProgress(std::move(postProgress))
    {
    }

    void clearLog() override
    {
        platform::runOnUiThread(m_context, [] { g_FirmwareDlg.ClearLog(); });
    }
    void appendLogLine(const QString& line) override
    {
        platform::runOnUiThread(m_context, [&] { g_FirmwareDlg.AppendLogLine(line); });
    }
    void showProgress(int position, int maximum) override { m_postProgress(position, maximum); }
    void showCurrentVersion(const QString& version) override
    {
        platform::runOnUiThread(m_context, [&] {
            g_FirmwareDlg.m_strCurrentVersion = version;
            g_FirmwareDlg.OnFirmwareUpdated();
        });
    }

private:
    QObject* m_context;
    std::function<void(int, int)> m_postProgress;
};

}  // namespace

bool CbenchhostDlg::StartFirmwareUpdate()
{
    if (!ProgrammerFreeOrTell())
        return false;
    // The worker sends a copy: a later search may replace the image meanwhile.
    auto image = std::make_shared<const FirmwareImage>(g_FirmwareImage);
    return m_firmwareWorker.start([this, image] { return FirmwareUpdateThreadProc(*image); });
}

TransferEnding CbenchhostDlg::FirmwareUpdateThreadProc(const FirmwareImage& image)
{
    // The update's closing writes to the view: it lives as long as the ending.
    auto view = std::make_shared<FirmwareDialogView>(
        this, [this](int position, int maximum) { m_firmwareProgress.post({position, maximum}); });
    const TransferEnding closing = FirmwareUpdater(*view, image, m_firmwareTimeouts).UpdateFirmware();
    return [view, closing] {
        closing();
        g_FirmwareDlg.OnUpdateFinished();
    };
}

void CbenchhostDlg::ShowFirmwareDialog()
{
    g_FirmwareDlg.DoModal(*this);
}

bool CbenchhostDlg::FirmwareDialogInUse() const
{
    return g_FirmwareDlg.window() != nullptr || firmwareUpdateRunning();
}

std::uint32_t CbenchhostDlg::LocalFirmwareVersion()
{
    ReadLocalFirmwareVersion();
    return g_nFirmwareFileVersion;
}

void CbenchhostDlg::OnLaunchUpdater()
{
    if (platform::desktop().startProgram(QDir::current().absoluteFilePath(kUpdaterName), {})) {
        reject();
        return;
    }
    platform::messageBox(QStringLiteral("无法打开<%1>！\r\n请将<%1>放在同一目录下！").arg(kUpdaterName),
                         QStringLiteral("错误！"));
}
