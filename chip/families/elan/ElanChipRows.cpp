/*
 * Builds the class-table rows of family 16, one per model class. Every row shares the same step
 * mask, steps, option-byte need and two-byte word widths, and differs only in its subtypes and
 * constructor.
 */
#include "ElanChips.h"
#include "chip/core/ChipClassTable.h"

namespace {

ChipClassRow ElanRow(std::vector<int> subtypes, std::unique_ptr<BaseChip> (*construct)())
{
    // The option need works out to 2 × 5 = 10 bytes, two per option word.
    return {.family = 16,
            .subtypes = std::move(subtypes),
            .construct = construct,
            .stepMask = 0x003A,
            .steps = 0x0032,
            // Option words 0 to 4 are read at fixed offsets.
            .needs = {.option = 2 * ELANChip::kOptionWords},
            .widths = kTwoByteWords};
}

}  // namespace

// Rows of family 16.
std::vector<ChipClassRow> ElanChipClassRows()
{
    // The first row lists no subtypes and builds the base ELANChip; subtypes 2 and 3 both build
    // Chip_VQ1010.
    return {
        ElanRow({}, &MakeChip<ELANChip>),
        ElanRow({1}, &MakeChip<Chip_VQ2910>),
        ElanRow({2, 3}, &MakeChip<Chip_VQ1010>),
        ElanRow({4}, &MakeChip<Chip_VQ1229>),
        ElanRow({5}, &MakeChip<Chip_VQ19A03>),
    };
}
