/*
 * Lets the user pick one of g_ProjectModelCandidates in a combo box. DoModal fills the list before
 * the modal run, and OK copies the shown text into m_strChosenModel before accepting.
 */
#include "app/dialogs/CqpkDlg.h"

#include "app/project/ProjectModels.h"
#include "platform/WidgetAccess.h"

#include <QComboBox>

using namespace platform;

namespace {

using K = ControlKind;

constexpr int kOkButton = 1;

DialogLayout QpkDialogTemplate()
{
    return {QStringLiteral("IDD_QPK_DIALOG"),
            QSize(186, 76),
            QStringLiteral("宋体"),
            9,
            {
                {CqpkDlg::IDC_QPK_PROMPT, K::Static, QStringLiteral("请选择qpk文件对应的芯片型号:"), {14, 12, 158, 10}},
                {CqpkDlg::IDC_QPK_MODELS, K::ComboBox, QString(), {14, 28, 158, 80}},
                {kOkButton, K::PushButton, QStringLiteral("确定"), {68, 52, 50, 14}, DefaultButton},
            }};
}

}  // namespace

CqpkDlg::CqpkDlg(QWidget* parent) : TemplateDialog(QpkDialogTemplate(), parent)
{
    connect(this, &TemplateDialog::controlClicked, this, [this](int id) {
        if (id == kOkButton)
            OnOK();
    });
}

int CqpkDlg::DoModal()
{
    OnInitDialog();
    return exec();
}

bool CqpkDlg::OnInitDialog()
{
    // Cleared first, so a second DoModal on the same dialog does not list the candidates twice.
    platform::clearWidgetList(control(IDC_QPK_MODELS));
    addChoices(IDC_QPK_MODELS, g_ProjectModelCandidates);
    setChoice(IDC_QPK_MODELS, 0);
    return true;
}

void CqpkDlg::OnOK()
{
    // Read before accept; with no candidates the text is empty.
    m_strChosenModel = control<QComboBox>(IDC_QPK_MODELS)->currentText();
    accept();
}
