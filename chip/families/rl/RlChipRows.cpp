#include "RLChip.h"
#include "chip/core/ChipClassTable.h"

// Family 18: one class for every subtype.
std::vector<ChipClassRow> RlChipClassRows()
{
    return {
        {.family = 18, .construct = &MakeChip<RLChip>, .stepMask = 0x00BE, .steps = 0x0036},
    };
}
