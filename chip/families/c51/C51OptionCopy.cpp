/*
 * Holds the 64-byte working copy, zero-filled at program start.
 */
#include "C51OptionCopy.h"

std::array<std::uint8_t, 64> g_C51OptionCopy{};
