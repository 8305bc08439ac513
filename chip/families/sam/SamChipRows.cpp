/*
 * Rows for family 13: SAMChip takes every subtype except 1 and 2, which go to the two fixed-bit
 * models. Those two rows need 64 program bytes so that index 63 exists.
 */
#include "SamChips.h"
#include "chip/core/ChipClassTable.h"

// Rows of family 13; the two models read program byte 63.
std::vector<ChipClassRow> SamChipClassRows()
{
    constexpr ImageNeeds kFixedByte{.program = SamFixedBitsChip::kFixedByte + 1};
    return {
        {.family = 13, .otherClassSubtypes = {1, 2}, .construct = &MakeChip<SAMChip>, .stepMask = 0x00F8, .steps = 0x0030},
        {.family = 13, .subtypes = {1}, .construct = &MakeChip<Chip_VQ1224>, .stepMask = 0x00F8, .steps = 0x0030,
         .needs = kFixedByte},
        {.family = 13, .subtypes = {2}, .construct = &MakeChip<Chip_VQ1226>, .stepMask = 0x00F8, .steps = 0x0030,
         .needs = kFixedByte},
    };
}
