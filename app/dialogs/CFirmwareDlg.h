#pragma once

#include <QPointer>
#include <QString>

namespace platform {
class TemplateDialog;
}
class CbenchhostDlg;

// The firmware-update dialog: the programmer's and the image's firmware
// versions, the update's progress and log. One object for the whole run; its
// window exists while a modal run is active. UI thread only: the update
// worker reaches it through FirmwareDialogView.
class CFirmwareDlg {
public:
    static constexpr int kProgressId = 1407;
    static constexpr int kLogId = 1408;
    static constexpr int kCurrentVersionId = 1409;
    static constexpr int kNewVersionId = 1410;
    static constexpr int kLogLimit = 200;

    // Runs the dialog modally over the main window, which runs the update.
    int DoModal(CbenchhostDlg& mainWindow);

    // Adds a log line, after emptying a log of more than 200 lines. Lines
    // that come while the window is closed go to the main window's status list.
    void AppendLogLine(const QString& text);
    void ClearLog();
    void SetProgress(int position, int maximum);
    // The two version texts to the window.
    void OnFirmwareUpdated();
    // The update worker ended: "更新" can start another.
    void OnUpdateFinished();

    // The open window; null while closed.
    platform::TemplateDialog* window() const { return m_window; }

    QString m_strCurrentVersion;
    QString m_strNewVersion;

private:
    void OnInitDialog();
    void OnOK();

    QPointer<platform::TemplateDialog> m_window;
    QPointer<CbenchhostDlg> m_mainWindow;
};

extern CFirmwareDlg g_FirmwareDlg;
