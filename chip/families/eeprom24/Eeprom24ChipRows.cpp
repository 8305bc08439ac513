#include "CSelect24CxxDlg.h"
#include "_24C02Chip.h"
#include "chip/core/ChipClassTable.h"

// Rows of family 100: subtype 1 stands for the whole series and asks for the size first.
std::vector<ChipClassRow> Eeprom24ChipClassRows()
{
    return {
        {.family = 100, .subtypes = {1}, .construct = &MakeChip<_24C02Chip>, .stepMask = 0x0030, .steps = 0x0030,
         .widths = kByteWide, .prepare = &Select24CxxModel},
        {.family = 100, .otherClassSubtypes = {1}, .construct = &MakeChip<_24C02Chip>, .stepMask = 0x0030,
         .steps = 0x0030, .widths = kByteWide},
    };
}
