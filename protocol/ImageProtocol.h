#pragma once

#include <cstdint>

// The commands that fill and empty the programmer's image slots, shared by
// the workbench and the programmer.
namespace protocol {

constexpr int kImageSlotCount = 16;

// Class 0xF5 command codes.
constexpr std::uint8_t kCodeConfigure = 0xB1;
constexpr std::uint8_t kCodeProgramArea = 0xB2;
constexpr std::uint8_t kCodeOptionArea = 0xB3;
constexpr std::uint8_t kCodeDataArea = 0xB4;
constexpr std::uint8_t kCodeRollingCode = 0x33;
constexpr std::uint8_t kCodeDeleteImage = 0xD2;

// Configuration block: 192 bytes in three data reports.
constexpr int kConfigBlockSize = 192;
constexpr std::uint8_t kConfigureParameter = 0x04;
constexpr std::uint8_t kProgramAreaParameter = 0x18;
constexpr std::uint8_t kDataAreaParameter = 0x02;
constexpr std::uint8_t kRollingCodeParameter = 0x1C;

// Acknowledgements of the areas carry the byte sum in bytes 4..5, high first.
constexpr int kAckSumOffset = 4;

// Delete reply: bytes 3..6.
constexpr std::uint8_t kDeletedReply[4] = {0x01, 0xFE, 0x00, 0x00};
constexpr int kDeletedReplyOffset = 3;

}  // namespace protocol
