#pragma once

#include "ElanOptionDialog.h"

class ELANChip;

// Option dialog with sixteen drop-down lists over W0, W1 and W2.
class Celan372_configDlg final : public ElanOptionDialog {
    Q_OBJECT
public:
    explicit Celan372_configDlg(ELANChip& chip, QWidget* parent = nullptr);

private:
    void SyncWithChip(bool toDialog) override;

    ELANChip& m_chip;
};
