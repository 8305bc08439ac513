/*
 * Implements the ISP-option 8051 chips. Option bytes 30 and 31 carry the lock bit and the ISP
 * switches; the dialog edits them through the working copy g_C51OptionCopy, and OK writes them
 * back. A read-back may rewrite byte 31 and hide or blank the program. Chip_VQ1619 can take its
 * program checksum from option bytes 28 and 29.
 */
#include "C51IspChips.h"

#include "C1527_configDlg.h"
#include "C1619_configDlg.h"
#include "C51OptionCopy.h"
#include "IspOptionCodec.h"
#include "chip/core/WorkbenchState.h"
#include "platform/Controls.h"

#include <QApplication>

#include <algorithm>

namespace {

// BaseChip's listing of a program image of 0xFF bytes.
void ListBlankProgram(platform::Controls& window, int romWords, bool byteWide)
{
    // Each row holds 16 units, so 4096 words give 256 rows, and the fourth row starts "0030H: ".
    // Word-wide rows get a "- " after the eighth unit.
    const QString unit = byteWide ? QStringLiteral("FF ") : QStringLiteral("FFFF ");
    QString units = unit.repeated(16);
    if (!byteWide)
        units.insert(8 * unit.size(), QStringLiteral("- "));
    window.setListRows(IDC_PROGRAM_LIST, std::max(romWords, 0) / 16,
                       [units](int k) { return QString::asprintf("%04XH: ", unsigned(16 * k)) + units; });
}

}  // namespace

std::uint8_t& Chip_VQ1527::OptionByte(std::size_t index)
{
    return GetOptionBuffer()[index];
}

StepFlags Chip_VQ1527::GetStepFlags()
{
    return StepsWithLock((OptionByte(kProtectByte) & kUserCodeProtectBit) != 0);
}

void Chip_VQ1527::ResetImage()
{
    std::ranges::fill(ProgramImage(), 0x00);
    std::ranges::fill(OptionImage(), 0x00);
}

void Chip_VQ1527::EditOptions(platform::Controls& window)
{
    C1527_configDlg dialog(*this, QApplication::activeWindow());
    RunOptionDialog(dialog, window);
}

void Chip_VQ1527::RunOptionDialog(IspOptionDialog& dialog, platform::Controls& window)
{
    // Cancel leaves the option image unchanged; the working copy is refilled from it the next time
    // the controls are loaded with toDialog.
    if (dialog.exec() != QDialog::Accepted)
        return;
    OptionByte(kIspByte) = g_C51OptionCopy[0];
    OptionByte(kProtectByte) = g_C51OptionCopy[1];
    ShowOption(window);
    // Checksums are refreshed because GetOptionChecksum sums the two bytes just written.
    RefreshChecksums(window, false);
}

std::uint32_t Chip_VQ1527::GetOptionChecksum()
{
    // For example, 0x80 and 0x02 give 0x82; the sum never exceeds 0x1FE.
    return std::uint32_t(OptionByte(kIspByte)) + OptionByte(kProtectByte);
}

void Chip_VQ1527::ShowProgram(platform::Controls& window, bool afterRead)
{
    if (afterRead && m_bProgramHidden)
        ListBlankProgram(window, m_nRomSize, m_nInsWidth == 8);
    else
        C51Chip::ShowProgram(window, afterRead);
}

void Chip_VQ1527::ShowOptionChecksum(platform::Controls& window)
{
    window.setText(IDC_OPTION_CHECKSUM, ChecksumText(GetOptionChecksum()));
}

void Chip_VQ1527::ApplyReadBackRules()
{
    std::uint8_t& protect = OptionByte(kProtectByte);
    // m_bProgramHidden is set anew on each read-back. A converted byte carries
    // kUserCodeProtectBit, so GetStepFlags then reports the lock.
    m_bProgramHidden = (protect & kBlankListingBit) != 0;
    if (m_bProgramHidden)
        protect = std::uint8_t((protect & ~kBlankListingBit) | kUserCodeProtectBit);
    else if (protect & kUserCodeProtectBit)
        std::ranges::fill(ProgramImage(), 0xFF);
}

void Chip_VQ1527::ExchangeIspOptions(IspOptionDialog& dialog, bool toDialog, bool withStrongDrive)
{
    // The copy starts from the working copy, which EncodeIspOptions receives as its base when the
    // controls are read back.
    IspOptionBytes copy{g_C51OptionCopy[0], g_C51OptionCopy[1]};
    if (toDialog) {
        copy = {OptionByte(kIspByte), OptionByte(kProtectByte)};
        dialog.SetFields(DecodeIspOptions(copy));
    } else {
        copy = EncodeIspOptions(dialog.Fields(), copy, withStrongDrive);
    }
    g_C51OptionCopy[0] = copy.isp;
    g_C51OptionCopy[1] = copy.protect;
    dialog.SetOptionText(IspOptionBytesText(copy));
}

void Chip_VQ1527::SyncIspOptionDialog(C1527_configDlg& dialog, bool toDialog)
{
    ExchangeIspOptions(dialog, toDialog, false);
}

void Chip_VQ1619::EditOptions(platform::Controls& window)
{
    C1619_configDlg dialog(*this, QApplication::activeWindow());
    RunOptionDialog(dialog, window);
}

std::uint32_t Chip_VQ1619::GetProgramChecksum()
{
    // For example, option byte 28 = 0x12 and byte 29 = 0x34 give 0x1234; otherwise the base sum
    // applies.
    if (g_bReadFromChip == 1 && (OptionByte(kProtectByte) & kUserCodeProtectBit))
        return OptionByte(kChecksumHighByte) * 256u + OptionByte(kChecksumLowByte);
    return Chip_VQ1527::GetProgramChecksum();
}

void Chip_VQ1619::SyncIspOptionDialogEx(C1619_configDlg& dialog, bool toDialog)
{
    ExchangeIspOptions(dialog, toDialog, true);
}
