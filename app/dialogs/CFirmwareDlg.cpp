/*
 * Builds the firmware-update dialog from a control template, runs it modally, and routes the
 * update's output to it while the main window runs the update. DoModal records the main window,
 * creates the dialog on the stack, wires its two buttons, and calls OnInitDialog before exec.
 * m_window is cleared when exec returns. From then on every output method does nothing, except
 * that log lines fall back to the main window's status list.
 */
#include "app/dialogs/CFirmwareDlg.h"

#include "app/window/CbenchhostDlg.h"

#include "link/FirmwareImage.h"
#include "link/ProgrammerStatus.h"
#include "platform/TemplateDialog.h"
#include "platform/WidgetAccess.h"

#include <QProgressBar>

using namespace platform;

// The single instance reused by every run. OnInitDialog refreshes its version strings each time.
CFirmwareDlg g_FirmwareDlg;

namespace {

using K = ControlKind;

DialogLayout FirmwareTemplate()
{
    return DialogLayout{
        QStringLiteral("固件更新"),
        QSize(250, 170),
        QStringLiteral("宋体"),
        9,
        {
            {-1, K::Static, "当前烧录器固件版本：", {10, 12, 84, 10}},
            {CFirmwareDlg::kCurrentVersionId, K::Static, "", {96, 12, 140, 10}},
            {-1, K::Static, "新固件版本：", {10, 28, 84, 10}},
            {CFirmwareDlg::kNewVersionId, K::Static, "", {96, 28, 140, 10}},
            {CFirmwareDlg::kProgressId, K::Progress, "", {10, 44, 230, 12}},
            {CFirmwareDlg::kLogId, K::ListBox, "", {10, 62, 230, 78}, ScrollBars},
            {1, K::PushButton, "更新", {124, 148, 50, 16}, DefaultButton},
            {2, K::PushButton, "退出", {190, 148, 50, 16}},
        },
    };
}

}  // namespace

int CFirmwareDlg::DoModal(CbenchhostDlg& mainWindow)
{
    m_mainWindow = &mainWindow;
    TemplateDialog dialog(FirmwareTemplate(), &mainWindow);
    m_window = &dialog;
    // Ids 1 and 2 are the template's two push buttons. The second only rejects the dialog.
    QObject::connect(&dialog, &TemplateDialog::controlClicked, &dialog, [this, &dialog](int id) {
        if (id == 1)
            OnOK();
        else if (id == 2)
            dialog.reject();
    });
    OnInitDialog();
    const int result = dialog.exec();
    // Cleared before the stack dialog is destroyed, so later calls take the closed-window paths.
    m_window = nullptr;
    return result;
}

void CFirmwareDlg::OnInitDialog()
{
    m_strNewVersion = g_strNewFirmwareVersion;
    m_strCurrentVersion = FixedText(CurrentProgrammerStatus().m_szVersionText);
    OnFirmwareUpdated();
    // The update button starts disabled while an update is still running, e.g. when the dialog is
    // reopened mid-update. OnUpdateFinished enables it again.
    m_window->control(1)->setEnabled(!m_mainWindow->firmwareUpdateRunning());
    m_window->control<QProgressBar>(kProgressId)->setValue(0);
}

void CFirmwareDlg::OnOK()
{
    // Returns in three cases: no main window, an update already running, or StartFirmwareUpdate
    // refusing. Only an update that actually started disables the button.
    if (!m_mainWindow || m_mainWindow->firmwareUpdateRunning() || !m_mainWindow->StartFirmwareUpdate())
        return;
    if (m_window)
        m_window->control(1)->setEnabled(false);
}

void CFirmwareDlg::AppendLogLine(const QString& text)
{
    if (!m_window) {
        if (m_mainWindow)
            m_mainWindow->AppendStatusLine(text);
        return;
    }
    QWidget* list = m_window->control(kLogId);
    // Past kLogLimit lines the list is emptied first. The newest line is then selected.
    platform::addCappedWidgetLine(list, kLogLimit, text);
    platform::selectWidgetLine(list, platform::widgetLineCount(list) - 1);
}

void CFirmwareDlg::ClearLog()
{
    if (m_window)
        platform::clearWidgetList(m_window->control(kLogId));
}

void CFirmwareDlg::SetProgress(int position, int maximum)
{
    if (!m_window)
        return;
    auto* bar = m_window->control<QProgressBar>(kProgressId);
    // The range is set before the value, because QProgressBar ignores a value outside its current
    // range.
    bar->setRange(0, maximum);
    bar->setValue(position);
}

void CFirmwareDlg::OnFirmwareUpdated()
{
    if (!m_window)
        return;
    // Shows the two strings stored in OnInitDialog or set by the caller.
    setWidgetText(m_window->control(kCurrentVersionId), m_strCurrentVersion);
    setWidgetText(m_window->control(kNewVersionId), m_strNewVersion);
}

void CFirmwareDlg::OnUpdateFinished()
{
    if (m_window)
        m_window->control(1)->setEnabled(true);
}
