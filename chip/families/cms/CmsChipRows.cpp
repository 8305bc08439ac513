/*
 * Registers CMSChip for family 15, subtype 1, with eight option bytes read and two-byte words.
 */
#include "CMSChip.h"
#include "chip/core/ChipClassTable.h"

// Rows of family 15: option bytes 0..7 are read.
std::vector<ChipClassRow> CmsChipClassRows()
{
    return {
        {.family = 15,
         .subtypes = {1},
         .construct = &MakeChip<CMSChip>,
         .stepMask = 0x0038,
         .steps = 0x0030,
         .needs = {.option = CMSChip::kOptionBytes},
         .widths = kTwoByteWords},
    };
}
