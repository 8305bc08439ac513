#pragma once

#include "chip/options/OptionItem.h"

#include <array>

// The option item tables of the FL models edited in CCfgListDlg.
extern const std::array<OptionItem, 16> g_OptionItemsVQ17A04;
extern const std::array<OptionItem, 16> g_OptionItemsVQ1228;
