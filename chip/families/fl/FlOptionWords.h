#pragma once

#include <cstdint>

// Option words 0 and 1 as edited while an FL option dialog is open.
extern std::uint16_t g_wFlOptionWord0;
extern std::uint16_t g_wFlOptionWord1;
