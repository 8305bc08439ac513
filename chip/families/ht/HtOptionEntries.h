#pragma once

#include "chip/options/OptionEntries.h"

#include <span>

struct OptionItem;

// Entry tables over the low bytes of option words; a table's first rows are
// those of the chip it extends.
std::span<const OptionEntry> Vq1301OptionEntries();   // 34 entries
std::span<const OptionEntry> Vq18A05OptionEntries();  // the 34, then "OPA Gain Selection"
std::span<const OptionEntry> Vq1422OptionEntries();   // 8 entries
std::span<const OptionEntry> Vq18A02OptionEntries();  // the 8, then "High-current SCOM"
std::span<const OptionEntry> Vq1618OptionEntries();   // 3 entries

// VQ18A04's item table, 12 rows.
std::span<const OptionItem> Vq18A04OptionItems();
