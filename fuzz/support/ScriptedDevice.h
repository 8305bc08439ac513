#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz {

// The programmer as a script: g_HidDevice is open on a device whose reads
// serve the script, report after report of 64 bytes (a shorter tail is a
// short read; past the end every read fails at once), and whose writes all
// succeed.

// Once per process: opens g_HidDevice on the scripted device.
void OpenScriptedDevice();
// The replies for the next exchanges; the bytes must outlive them.
void ScriptReplies(const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
