#pragma once

#include "BaseChip.h"

namespace platform {
class Controls;
}

// Replaces g_pChip by a chip of the catalogue row g_nMcuIndex: builds the
// row's class, then deletes the previous chip, clears the rolling code, sets
// the offline flags to 0x0700 and resets the checksum panel. Returns g_pChip,
// empty when the row's family code and subtype have no class. A row that its
// class refuses (after the builder's error box) changes nothing: the previous
// chip stays g_pChip, and nullptr is returned.
BaseChip* CreateChipForSelectedType(platform::Controls& window);

// Captions 1034, 1028, 1023 back to "校验和", "校验码", "选项区"; the seven
// checksum fields emptied.
void ResetChecksumLabels(platform::Controls& window);
