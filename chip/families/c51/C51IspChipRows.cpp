/*
 * Maps family 51 subtypes 2, 3, 16 and 17 to Chip_VQ1527, and 6 and 18 to Chip_VQ1619. Both
 * require 32 option bytes, so option bytes 28 to 31 exist.
 */
#include "C51IspChips.h"
#include "chip/core/ChipClassTable.h"

// Rows of the 8051 chips with the ISP option dialogs.
std::vector<ChipClassRow> C51IspChipClassRows()
{
    return {
        {.family = 51, .subtypes = {2, 3, 16, 17}, .construct = &MakeChip<Chip_VQ1527>, .stepMask = 0x003E,
         .steps = 0x0036, .needs = {.option = Chip_VQ1527::kOptionBytes}},
        {.family = 51, .subtypes = {6, 18}, .construct = &MakeChip<Chip_VQ1619>, .stepMask = 0x003E,
         .steps = 0x0036, .needs = {.option = Chip_VQ1527::kOptionBytes}},
    };
}
