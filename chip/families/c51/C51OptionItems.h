#pragma once

#include "chip/options/OptionItem.h"

#include <span>

// Option item tables of the table-driven 8051 chips. The option-area chips
// index option bytes, the others their in-program option bytes.
std::span<const OptionItem> Kel8F3116OptionItems();
std::span<const OptionItem> Vq17A83OptionItems();
std::span<const OptionItem> Vq19A08OptionItems();
std::span<const OptionItem> Vq20A02OptionItems();
std::span<const OptionItem> Vq19A06OptionItems();
std::span<const OptionItem> Vq20A49OptionItems();
std::span<const OptionItem> Vq20A03OptionItems();
std::span<const OptionItem> Vq19A84OptionItems();
std::span<const OptionItem> Vq1521OptionItems();
