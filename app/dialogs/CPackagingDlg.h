#pragma once

#include "platform/TemplateDialog.h"

// The package choice before a configure-only download. OK stores the chosen
// package in the offline settings; Cancel, Escape and the close box clear the
// package index.
class CPackagingDlg : public platform::TemplateDialog {
    Q_OBJECT
public:
    static constexpr int IDC_PACKAGE_LIST = 1270;
    static constexpr int IDC_PACKAGE_NOTES = 1400;
    static constexpr int IDC_OK = 1097;
    static constexpr int IDC_CANCEL = 1072;

    explicit CPackagingDlg(QWidget* parent = nullptr);

    // OnInitDialog, then the modal run.
    int DoModal();
    void OnInitDialog();
    void OnOK();
    void OnCancel();
    void OnPackageSelChange();

protected:
    void reject() override;

private:
    int selectedPackage() const;
};

// The socket and capacitor hints shown before downloads of some models.
void ShowSocketHints();
