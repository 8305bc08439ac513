#pragma once

#include "IspOptionDialog.h"

class Chip_VQ1619;

// Option dialog of Chip_VQ1619: that of Chip_VQ1527 with the strong-drive switch
// and ISP areas of their own.
class C1619_configDlg final : public IspOptionDialog {
    Q_OBJECT
public:
    explicit C1619_configDlg(Chip_VQ1619& chip, QWidget* parent = nullptr);

private:
    void SyncWithChip(bool toDialog) override;

    Chip_VQ1619& m_chip;
};
