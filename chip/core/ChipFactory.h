#pragma once

#include "BaseChip.h"

namespace platform {
class Controls;
}

// Replaces g_pChip by a chip of the catalogue row g_nMcuIndex: deletes the
// previous chip, clears the rolling code, sets the offline flags to 0x0700,
// resets the checksum panel and builds the row's class. Returns g_pChip,
// empty when the row's family code and subtype have no class or the row is
// refused.
BaseChip* CreateChipForSelectedType(platform::Controls& window);

// Captions 1034, 1028, 1023 back to "校验和", "校验码", "选项区"; the seven
// checksum fields emptied.
void ResetChecksumLabels(platform::Controls& window);
