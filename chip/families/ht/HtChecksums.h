#pragma once

#include <cstdint>
#include <span>
#include <utility>

// Checksum rules of the HT classes, one row per class: which option bytes the
// option checksum and the check code count, and how the total checksum and
// the check code are stored in spare option bits.

// One byte of a work copy that is counted ANDed with `keep` (0: not counted).
struct HtByteMask {
    std::size_t byte;
    std::uint8_t keep;
};

enum class HtOptionSum {
    Bytes,            // option bytes 0..h-1 of the masked copy
    EvenBytes,        // the even ones of them
    EvenBytesTo14,    // option bytes 0, 2, ..., 14
    BytesPlusLast,    // bytes 0..h-1, plus the last option byte
};

enum class HtCrcBlock {
    None,              // the program bytes only
    MaskedOptions,     // 64 bytes: option bytes 0..blockBytes-1 (masked), then zeros
    EvenOptionsAndLast,  // 64 bytes: the even option bytes 0..30, byte 63 = option byte 63, others zero
};

enum class HtStoredPacking {
    None,
    LowBytes32,    // total, check code in the low bytes of words 16..19
    LowBytes52,    // the same in words 26..29
    SixBitGroups,  // the high bytes of words 20..25, mark 8
    SixBitGroups12,  // as SixBitGroups, written with mark 12
    Vq18A02,       // bytes 44..47 and 50
};

struct HtChecksumRule {
    std::span<const HtByteMask> optionMasks{};  // applied to the option copy and the CRC block
    HtOptionSum optionSum = HtOptionSum::Bytes;
    HtCrcBlock crcBlock = HtCrcBlock::MaskedOptions;
    std::size_t blockBytes = 32;             // option bytes the CRC block takes
    bool programMask = false;                // program byte 0x1001 counted ANDed with 0xEA
    bool dataCrc = false;                    // a second CRC over 64 data bytes is added
    HtStoredPacking packing = HtStoredPacking::None;
};

namespace htrules {
extern const HtChecksumRule kHtChip;
extern const HtChecksumRule kVq1301;
extern const HtChecksumRule kVq1520;
extern const HtChecksumRule kVq18A05;
extern const HtChecksumRule kVq18A04;
extern const HtChecksumRule kVq1422;
extern const HtChecksumRule kVq1223;
extern const HtChecksumRule kVq18A02;
extern const HtChecksumRule kVq1618;
}  // namespace htrules

// Program byte that the VQ1520 rule masks; its image holds at least kHtMaskedProgramBytes bytes.
inline constexpr std::size_t kHtMaskedProgramByte = 0x1001;
inline constexpr std::size_t kHtMaskedProgramBytes = 0x2000;
// Option bytes the rules and packings read: 32 words.
inline constexpr std::size_t kHtOptionBytes = 64;
// Data bytes the second CRC reads.
inline constexpr std::size_t kHtDataCrcBytes = 64;

// 16-bit sums (carries above bit 15 dropped).
std::uint16_t HtProgramChecksum(const HtChecksumRule& rule, std::span<const std::uint8_t> program);
std::uint16_t HtOptionChecksum(const HtChecksumRule& rule, std::span<const std::uint8_t> option);
// CRC-16/XMODEM over the program and the rule's block (and the data for dataCrc).
std::uint16_t HtCheckCode(const HtChecksumRule& rule, std::span<const std::uint8_t> program,
                          std::span<const std::uint8_t> option, std::span<const std::uint8_t> data);

// Writes total and check code into the option bytes of the packing; nothing
// for HtStoredPacking::None or an option image below kHtOptionBytes.
void WriteHtStoredChecksums(HtStoredPacking packing, std::span<std::uint8_t> option, std::uint16_t total,
                            std::uint16_t crc);
// {total, check code} decoded from the option bytes; {0, 0} without a packing.
std::pair<std::uint16_t, std::uint16_t> ReadHtStoredChecksums(HtStoredPacking packing,
                                                              std::span<const std::uint8_t> option);
