#pragma once

#include "platform/TemplateDialog.h"

// Shows the program's version text.
class CversionDlg final : public platform::TemplateDialog {
    Q_OBJECT
public:
    enum ControlId { IDC_SOFTWARE_GROUP = 1226, IDC_VERSION_TEXT = 1398 };

    explicit CversionDlg(QWidget* parent = nullptr);

    // OnInitDialog, then the modal run.
    int DoModal();
    bool OnInitDialog();

    QString m_strVersion;
};
