/*
 * Builds the class-table rows for family 19, pairing each subtype with its chip factory and its
 * option item table.
 */
#include "TenxChips.h"
#include "chip/core/ChipClassTable.h"
#include "chip/options/OptionItem.h"

namespace {

ChipClassRow TenxRow(std::vector<int> subtypes, std::unique_ptr<BaseChip> (*construct)(),
                     std::span<const OptionItem> items = {})
{
    // Every row shares the step mask, the steps, 32 option bytes and two-byte word widths; only
    // the subtypes, factory and items differ.
    return {.family = 19,
            .subtypes = std::move(subtypes),
            .construct = construct,
            .stepMask = 0x00FE,
            .steps = 0x0036,
            .optionItems = items.data(),
            .optionItemCount = int(items.size()),
            .needs = {.option = TENXChip::kOptionBytes},
            .widths = kTwoByteWords};
}

}  // namespace

// Rows of family 19; TENXChip takes the subtypes the models leave. The HEX
// reader writes up to 32 option bytes.
std::vector<ChipClassRow> TenxChipClassRows()
{
    // The fallback row claims no subtypes itself and has no items; otherClassSubtypes lists 1..8,
    // exactly the subtypes the model rows below claim.
    ChipClassRow other = TenxRow({}, &MakeChip<TENXChip>);
    other.otherClassSubtypes = {1, 2, 3, 4, 5, 6, 7, 8};
    return {
        std::move(other),
        TenxRow({1}, &MakeChip<Chip_VQ19501>, TenxOptionItemsA()),
        TenxRow({2}, &MakeChip<Chip_VQ19501L>, TenxOptionItemsA()),
        TenxRow({3}, &MakeChip<Chip_VQ19502>, TenxOptionItemsB()),
        TenxRow({4}, &MakeChip<Chip_VQ19502L>, TenxOptionItemsC()),
        TenxRow({5}, &MakeChip<Chip_VQ19503>, TenxOptionItemsB()),
        TenxRow({6}, &MakeChip<Chip_VQ19503L>, TenxOptionItemsC()),
        TenxRow({7}, &MakeChip<Chip_VQ19A15>, TenxOptionItemsD()),
        TenxRow({8}, &MakeChip<Chip_VQ20A07>, TenxOptionItemsD()),
    };
}
