/*
 * Fills a combo box with the models BuildSwitchModelList finds for the current chip's series. Each
 * change of selection writes the shown text to g_strChosenModel at once, and the switch button
 * shows a reminder to save again and then accepts.
 */
#include "app/dialogs/Csaveas_qpkDlg.h"

#include "app/project/ProjectModels.h"

#include "chip/core/BaseChip.h"
#include "platform/Desktop.h"
#include "platform/WidgetAccess.h"

#include <QComboBox>

using namespace platform;

namespace {

using K = ControlKind;

DialogLayout SwitchDialogTemplate()
{
    return {QStringLiteral("Save As qpk Dialog"),
            QSize(186, 76),
            QStringLiteral("宋体"),
            9,
            {
                {Csaveas_qpkDlg::IDC_SWITCH_PROMPT, K::Static, QStringLiteral("请选择需要另存的芯片型号："),
                 {14, 12, 158, 10}},
                {Csaveas_qpkDlg::IDC_SWITCH_MODELS, K::ComboBox, QString(), {14, 28, 158, 80}},
                {Csaveas_qpkDlg::IDC_SWITCH_CONFIRM, K::PushButton, QStringLiteral("切换芯片型号"), {62, 52, 62, 14}},
            }};
}

}  // namespace

Csaveas_qpkDlg::Csaveas_qpkDlg(QWidget* parent) : TemplateDialog(SwitchDialogTemplate(), parent)
{
    connect(this, &TemplateDialog::controlClicked, this, [this](int id) {
        if (id == IDC_SWITCH_CONFIRM)
            OnConfirmModelSwitch();
    });
    connect(this, &TemplateDialog::selectionChanged, this, [this](int id) {
        if (id == IDC_SWITCH_MODELS)
            OnChosenModelChange();
    });
}

int Csaveas_qpkDlg::DoModal()
{
    OnInitDialog();
    return exec();
}

bool Csaveas_qpkDlg::OnInitDialog()
{
    // Without a current chip the list is built for an empty series.
    BuildSwitchModelList(g_pChip ? g_pChip->m_strSeries : QString());
    QWidget* models = control(IDC_SWITCH_MODELS);
    platform::clearWidgetList(models);
    // Lists the first g_nSwitchModelCount entries of g_SwitchModels.
    for (int i = 0; i < g_nSwitchModelCount; ++i)
        platform::addWidgetLine(models, g_SwitchModels[std::size_t(i)]);
    // Nothing is selected at the start, so g_strChosenModel keeps its earlier value until the user
    // picks.
    setChoice(IDC_SWITCH_MODELS, -1);
    return true;
}

void Csaveas_qpkDlg::OnChosenModelChange()
{
    g_strChosenModel = control<QComboBox>(IDC_SWITCH_MODELS)->currentText();
}

void Csaveas_qpkDlg::OnConfirmModelSwitch()
{
    messageBox(QStringLiteral("切换型号后请重新保存qpk文件！"), QStringLiteral("提示"));
    // Accepts even when nothing was picked.
    accept();
}
