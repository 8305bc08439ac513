#pragma once

#include "chip/core/ChipClassTable.h"
#include "chip/core/WorkbenchState.h"

#include "tests/support/CatalogueRow.h"

#include <memory>

// An FL chip of `subtype` built as the factory builds it, its images reset.
inline std::unique_ptr<BaseChip> BuildFlChip(int subtype, int romWords = 16, int optionWords = 8, int width = 14)
{
    SelectCatalogueRow({.model = QStringLiteral("FLTEST"), .family = 11, .subtype = subtype, .width = width,
                        .rom = romWords, .option = optionWords});
    g_bMcuSelected = true;
    const ChipClassRow* row = FindChipClassRow(11, subtype);
    std::unique_ptr<BaseChip> chip = row ? BuildChip(*row) : nullptr;
    if (chip)
        chip->ResetImage();
    return chip;
}

// Option word k of the chip, little-endian.
inline int OptionWord(BaseChip& chip, int k)
{
    return chip.OptionImage()[2 * k] | (chip.OptionImage()[2 * k + 1] << 8);
}

inline void SetOptionWord(BaseChip& chip, int k, int value)
{
    chip.OptionImage()[2 * k] = std::uint8_t(value);
    chip.OptionImage()[2 * k + 1] = std::uint8_t(value >> 8);
}
