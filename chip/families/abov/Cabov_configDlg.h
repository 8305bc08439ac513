#pragma once

#include "platform/TemplateDialog.h"

class ABOVChip;

// Option dialog of ABOVChip: three lists and three check boxes over the
// working copy g_AbovOptionCopy, which the chip keeps in step with every change.
// The chip reads and sets the controls through choice() and setChoice().
class Cabov_configDlg : public platform::TemplateDialog {
    Q_OBJECT
public:
    static constexpr int kLockId = 1078;
    static constexpr int kSubActiveId = 1079;
    static constexpr int kDisableOnpId = 1080;
    static constexpr int kTitleId = 1083;
    static constexpr int kOscillationId = 1084;
    static constexpr int kPowerOnResetId = 1085;
    static constexpr int kResetReleaseId = 1086;
    static constexpr int kOptionTextId = 1107;
    static constexpr int kOkId = 1139;
    static constexpr int kCancelId = 1097;

    explicit Cabov_configDlg(ABOVChip& chip, QWidget* parent = nullptr);

    void ShowOptionText(const QString& text);

private:
    void OnControlChange(int id) override;

    ABOVChip& m_chip;
};
