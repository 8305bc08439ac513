#pragma once

#include "platform/TemplateDialog.h"

// Lets the user pick the model of an opened project among the candidates
// g_ProjectModelCandidates; the first is selected at the start.
class CqpkDlg final : public platform::TemplateDialog {
    Q_OBJECT
public:
    enum ControlId { IDC_QPK_PROMPT = 1259, IDC_QPK_MODELS = 1260 };

    explicit CqpkDlg(QWidget* parent = nullptr);

    // OnInitDialog, then the modal run.
    int DoModal();
    bool OnInitDialog();

    QString m_strChosenModel;  // the chosen candidate after OK

private:
    void OnOK();
};
