#pragma once

#include "IspOptionDialog.h"

class Chip_VQ1527;

// Option dialog of Chip_VQ1527: the switches and the ISP area of option bytes 30 and 31.
class C1527_configDlg final : public IspOptionDialog {
    Q_OBJECT
public:
    explicit C1527_configDlg(Chip_VQ1527& chip, QWidget* parent = nullptr);

private:
    void SyncWithChip(bool toDialog) override;

    Chip_VQ1527& m_chip;
};
