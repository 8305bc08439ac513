#pragma once

#include <cstdint>

namespace platform {
class Controls;
}

// Read chip and upload follow the offline flags stored with the programmer's
// image: their toolbar entries and their menu items.
void UpdateCapabilityMenus(platform::Controls& controls, std::uint16_t imageFlags);
// Download, upload, read chip and delete: the toolbar entries of the commands
// that need the programmer.
void SetDeviceCommandEntries(bool enabled);
// Every toolbar button from its entry, then the MCU list enabled.
void ApplyToolbarEnableTable(platform::Controls& controls);
