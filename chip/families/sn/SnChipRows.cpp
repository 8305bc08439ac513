/*
 * Lists family 10's rows through SnRow, which fixes the family, step mask 0x0078 and steps 0x0030.
 * The rows therefore differ only in subtypes, class, series name and image needs. Every row needs
 * only the eight-byte option block, except Chip_VQ19A01, whose row gives its own program and
 * option sizes. Several rows pass an empty series.
 */
#include "SnChips.h"
#include "chip/core/ChipClassTable.h"

namespace {

// Every class reads the option block in the last eight program bytes.
constexpr ImageNeeds kOptionBlock{.program = SNChip::kOptionBlockBytes};

ChipClassRow SnRow(std::vector<int> subtypes, std::unique_ptr<BaseChip> (*construct)(), const char* series,
                   ImageNeeds needs = kOptionBlock)
{
    return {.family = 10,
            .subtypes = std::move(subtypes),
            .construct = construct,
            .stepMask = 0x0078,
            .steps = 0x0030,
            .series = series,
            .needs = needs};
}

}  // namespace

// Rows of family 10.
std::vector<ChipClassRow> SnChipClassRows()
{
    return {
        SnRow({1}, &MakeChip<Chip_SN2501B>, "2501-Series"),
        SnRow({2, 7, 9}, &MakeChip<Chip_SN2711B>, "2711-Series"),
        SnRow({12}, &MakeChip<Chip_VQ19A01>, "2711-Series",
              {.program = Chip_VQ19A01::kProgramBytes, .option = Chip_VQ19A01::kOptionBytes}),
        SnRow({11}, &MakeChip<Chip_SN2712>, ""),
        SnRow({13}, &MakeChip<Chip_VQ19A02>, ""),
        SnRow({4, 6}, &MakeChip<Chip_SN2722>, "2722-Series"),
        SnRow({3}, &MakeChip<Chip_SN2602C>, ""),
        SnRow({5, 8}, &MakeChip<Chip_SN2614>, ""),
    };
}
