#pragma once

#include <array>
#include <cstdint>

// Working copy of option bytes that the 8051 option dialogs edit; the chip
// writes it into its option image only when the dialog ends with OK.
// Chip_VQ1527 and Chip_VQ1619 keep option bytes 30 and 31 in bytes 0 and 1.
extern std::array<std::uint8_t, 64> g_C51OptionCopy;
