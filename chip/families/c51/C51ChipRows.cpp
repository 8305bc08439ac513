#include "C51PlainChips.h"
#include "chip/core/ChipClassTable.h"

// Rows of the 8051 chips without option dialog. Family 51's default class
// leaves the subtypes of the option-byte chips to their own rows.
std::vector<ChipClassRow> C51ChipClassRows()
{
    // The lock rules read program byte 0x8F (VQ1620, VQ21A01) or the last program byte (VQ1302).
    constexpr std::int64_t kVq1620Program = Chip_VQ1620::kLockByte + 1;
    return {
        {.family = 20, .construct = &MakeChip<C51Chip>, .stepMask = 0x00FE, .steps = 0x0036},
        {.family = 32, .construct = &MakeChip<Chip_VQ21503>, .stepMask = 0x00FE, .steps = 0x0036},
        {.family = 51, .subtypes = {7}, .construct = &MakeChip<Chip_VQ1620>, .stepMask = 0x003E, .steps = 0x0036,
         .needs = {.program = kVq1620Program}},
        {.family = 51, .subtypes = {20}, .construct = &MakeChip<Chip_VQ21A01>, .stepMask = 0x003E, .steps = 0x0036,
         .needs = {.program = kVq1620Program}},
        {.family = 51, .subtypes = {22}, .construct = &MakeChip<Chip_VQ21A03>, .stepMask = 0x00FE, .steps = 0x0036},
        {.family = 51,
         .otherClassSubtypes = {2, 3, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 21, 99},
         .construct = &MakeChip<Chip_VQ1302>,
         .stepMask = 0x003E,
         .steps = 0x0036,
         .needs = {.program = 1}},
    };
}
