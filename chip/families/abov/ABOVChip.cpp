/*
 * Implements a byte-wide chip that reads Motorola S-record programs into a program image listed
 * from 0xE000, and that keeps two option bytes. Options are edited through Cabov_configDlg.
 * SyncOptionDialog copies the option buffer into the global g_AbovOptionCopy and the dialog's
 * controls, and each control change writes the controls back into the copy. Only an accepted
 * dialog copies the bytes into the option buffer. Because the copy is a single global, all open
 * dialogs share it.
 */
#include "ABOVChip.h"

#include "Cabov_configDlg.h"
#include "chip/loaders/ProgramImageLoads.h"
#include "chip/loaders/RecordFile.h"
#include "chip/loaders/RecordReaders.h"
#include "chip/options/BitField.h"
#include "platform/Controls.h"

#include <QApplication>

#include <algorithm>

std::array<std::uint8_t, 2> g_AbovOptionCopy{};

namespace {

// The reset-release bit is in option byte 0 and the other masks are in byte 1. The 0x07 and 0x18
// fields hold a list position, and the rest are single flags.
constexpr std::uint8_t kResetReleaseBit = 0x01;
constexpr std::uint8_t kOscillationBits = 0x07;
constexpr std::uint8_t kPowerOnResetBits = 0x18;
constexpr std::uint8_t kLockBit = 0x20;
constexpr std::uint8_t kSubActiveBit = 0x40;
constexpr std::uint8_t kDisableOnpBit = 0x80;

// A list line written into its field; no line keeps the bits.
std::uint8_t WithLine(std::uint8_t byte, std::uint8_t mask, int line)
{
    // A negative line means the list has no selection; any other line is written through WithField
    // into the bits of mask.
    return line < 0 ? byte : WithField(byte, mask, unsigned(line));
}

}  // namespace

ABOVChip::ABOVChip()
    : BaseChip(kStartAddress)
{
}

void ABOVChip::ResetImage()
{
    std::ranges::fill(ProgramImage(), 0x00);
    std::ranges::fill(GetOptionBuffer(), 0x00);
}

LoadResult ABOVChip::LoadProgramFile(platform::Controls& window, const ProgramFile& file)
{
    const std::span<std::uint8_t> program = ProgramImage();
    // After any load, program bytes that no record reaches read 0xFF and both option bytes read 0.
    std::ranges::fill(program, 0xFF);
    std::ranges::fill(OptionImage(), 0x00);
    // ReadSRecord is given the program image's start and size, and gets each line with its line
    // number.
    const int code = ReadRecordLines(file.bytes, [program](std::string_view line, int lineNumber) {
        return ReadSRecord(program.data(), program.size(), line, lineNumber);
    });
    // Any result other than RecordEnd is reported with the past-flash reason and returned as
    // LoadWrongLength, even though the images have already been filled and partly written by then.
    if (code != RecordEnd) {
        ReportHexLoadFailure(window, kHexPastFlashReason);
        return LoadWrongLength;
    }
    ShowProgram(window, false);
    ShowOption(window);
    RefreshChecksums(window, false);
    return LoadOk;
}

// Lines of 16 bytes labelled with their addresses from 0xE000.
void ABOVChip::ShowProgram(platform::Controls& window, bool)
{
    // The shared listing labels rows from 0. The text up to the first space is cut and replaced by
    // a label offset from the start address, so row 2 reads E020H:.
    const std::function<QString(int)> rowText = ProgramListingRowText();
    window.setListRows(IDC_PROGRAM_LIST, ProgramListingRows(), [rowText, start = m_nStartAddress](int row) {
        const QString line = rowText(row);
        return QString::asprintf("%04XH: ", unsigned(start + 16u * unsigned(row))) + line.mid(line.indexOf(u' ') + 1);
    });
}

void ABOVChip::EditOptions(platform::Controls& window)
{
    Cabov_configDlg dialog(*this, QApplication::activeWindow());
    // A cancelled dialog leaves the option buffer unchanged, whatever the copy now holds.
    if (dialog.exec() != QDialog::Accepted)
        return;
    const std::span<std::uint8_t> option = GetOptionBuffer();
    // Copies at most two bytes, and fewer if the option buffer is smaller.
    std::copy_n(g_AbovOptionCopy.begin(), std::min(option.size(), g_AbovOptionCopy.size()), option.begin());
    ShowOption(window);
    RefreshChecksums(window, false);
}

void ABOVChip::SyncOptionDialog(Cabov_configDlg& dialog, bool toDialog)
{
    std::uint8_t& c0 = g_AbovOptionCopy[0];
    std::uint8_t& c1 = g_AbovOptionCopy[1];
    if (toDialog) {
        const std::span<const std::uint8_t> option = GetOptionBuffer();
        c0 = option[0];
        c1 = option[1];
        dialog.setChoice(Cabov_configDlg::kResetReleaseId, int(FieldOf(c0, kResetReleaseBit)));
        dialog.setChoice(Cabov_configDlg::kOscillationId, int(FieldOf(c1, kOscillationBits)));
        dialog.setChoice(Cabov_configDlg::kPowerOnResetId, int(FieldOf(c1, kPowerOnResetBits)));
        // Each check box gets 1 or 0 from its flag bit.
        dialog.setChoice(Cabov_configDlg::kLockId, (c1 & kLockBit) != 0);
        dialog.setChoice(Cabov_configDlg::kSubActiveId, (c1 & kSubActiveBit) != 0);
        dialog.setChoice(Cabov_configDlg::kDisableOnpId, (c1 & kDisableOnpBit) != 0);
    } else {
        // Lists with no selection keep their bits. A flag is set only for choice 1, so any other
        // value clears it.
        c0 = WithLine(c0, kResetReleaseBit, dialog.choice(Cabov_configDlg::kResetReleaseId));
        c1 = WithLine(c1, kOscillationBits, dialog.choice(Cabov_configDlg::kOscillationId));
        c1 = WithLine(c1, kPowerOnResetBits, dialog.choice(Cabov_configDlg::kPowerOnResetId));
        c1 = WithFlag(c1, kLockBit, dialog.choice(Cabov_configDlg::kLockId) == 1);
        c1 = WithFlag(c1, kSubActiveBit, dialog.choice(Cabov_configDlg::kSubActiveId) == 1);
        c1 = WithFlag(c1, kDisableOnpBit, dialog.choice(Cabov_configDlg::kDisableOnpId) == 1);
    }
    // Both directions end by showing the copy as two hex bytes followed by a space, for example
    // "1A 05 ".
    dialog.ShowOptionText(QString::asprintf("%02X %02X ", c0, c1));
}
