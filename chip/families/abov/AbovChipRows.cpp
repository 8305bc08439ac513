/*
 * Registers the ABOV family's single row: every subtype of family 14 is built as an ABOVChip, with
 * byte-wide images that need two option bytes.
 */
#include "ABOVChip.h"
#include "chip/core/ChipClassTable.h"

// Family 14: every subtype is an ABOVChip.
std::vector<ChipClassRow> AbovChipClassRows()
{
    return {
        {.family = 14, .construct = &MakeChip<ABOVChip>, .stepMask = 0x00FA, .steps = 0x0032,
         .needs = {.option = ABOVChip::kOptionBytes}, .widths = kByteWide},
    };
}
