#pragma once

#include "protocol/ImageProtocol.h"

#include <QString>

#include <array>
#include <cstdint>

class BaseChip;
struct OfflineSettings;
struct RollingCodeSettings;

// The configuration block sent ahead of the areas: chip model, package,
// checksums, offline settings and rolling code. Numbers little-endian, texts
// 8-bit.
using WriterConfigBlock = std::array<std::uint8_t, protocol::kConfigBlockSize>;
using PackageInfoBytes = std::array<std::uint8_t, 16>;

// The package information text, decimal numbers separated by commas, as
// bytes: each part read as a signed decimal number (no digits read 0), its
// low 8 bits stored; at most 16, zero after the last. "" gives one 0, a
// trailing comma a final 0.
PackageInfoBytes ParsePackageInfo(const QString& text);

// Built on the UI thread from the chip and the settings records.
WriterConfigBlock BuildWriterConfigBlock(BaseChip& chip, const OfflineSettings& offline,
                                         const RollingCodeSettings& rollingCode, const QString& fileName);
