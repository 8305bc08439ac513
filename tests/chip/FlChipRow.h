#pragma once

#include "tests/support/CatalogueRow.h"

#include <memory>

// An FL chip of `subtype` built as the factory builds it, its images reset.
inline std::unique_ptr<BaseChip> BuildFlChip(int subtype, int romWords = 16, int optionWords = 8, int width = 14)
{
    return BuildChipForRow({.model = QStringLiteral("FLTEST"), .family = 11, .subtype = subtype, .width = width,
                            .rom = romWords, .option = optionWords});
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
