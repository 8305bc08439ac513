#pragma once

#include "ElanOptionDialog.h"

class Chip_VQ2910;

// Option dialog of Chip_VQ2910: two check boxes and five radio groups over W0.
class Celan468_configDlg final : public ElanOptionDialog {
    Q_OBJECT
public:
    explicit Celan468_configDlg(Chip_VQ2910& chip, QWidget* parent = nullptr);

private:
    void SyncWithChip(bool toDialog) override;

    Chip_VQ2910& m_chip;
};
