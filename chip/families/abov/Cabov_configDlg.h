#pragma once

#include "platform/TemplateDialog.h"

class ABOVChip;

// Option dialog of ABOVChip: three lists and three check boxes over the
// working copy g_AbovOptionCopy, which the chip keeps in step with every change.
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

    // Line of a list; -1 selects none / for none.
    void SelectLine(int listId, int line);
    int SelectedLine(int listId) const;
    void MembersToControls();
    void ControlsToMembers();
    void ShowOptionText(const QString& text);

    int m_bLock = 0;
    int m_bSubActive = 0;
    int m_bDisableOnp = 0;

private:
    void OnAbovOptionChanged();

    ABOVChip& m_chip;
};
