/*
 * Model-specific behaviour of the ELAN chip classes: each class sets its own blank option words,
 * option checksum and option dialog. The two button-dialog models copy the chip's edited words
 * into g_ElanOptionWords only when filling the dialog. Each later control change encodes the
 * controls into those same words, so bits no control covers are kept. Chip_VQ19A03 keeps the list
 * dialog but reads protection with the inverted sense.
 */
#include "ElanChips.h"

#include "Celan372_configDlg.h"
#include "Celan468_configDlg.h"
#include "Celan520_configDlg.h"
#include "ElanDialogIds.h"

#include <QApplication>

std::uint32_t Chip_VQ1229::GetOptionChecksum()
{
    // ORs 0x80 into option byte 2 and 0x1F into byte 3, the low and high bytes of W1 in the
    // little-endian image, before summing.
    return FixedOptionChecksum(0x80, 0x1F);
}

void Chip_VQ19A03::ResetImage()
{
    Chip_VQ1229::ResetImage();
    // Overrides the blank W0 so its low three bits are 000, which IsProtected below reads as
    // unprotected.
    SetOptionWord(0, 0x1FF8);
}

bool Chip_VQ19A03::IsProtected()
{
    // Any nonzero value in W0 bits 2-0 counts as protected; for example 0x1FFF & 7 = 7 is
    // protected and 0x1FF8 & 7 = 0 is not.
    return (OptionImage()[0] & 0x07) != 0;
}

void Chip_VQ19A03::SyncOptionDialog(Celan372_configDlg& dialog, bool toDialog)
{
    SyncListDialog(dialog, toDialog, ElanProtectSense::ClearMeansOff);
}

void Chip_VQ2910::ResetImage()
{
    FillBlankWords();
}

std::uint32_t Chip_VQ2910::GetOptionChecksum()
{
    return FixedOptionChecksum(0, 0);
}

bool Chip_VQ2910::RunOptionDialog()
{
    Celan468_configDlg dialog(*this, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

void Chip_VQ2910::SyncOptionDialogEx(Celan468_configDlg& dialog, bool toDialog)
{
    if (toDialog)
        g_ElanOptionWords = EditedWords();
    dialog.Exchange(Elan468Fields(), g_ElanOptionWords, toDialog);
    // Rebuilt in both directions, so the option-words line follows every edit.
    dialog.SetOptionText(OptionWordsText(g_ElanOptionWords));
}

void Chip_VQ1010::ResetImage()
{
    FillBlankWords();
    SetOptionWord(0, 0x18FF);
    SetOptionWord(1, 0x1FBF);
}

std::uint32_t Chip_VQ1010::GetOptionChecksum()
{
    return FixedOptionChecksum(0, 0);
}

bool Chip_VQ1010::RunOptionDialog()
{
    Celan520_configDlg dialog(*this, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

void Chip_VQ1010::SyncOptionDialogEx(Celan520_configDlg& dialog, bool toDialog)
{
    if (toDialog)
        g_ElanOptionWords = EditedWords();
    dialog.Exchange(Elan520Fields(), g_ElanOptionWords, toDialog);
    // The rule runs only after encoding the controls. When it moves the frequency bits to 3, the
    // radio group is reset to choice 0, which is the choice that value 3 shows in the 520 table.
    if (!toDialog && ApplyElan520CrystalRule(g_ElanOptionWords))
        dialog.setChoice(elandlg::CrystalFrequency, 0);
    dialog.SetOptionText(OptionWordsText(g_ElanOptionWords));
}
