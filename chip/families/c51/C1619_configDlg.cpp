/*
 * Builds the Chip_VQ1619 option dialog from its own ISP area texts with the strong-drive switch
 * shown, and passes each exchange of values to the chip's SyncIspOptionDialogEx.
 */
#include "C1619_configDlg.h"

#include "C51IspChips.h"

namespace {

const IspDialogLayout kLayout{
    .ispAreaFirstId = ispdlg::IspArea1619,
    .ispAreaTexts = {"3.5 K", "1.5 K", "512 bytes", "7.5 K"},
    .okId = ispdlg::OkButton1619,
    .cancelId = ispdlg::Cancel1619,
    .strongDrive = true,
};

}  // namespace

C1619_configDlg::C1619_configDlg(Chip_VQ1619& chip, QWidget* parent)
    : IspOptionDialog(kLayout, parent), m_chip(chip)
{
    OnInitDialog();
}

void C1619_configDlg::SyncWithChip(bool toDialog)
{
    m_chip.SyncIspOptionDialogEx(*this, toDialog);
}
