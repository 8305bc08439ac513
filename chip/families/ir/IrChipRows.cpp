#include "IrChips.h"
#include "chip/core/ChipClassTable.h"

// Rows of family 17; IRChip takes the subtypes the models leave. Chip_4910
// and Chip_4911 read program bytes up to 1023.
std::vector<ChipClassRow> IrChipClassRows()
{
    constexpr ImageNeeds kWholeImage{.program = IRChip::kMaxFileBytes};
    return {
        {.family = 17, .otherClassSubtypes = {1, 2}, .construct = &MakeChip<IRChip>, .stepMask = 0x0030, .steps = 0x0030},
        {.family = 17, .subtypes = {1}, .construct = &MakeChip<Chip_4910>, .stepMask = 0x0030, .steps = 0x0030,
         .needs = kWholeImage},
        {.family = 17, .subtypes = {2}, .construct = &MakeChip<Chip_4911>, .stepMask = 0x0030, .steps = 0x0030,
         .needs = kWholeImage},
    };
}
