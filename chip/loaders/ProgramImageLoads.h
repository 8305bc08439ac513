#pragma once

#include "chip/core/BaseChip.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <span>

namespace platform {
class Controls;
}

// Loads shared by the families that read Intel HEX text or raw bytes straight
// into their program image.

inline const QString kHexPastFlashReason = QStringLiteral("打开Hex文件错误或Hex文件的长度超出了所选芯片的flash范围！");

// The HEX text into `image` (addresses up to its size). A refused record or
// a missing end record: the two status lines of a failed HEX load, with
// `reason` as the second, program and option lists emptied; LoadWrongLength.
LoadResult LoadHexImage(std::span<std::uint8_t> image, platform::Controls& window, const QByteArray& text,
                        const QString& reason = kHexPastFlashReason);
void ReportHexLoadFailure(platform::Controls& window, const QString& reason);

// The file's bytes into `image` from byte 0, decided on its length first. A
// file longer than the image: "bin文件大小超出范围！"; an empty one: refused
// without a box. Both LoadWrongLength.
LoadResult LoadBinaryImage(std::span<std::uint8_t> image, const ProgramFile& file);
// What a loader of "hex" text and "bin" images of up to `imageBytes` bytes
// reads of a file with this extension: nothing of any other.
ProgramFileReach HexOrBinaryReach(const QString& suffix, std::size_t imageBytes);
