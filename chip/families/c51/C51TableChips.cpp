/*
 * Implements reset patterns and checksums of the table-driven 8051 chips. Option editing goes
 * through the shared item-table dialog helpers. Chips with a stored checksum reset from a default
 * option list. After a read-back of a protected chip, they show the checksum stored in the program
 * instead of a computed one.
 */
#include "C51TableChips.h"

#include "chip/core/WorkbenchState.h"
#include "chip/options/ItemTableOptions.h"
#include "platform/Controls.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace {

// Option defaults of VQ20A02 and VQ19A06, as far as the option image reaches.
constexpr std::array<std::uint8_t, 16> kDefaultRamp{0x00, 0x15, 0x2A, 0x3F, 0x07, 0x12, 0x2D, 0x38,
                                                    0x38, 0x2D, 0x12, 0x07, 0x3F, 0x2A, 0x15, 0x00};
// The first 16 bytes repeat kDefaultRamp; the next 16 differ.
constexpr std::array<std::uint8_t, 32> kVq20A02Defaults{
    0x00, 0x15, 0x2A, 0x3F, 0x07, 0x12, 0x2D, 0x38, 0x38, 0x2D, 0x12, 0x07, 0x3F, 0x2A, 0x15, 0x00,
    0xFF, 0xFF, 0x00, 0x06, 0x07, 0x12, 0x2D, 0x00, 0xFF, 0x7F, 0x12, 0x07, 0xF7, 0xFF, 0xFF, 0x7F};

// These are VQ19A06's defaults: kDefaultRamp twice, 32 bytes.
std::array<std::uint8_t, 32> TwiceRamp()
{
    std::array<std::uint8_t, 32> bytes{};
    std::ranges::copy(kDefaultRamp, bytes.begin());
    std::ranges::copy(kDefaultRamp, bytes.begin() + 16);
    return bytes;
}

}  // namespace

void C51ItemTableChip::EditOptions(platform::Controls& window)
{
    EditItemTableOptions(*this, window);
}

void C51ItemTableChip::OnOptionEntryChange(QDialog* dialog, int mode)
{
    ApplyItemTableChoice(*this, dialog, mode);
}

void Chip_Kel8F3116::ResetImage()
{
    std::ranges::fill(ProgramImage(), 0xFF);
    std::ranges::fill(GetOptionBuffer(), 0xFF);
    std::ranges::fill(DataImage(), 0xFF);
    // Written after the 0xFF fill, so bytes 1 and 4 differ from the rest; both lie within the five
    // option bytes the row requires.
    GetOptionBuffer()[1] = 0xBF;
    GetOptionBuffer()[4] = 0xCF;
}

void Chip_VQ17A83::ResetImage()
{
    std::ranges::fill(ProgramImage(), 0xFF);
    std::ranges::fill(GetOptionBuffer(), 0xFF);
}

void Chip_VQ19A08::ResetImage()
{
    std::ranges::fill(ProgramImage(), 0xFF);
}

C51StoredChecksumChip::C51StoredChecksumChip(std::size_t storedChecksumAt)
    : m_storedChecksumAt(storedChecksumAt)
{
}

void C51StoredChecksumChip::ResetWithOptionDefaults(std::span<const std::uint8_t> defaults)
{
    std::ranges::fill(ProgramImage(), 0xFF);
    const std::span<std::uint8_t> option = GetOptionBuffer();
    std::ranges::fill(option, 0x00);
    // Only as many defaults as the option image holds are copied: 32 defaults into a 20-byte area
    // copy 20. A larger area keeps 0x00 past the list.
    std::copy_n(defaults.begin(), std::min(defaults.size(), option.size()), option.begin());
    std::ranges::fill(DataImage(), 0xFF);
}

bool C51StoredChecksumChip::ShowsStoredChecksum() const
{
    // Indexing b + 3 relies on the row's program need of b + 4 bytes.
    return g_bReadFromChip == 1 && (ProgramImage()[m_storedChecksumAt + 3] & 0x01) == 0;
}

std::uint32_t C51StoredChecksumChip::StoredChecksum() const
{
    const std::span<const std::uint8_t> program = ProgramImage();
    // For example, bytes 0x12 and 0x34 at b and b + 1 give 0x1234.
    return std::uint32_t(program[m_storedChecksumAt]) << 8 | program[m_storedChecksumAt + 1];
}

// The byte sum with the two stored-checksum bytes counted as 0xFF each.
std::uint32_t C51StoredChecksumChip::GetProgramChecksum()
{
    if (ShowsStoredChecksum())
        return StoredChecksum();
    const std::span<const std::uint8_t> program = ProgramImage();
    const std::uint32_t sum = std::accumulate(program.begin(), program.end(), std::uint32_t(0));
    // The upper 16 bits come from the raw sum and the lower 16 from the substituted one. A raw sum
    // of 0x1FF80 with both stored bytes 0x00 gives 0x1017E.
    const std::uint32_t counted = sum - program[m_storedChecksumAt] - program[m_storedChecksumAt + 1] + 0x1FE;
    return (sum & 0xFFFF0000u) | (counted & 0xFFFFu);
}

void C51StoredChecksumChip::RefreshChecksums(platform::Controls& window, bool)
{
    // All five fields are cleared first, so the protected case leaves only the total filled.
    for (int id : {IDC_PROGRAM_CHECKSUM, IDC_OPTION_CHECKSUM, IDC_DATA_CHECKSUM, IDC_TOTAL_CHECKSUM, IDC_CHECK_CODE})
        window.setText(id, QString());
    if (ShowsStoredChecksum()) {
        window.setText(IDC_TOTAL_CHECKSUM, ChecksumText(StoredChecksum()));
        return;
    }
    window.setText(IDC_PROGRAM_CHECKSUM, ChecksumText(GetProgramChecksum()));
    if (m_nOptionSize != 0)
        window.setText(IDC_OPTION_CHECKSUM, ChecksumText(GetOptionChecksum()));
    if (m_nEepromSize != 0)
        window.setText(IDC_DATA_CHECKSUM, ChecksumText(GetDataChecksum()));
    // The total is the data plus the program checksum; the option checksum is not counted.
    window.setText(IDC_TOTAL_CHECKSUM, ChecksumText(GetDataChecksum() + GetProgramChecksum()));
}

Chip_VQ20A02::Chip_VQ20A02()
    : C51StoredChecksumChip(kStoredChecksumAt)
{
}

void Chip_VQ20A02::ResetImage()
{
    ResetWithOptionDefaults(kVq20A02Defaults);
}

void Chip_VQ20A49::ResetImage()
{
    std::ranges::fill(ProgramImage(), 0xFF);
    // Unlike VQ20A02, the option image is all 0x00, with no defaults.
    std::ranges::fill(GetOptionBuffer(), 0x00);
    std::ranges::fill(DataImage(), 0xFF);
}

Chip_VQ19A06::Chip_VQ19A06()
    : C51StoredChecksumChip(kStoredChecksumAt)
{
}

void Chip_VQ19A06::ResetImage()
{
    ResetWithOptionDefaults(TwiceRamp());
}

void Chip_VQ20A03::ResetImage()
{
    std::ranges::fill(ProgramImage(), 0xFF);
}

void C51BlankOptionChip::ResetImage()
{
    std::ranges::fill(ProgramImage(), 0xFF);
    std::ranges::fill(GetOptionBuffer(), 0xFF);
}
