#pragma once

#include "protocol/ReadBackProtocol.h"

#include <QByteArray>
#include <QDir>
#include <QString>

#include <array>
#include <atomic>
#include <cstdint>

// A 128 KB firmware image: the flash addresses 0x08000000..0x0801FFFF at the
// offsets 0..0x1FFFF.
using FirmwareImage = std::array<std::uint8_t, protocol::kFirmwareImageSize>;

// The last complete firmware image found beside the program (UI thread).
extern FirmwareImage g_FirmwareImage;
// Its version number; 0 until one was found.
extern std::atomic<std::uint32_t> g_nFirmwareFileVersion;
// The same number as the firmware dialog shows it (UI thread).
extern QString g_strNewFirmwareVersion;

// Reads Intel HEX text into `image`, which starts all 0xFF. True when it is a
// complete firmware image: every record valid, an end record, and both
// signature bytes in place. A refused record shows the record reader's message.
bool ReadFirmwareHex(const QByteArray& text, FirmwareImage& image);
// The version number of a complete image.
std::uint32_t FirmwareImageVersion(const FirmwareImage& image);

// The largest firmware file read: far above the HEX text of a full 128 KB
// image, even in one-byte records.
inline constexpr qint64 kMaxFirmwareFileBytes = qint64(4) << 20;

enum FirmwareSearchResult {
    FirmwareFound = 1,
    FirmwareNoFile = -1,   // no "*.hex" file in the directory
    FirmwareInvalid = -2,  // none of them is a complete firmware image
};

// Tries the "*.hex" files of `directory` in name order (a file larger than
// kMaxFirmwareFileBytes is skipped with a message naming it); the first complete
// firmware image becomes g_FirmwareImage, with its version number in
// g_nFirmwareFileVersion and g_strNewFirmwareVersion. Otherwise they keep
// their values.
int ReadLocalFirmwareVersion(const QDir& directory = QDir::current());
