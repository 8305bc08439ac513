// Once per run after the initialisation: a newer release on the web server,
// then a newer firmware image beside the program.
#include "app/window/CbenchhostApp.h"
#include "app/window/CbenchhostDlg.h"
#include "app/update/UpdatePage.h"
#include "app/update/UpdateServer.h"

#include "chip/core/WorkbenchState.h"
#include "link/ProgrammerLink.h"
#include "link/ProgrammerStatus.h"
#include "platform/Desktop.h"
#include "platform/Settings.h"

#include <QFileInfo>

namespace {

// The same title is shared by the question and the completion notice.
const QString kPrompt = QStringLiteral("提示");

}  // namespace

void CbenchhostDlg::OnCheckUpdate()
{
    // An empty server URL skips the web check entirely, while the firmware offer below still runs.
    const QString server = platform::settings().updateServerUrl;
    if (!server.isEmpty())
        OfferNewRelease(QUrl(server));

    // Firmware is only offered with a programmer attached and a link present. The version the
    // offer is compared against comes from the last programmer status.
    if (g_bDeviceAttached && m_link)
        m_link->offerFirmwareUpdate(CurrentProgrammerStatus().m_nFirmwareVersion);
}

// Every failure before the question ends the web part silently.
void CbenchhostDlg::OfferNewRelease(const QUrl& server)
{
    QString page;
    if (FetchDownloadPage(server, page, m_updateServerTimeouts.pageMs) != FetchPageOk)
        return;
    DownloadLink found;
    if (ParseDownloadLink(page, found) != 0 || CompareVersionStrings(g_strSoftwareVersion, found.version) != 0)
        return;
    const QUrl archive = ArchiveUrl(server, found.link);
    // An archive URL that cannot be formed from the server and the parsed link ends the check
    // before the user is asked anything.
    if (archive.isEmpty())
        return;
    const auto answer = platform::messageBox(QStringLiteral("检测到新版本软件\r\n") + found.version
                                                 + QStringLiteral("\r\n是否下载？"),
                                             kPrompt, platform::MessageButtons::OkCancel);
    if (answer != platform::MessageAnswer::Ok)
        return;
    // A cancelled save dialog returns an empty path, which ends the check without a download.
    QString path = platform::desktop().saveFileName(QString(), QStringLiteral("*.rar (*.rar)"), found.fileName);
    if (path.isEmpty())
        return;
    // Only a name without any suffix gets ".rar", so "setup" becomes "setup.rar" while "setup.zip"
    // is kept as chosen.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".rar");
    QString error;
    // The archive has its own timeout, separate from the page fetch. On failure, the error text
    // filled in by DownloadArchive is shown under the message.
    if (DownloadArchive(archive, path, m_updateServerTimeouts.archiveMs, error))
        platform::messageBox(QStringLiteral("下载完成"), kPrompt);
    else
        platform::messageBox(QStringLiteral("下载失败！\r\n") + error, QStringLiteral("错误！"));
}
