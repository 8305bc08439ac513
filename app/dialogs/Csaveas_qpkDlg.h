#pragma once

#include "platform/TemplateDialog.h"

// Lists the models that the loaded data can be switched to (g_SwitchModels);
// the chosen one goes to g_strChosenModel. Only the switch button confirms;
// Esc and the close box cancel.
class Csaveas_qpkDlg final : public platform::TemplateDialog {
    Q_OBJECT
public:
    enum ControlId { IDC_SWITCH_PROMPT = 1261, IDC_SWITCH_MODELS = 1262, IDC_SWITCH_CONFIRM = 1208 };

    explicit Csaveas_qpkDlg(QWidget* parent = nullptr);

    // OnInitDialog, then the modal run.
    int DoModal();
    bool OnInitDialog();

private:
    void OnChosenModelChange();
    void OnConfirmModelSwitch();
};
