/*
 * Lists the FL class rows: U83_Series for subtypes 2 and 5, Chip_VQ17A04 for 6 and Chip_VQ1228 for
 * 7 with their item tables, and E53_Series for the rest. Each row asks for as many option bytes as
 * its class reads, so OptionByte stays inside the buffer.
 */
#include "ChipVQ1228.h"
#include "ChipVQ17A04.h"
#include "E53Series.h"
#include "FlOptionItems.h"
#include "U83Series.h"
#include "chip/core/ChipClassTable.h"

// Rows of the FL family (family code 11), whose words take two bytes; E53_Series takes the
// subtypes the other classes leave.
std::vector<ChipClassRow> FlChipClassRows()
{
    // kSelected is kOffered without bit 3, so every row offers bits 3 to 5 and starts with bits 4
    // and 5 selected.
    constexpr StepFlags kOffered = 0x0038;
    constexpr StepFlags kSelected = 0x0030;
    return {
        {.family = 11, .subtypes = {2, 5}, .construct = &MakeChip<U83_Series>, .stepMask = kOffered,
         .steps = kSelected, .series = "U83-Series", .needs = {.option = FLChip::kOptionWordBytes}, .widths = kTwoByteWords},
        {.family = 11, .subtypes = {6}, .construct = &MakeChip<Chip_VQ17A04>, .stepMask = kOffered,
         .steps = kSelected, .series = "E53-Series", .optionUnits = 4,
         .optionItems = g_OptionItemsVQ17A04.data(), .optionItemCount = int(g_OptionItemsVQ17A04.size()),
         .needs = {.option = Chip_VQ17A04::kOptionBytes}, .widths = kTwoByteWords},
        {.family = 11, .subtypes = {7}, .construct = &MakeChip<Chip_VQ1228>, .stepMask = kOffered,
         .steps = kSelected, .optionItems = g_OptionItemsVQ1228.data(),
         .optionItemCount = int(g_OptionItemsVQ1228.size()), .needs = {.option = FLChip::kE53RuleOptionBytes},
         .widths = kTwoByteWords},
        {.family = 11, .otherClassSubtypes = {2, 5, 6, 7}, .construct = &MakeChip<E53_Series>,
         .stepMask = kOffered, .steps = kSelected, .series = "E53-Series",
         .needs = {.option = FLChip::kE53RuleOptionBytes}, .widths = kTwoByteWords},
    };
}
