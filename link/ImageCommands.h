#pragma once

#include "ReportLayer.h"

#include <cstdint>

struct RollingCodeSettings;

// The two short commands beside the download: the rolling code and the
// deletion of one stored image. Both run under the transfer lock.

// F5 33: the rolling-code settings; acknowledged by E5 33.
TransferResult SendRollingCodeSettings(const RollingCodeSettings& rollingCode);

// F5 D2: deletes image `imageNumber`; true when the programmer confirms.
bool DeleteStoredImage(std::uint8_t imageNumber);

// The firmware build that deletion needs, at least this.
constexpr std::uint32_t kDeletionMinimumBuild = 0x301;
// The characters from index 7 of the version text to its end (a zero byte or
// index 15) read as a hexadecimal number up to the first other character.
std::uint64_t FirmwareBuildOf(const VersionText& versionText);
