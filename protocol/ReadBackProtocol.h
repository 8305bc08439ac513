#pragma once

#include <cstdint>

// Class 0xF2: chip read-back and the bootloader, shared by the workbench and
// the programmer. Read-back replies carry no header: bytes 1..64 are data.
namespace protocol {

constexpr std::uint8_t kCodeReadProgram = 0x81;
constexpr std::uint8_t kCodeReadOption = 0x82;
constexpr std::uint8_t kCodeReadData = 0x83;
constexpr std::uint8_t kReadProgramParameterLength = 0x06;
constexpr std::uint8_t kReadDataParameterLength = 0x02;

// F2 12: answered E2 22 (restarting into the bootloader) or E2 12 (ready).
constexpr std::uint8_t kCodeBootloader = 0x12;
constexpr std::uint8_t kReplyRestarting = 0x22;
constexpr std::uint8_t kReplyBootloaderReady = 0x12;

// F2 B2: the firmware image, a header and kFirmwareReports data reports,
// answered E2 B2.
constexpr std::uint8_t kCodeFirmwareImage = 0xB2;
constexpr int kFirmwareSendLength = 0x17C00;  // 97,280 bytes
constexpr int kFirmwareReports = kFirmwareSendLength / 64;
// Header bytes 3..5 as the bootloader expects them.
constexpr std::uint8_t kFirmwareHeader[] = {0x04, 0x7C, 0x00};

// Within the 128 KB firmware image: what is sent, and where the version
// number (32 bits, little-endian) and the two signature bytes lie.
constexpr int kFirmwareImageSize = 0x20000;
constexpr int kFirmwareSendOffset = 0x8400;
constexpr int kFirmwareVersionOffset = 0x1FFF8;
constexpr int kFirmwareSignatureOffset = 0x1FFFC;
constexpr std::uint8_t kFirmwareSignature[] = {0x15, 0x35};

static_assert(kFirmwareSendOffset + kFirmwareSendLength == kFirmwareImageSize);

}  // namespace protocol
