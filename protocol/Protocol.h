#pragma once

#include <cstdint>

// Report framing shared by the workbench and the programmer: byte 0 is the
// report ID (0), byte 1 the command class (a reply with a header carries the
// class minus 0x10), byte 2 the command code, bytes 3..64 the parameters.
namespace protocol {

constexpr int kReportLength = 65;       // with the report ID
constexpr int kReportDataLength = 64;   // bytes 1..64
constexpr std::uint16_t kProductId = 0x0001;

constexpr std::uint8_t kClassProgramming = 0xF5;
constexpr std::uint8_t kClassReadBack = 0xF2;
constexpr std::uint8_t kClassTest = 0xF3;
constexpr std::uint8_t kReplyClassOffset = 0x10;

constexpr std::uint8_t replyClass(std::uint8_t requestClass)
{
    return std::uint8_t(requestClass - kReplyClassOffset);
}

// Command codes of class 0xF5.
constexpr std::uint8_t kCodeStatus = 0x42;
constexpr std::uint8_t kCodeVersionText = 0xC4;
// Command codes of class 0xF3.
constexpr std::uint8_t kCodeBlankCheck = 0x8F;

// Status reply, first report: byte 3 the total byte count, bytes 4..19 the
// identity (byte 4 zero: none).
constexpr int kStatusByteCountOffset = 3;
constexpr int kIdentityOffset = 4;
constexpr int kIdentityLength = 16;
constexpr int kMaxStatusReports = 4;
// Version text reply: bytes 4..19.
constexpr int kVersionTextOffset = 4;
constexpr int kVersionTextLength = 16;

constexpr char kIdentityOlder[] = "DESKFLASHER_UNIT";
constexpr char kIdentityBootloader[] = "MCUBOOTLOADER   ";

}  // namespace protocol
