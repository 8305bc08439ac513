/*
 * Defines the HT classes by their rule and option entries. Some classes add a step after
 * HTChip::LoadProgramFile: a reserved-range check, an option reset, or a forced option bit. Each
 * step runs only after the base load succeeded, and a step that changes the option image redraws
 * through ShowSections so the checksums follow.
 */
#include "HtChips.h"

#include "chip/core/WorkbenchState.h"
#include "chip/options/ItemTableOptions.h"
#include "platform/Desktop.h"

#include <algorithm>

namespace {

// LoadWantsDataFile counts as loaded, because the program and option images are already filled.
bool Loaded(LoadResult result)
{
    return result == LoadOk || result == LoadWantsDataFile;
}

}  // namespace

Chip_VQ1301::Chip_VQ1301() : HTChip(htrules::kVq1301, Vq1301OptionEntries()) {}

Chip_VQ1301::Chip_VQ1301(const HtChecksumRule& rule, std::span<const OptionEntry> entries) : HTChip(rule, entries)
{
}

// Uses the VQ1301 entries with its own rule.
Chip_VQ1520::Chip_VQ1520() : Chip_VQ1301(htrules::kVq1520, Vq1301OptionEntries()) {}

LoadResult Chip_VQ1520::LoadProgramFile(platform::Controls& window, const ProgramFile& file)
{
    const LoadResult result = HTChip::LoadProgramFile(window, file);
    // The check runs only on LoadOk; LoadWantsDataFile is returned unchecked.
    if (result != LoadOk)
        return result;
    const std::span<const std::uint8_t> reserved =
        ProgramImage().subspan(kReservedFirst, kReservedEnd - kReservedFirst);
    if (std::ranges::any_of(reserved, [](std::uint8_t byte) { return byte != 0; })) {
        platform::messageBox(QStringLiteral("0xFE0~0xFFF地址必须为空！"), QStringLiteral("错误！"));
        // LoadNothing is returned, while the image still holds the file's bytes.
        return LoadNothing;
    }
    return result;
}

Chip_VQ18A05::Chip_VQ18A05() : Chip_VQ1301(htrules::kVq18A05, Vq18A05OptionEntries()) {}

Chip_VQ18A04::Chip_VQ18A04() : Chip_VQ1301(htrules::kVq18A04, {}) {}

LoadResult Chip_VQ18A04::LoadProgramFile(platform::Controls& window, const ProgramFile& file)
{
    const LoadResult result = HTChip::LoadProgramFile(window, file);
    if (Loaded(result)) {
        // The option image is zeroed after every successful load, then redrawn so the checksums
        // count the zeroed options.
        std::ranges::fill(OptionImage(), 0x00);
        ShowSections(window, result);
    }
    return result;
}

void Chip_VQ18A04::EditOptions(platform::Controls& window)
{
    EditItemTableOptions(*this, window);
}

// No entries are added; its options go through the item table instead.
void Chip_VQ18A04::FillOptionEntries(QDialog*) {}

void Chip_VQ18A04::OnOptionEntryChange(QDialog* dialog, int mode)
{
    ApplyItemTableChoice(*this, dialog, mode);
}

Chip_VQ1422::Chip_VQ1422() : HTChip(htrules::kVq1422, Vq1422OptionEntries()) {}

Chip_VQ1422::Chip_VQ1422(const HtChecksumRule& rule, std::span<const OptionEntry> entries) : HTChip(rule, entries)
{
}

std::uint32_t Chip_VQ1422::GetProgramChecksum()
{
    const std::span<const std::uint8_t> option = OptionImage();
    // On a read-back with bit 0 of option byte 0 set, returns the total decoded with the rule's
    // packing instead of the program sum.
    if (g_bReadFromChip && !option.empty() && (option[0] & 1))
        return ReadHtStoredChecksums(m_rule.packing, option).first;
    return HTChip::GetProgramChecksum();
}

Chip_VQ1223::Chip_VQ1223() : Chip_VQ1422(htrules::kVq1223, Vq1422OptionEntries()) {}

// Does nothing, so no option dialog opens.
void Chip_VQ1223::EditOptions(platform::Controls&) {}

Chip_VQ18A02::Chip_VQ18A02() : Chip_VQ1422(htrules::kVq18A02, Vq18A02OptionEntries()) {}

LoadResult Chip_VQ18A02::LoadProgramFile(platform::Controls& window, const ProgramFile& file)
{
    const LoadResult result = HTChip::LoadProgramFile(window, file);
    if (!Loaded(result))
        return result;
    // Bit 0x02 is ORed into option byte 0 after every successful load, then redrawn so the
    // checksums include it.
    OptionImage()[0] |= kHighCurrentScom;
    ShowSections(window, result);
    platform::messageBox(QStringLiteral("已默认开启SCOM大驱动能力！"), QStringLiteral("提示！"));
    return result;
}

Chip_VQ1618::Chip_VQ1618() : HTChip(htrules::kVq1618, Vq1618OptionEntries()) {}
