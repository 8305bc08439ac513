#pragma once

#include "ElanOptionDialog.h"

class Chip_VQ1010;

// Option dialog of Chip_VQ1010: two check boxes and seven radio groups over W0 and W1.
class Celan520_configDlg final : public ElanOptionDialog {
    Q_OBJECT
public:
    explicit Celan520_configDlg(Chip_VQ1010& chip, QWidget* parent = nullptr);

private:
    void SyncWithChip(bool toDialog) override;

    Chip_VQ1010& m_chip;
};
