#pragma once

#include "ReportLayer.h"

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace platform {
class Controls;
}

// What a read-back asks for: the chip's area sizes and the selected catalogue
// row's class codes, taken on the UI thread before the worker starts.
struct ReadBackRequest {
    int programBytes = 0;
    int optionBytes = 0;  // 0: the option area is not read
    int dataBytes = 0;    // 0: the data area is not read
    std::uint8_t familyCode = 0;
    std::uint8_t subtype = 0;
};

// The areas read back, in buffers of their own, and the status line of the
// area that failed; complete only when every requested area arrived whole.
struct ReadBackAreas {
    std::vector<std::uint8_t> program;
    std::vector<std::uint8_t> option;
    std::vector<std::uint8_t> data;
    QString failure;

    bool complete() const { return failure.isEmpty(); }
};

// Stores data report `index` (bytes 1..64 of an input report, no header) of
// an area: its 64 bytes at offset 64 * index, the last report only up to the
// area's end. A report past the area's end stores nothing.
void StoreAreaReport(std::span<std::uint8_t> area, std::int64_t index, std::span<const std::uint8_t, 64> report);

// The three area reads; each writes its request and reads ceil(n / 64)
// reports into `destination` (n = its size). Success or CommunicationFailure.
// The program area drives the progress bar and percentage of `window`.
TransferResult ReadProgramArea(platform::Controls& window, std::span<std::uint8_t> destination,
                               std::uint8_t familyCode, std::uint8_t subtype);
TransferResult ReadOptionArea(std::span<std::uint8_t> destination);
TransferResult ReadDataArea(std::span<std::uint8_t> destination);

// Reads the requested areas in order, under the transfer lock held by the
// caller; a failing area ends the read. Clears g_bReadFromChip once the
// program area was read.
ReadBackAreas ReadChipAreas(platform::Controls& window, const ReadBackRequest& request);
