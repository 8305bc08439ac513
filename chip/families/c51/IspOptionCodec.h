#pragma once

#include <QString>

#include <cstdint>

// The ISP option bytes of Chip_VQ1527 and Chip_VQ1619: option byte 30 holds
// the ISP area and its protection, option byte 31 the protection and reset
// switches. Bits without a field are kept as they are.
struct IspOptionFields {
    bool ispProtect = false;       // byte 30 bit 2
    int ispArea = 0;               // byte 30 bits 1..0; -1 when no area is chosen
    bool userCodeProtect = false;  // byte 31 bit 7
    bool hardLock = false;         // byte 31 bit 6
    bool strongDrive = false;      // byte 31 bit 1
    bool resetEnable = false;      // byte 31 bit 0

    bool operator==(const IspOptionFields&) const = default;
};

struct IspOptionBytes {
    std::uint8_t isp = 0;      // option byte 30
    std::uint8_t protect = 0;  // option byte 31

    bool operator==(const IspOptionBytes&) const = default;
};

inline constexpr std::uint8_t kIspAreaMask = 0x03;
inline constexpr std::uint8_t kIspProtectBit = 0x04;
inline constexpr std::uint8_t kResetEnableBit = 0x01;
inline constexpr std::uint8_t kStrongDriveBit = 0x02;
inline constexpr std::uint8_t kBlankListingBit = 0x08;  // read back from a protected chip
inline constexpr std::uint8_t kHardLockBit = 0x40;
inline constexpr std::uint8_t kUserCodeProtectBit = 0x80;

IspOptionFields DecodeIspOptions(IspOptionBytes bytes);

// Writes the fields into bytes; the strong-drive bit only when withStrongDrive.
// An ISP area outside 0..3 (no radio checked) keeps the area bits.
IspOptionBytes EncodeIspOptions(const IspOptionFields& fields, IspOptionBytes bytes, bool withStrongDrive);

// The two bytes as "%02X " each, for the dialogs' option text.
QString IspOptionBytesText(IspOptionBytes bytes);
