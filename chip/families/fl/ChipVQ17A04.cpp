/*
 * Subtype 6 of the FL family: an E53_Series whose protection is bit 5 of option byte 0 rather than
 * the E53 rule, whose stored checksum sits in option bytes 8 and 10, and whose options are edited
 * through the item table.
 */
#include "ChipVQ17A04.h"

#include "chip/core/WorkbenchState.h"
#include "chip/options/ItemTableOptions.h"
#include "platform/Controls.h"

bool Chip_VQ17A04::IsProtected()
{
    // A clear bit means protected, for both checksum paths below.
    return (OptionByte(0) & 0x20) == 0;
}

void Chip_VQ17A04::ResetImage()
{
    FillBlankPattern(0x3FFF);
}

void Chip_VQ17A04::EditOptions(platform::Controls& window)
{
    EditItemTableOptions(*this, window);
}

void Chip_VQ17A04::OnOptionEntryChange(QDialog* dialog, int mode)
{
    ApplyItemTableChoice(*this, dialog, mode);
}

std::uint32_t Chip_VQ17A04::GetProgramChecksum()
{
    if (g_bReadFromChip == 1 && IsProtected())
        return StoredChecksum(kChecksumHigh, kChecksumLow);
    return FLChip::GetProgramChecksum();
}

std::uint32_t Chip_VQ17A04::GetOptionChecksum()
{
    // Bytes 4 and 5 are never read and count as the constants; bytes 01 00 02 00 at 0 to 3 and 03
    // 04 at 6 and 7 give 0x11E + 0x0A = 0x128.
    std::uint32_t sum = 0xFF + 0x1F;
    for (std::size_t index : {0, 1, 2, 3, 6, 7})
        sum += OptionByte(index);
    return sum & 0xFFFF;
}

void Chip_VQ17A04::ShowProgramChecksum(platform::Controls& window, bool afterRead)
{
    // Here afterRead alone picks the stored value, without the g_bReadFromChip test that
    // GetProgramChecksum makes.
    const std::uint32_t value =
        afterRead && IsProtected() ? StoredChecksum(kChecksumHigh, kChecksumLow) : GetProgramChecksum();
    window.setText(IDC_PROGRAM_CHECKSUM, ChecksumText(value));
}
