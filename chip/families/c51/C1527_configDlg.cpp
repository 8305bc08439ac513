/*
 * Builds the Chip_VQ1527 option dialog from a fixed layout of four ISP area texts without the
 * strong-drive switch, and passes each exchange of values to the chip.
 */
#include "C1527_configDlg.h"

#include "C51IspChips.h"

namespace {

const IspDialogLayout kLayout{
    .ispAreaFirstId = ispdlg::IspArea1527,
    .ispAreaTexts = {"4 K", "2 K", "1 K", "1 K"},
    .okId = ispdlg::OkButton1527,
    .cancelId = ispdlg::Cancel1527,
    .strongDrive = false,
};

}  // namespace

C1527_configDlg::C1527_configDlg(Chip_VQ1527& chip, QWidget* parent)
    : IspOptionDialog(kLayout, parent), m_chip(chip)
{
    OnInitDialog();
}

void C1527_configDlg::SyncWithChip(bool toDialog)
{
    m_chip.SyncIspOptionDialog(*this, toDialog);
}
