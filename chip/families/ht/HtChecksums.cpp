/*
 * Computes the HT checksums from each class's HtChecksumRule: a 16-bit byte sum of the program, a
 * 16-bit sum over the masked low half of the option image, and a CRC-16 check code. The check code
 * is chained over the program, a 64-byte option block and, for one row, 64 data bytes. The htrules
 * rows set only the fields where a class departs from the defaults. Write and Read pack the total
 * and check code into spare option bytes with the same layout per packing, so a written pair
 * decodes back unchanged.
 */
#include "HtChecksums.h"

#include "chip/core/Crc.h"

#include <algorithm>
#include <array>
#include <vector>

namespace htrules {
namespace {
// A keep of 0 drops the byte from the count; 0xEF drops only bit 4.
constexpr HtByteMask kVq1301Masks[] = {{16, 0}, {18, 0}};
constexpr HtByteMask kVq1520Masks[] = {{26, 0xEF}, {16, 0}, {18, 0}, {28, 0}, {30, 0}};
constexpr HtByteMask kVq18A05Masks[] = {{26, 0xEF}, {28, 0xE0}, {16, 0}, {18, 0}, {30, 0}};
constexpr HtByteMask kVq1223Masks[] = {{2, 0xF9}, {6, 0}, {8, 0}, {10, 0}};
}  // namespace

// With crcBlock None, the check code covers the program bytes only.
const HtChecksumRule kHtChip{.crcBlock = HtCrcBlock::None};
const HtChecksumRule kVq1301{.optionMasks = kVq1301Masks};
const HtChecksumRule kVq1520{.optionMasks = kVq1520Masks,
                             .optionSum = HtOptionSum::EvenBytes,
                             .programMask = true,
                             .packing = HtStoredPacking::LowBytes32};
const HtChecksumRule kVq18A05{.optionMasks = kVq18A05Masks,
                              .optionSum = HtOptionSum::EvenBytes,
                              .packing = HtStoredPacking::LowBytes52};
// blockBytes 16: the CRC block takes option bytes 0..15, and packing None stores nothing.
const HtChecksumRule kVq18A04{.optionSum = HtOptionSum::EvenBytesTo14, .blockBytes = 16};
const HtChecksumRule kVq1422{.packing = HtStoredPacking::SixBitGroups};
const HtChecksumRule kVq1223{.optionMasks = kVq1223Masks, .packing = HtStoredPacking::SixBitGroups};
const HtChecksumRule kVq18A02{.packing = HtStoredPacking::Vq18A02};
// kVq1618 is the only row with the last-byte sum, the even-byte CRC block and the data CRC.
const HtChecksumRule kVq1618{.optionSum = HtOptionSum::BytesPlusLast,
                             .crcBlock = HtCrcBlock::EvenOptionsAndLast,
                             .dataCrc = true,
                             .packing = HtStoredPacking::SixBitGroups12};
}  // namespace htrules

namespace {

void ApplyMasks(std::span<std::uint8_t> bytes, std::span<const HtByteMask> masks)
{
    for (const HtByteMask& mask : masks) {
        // Masks beyond the span are skipped, so a short copy is never written out of range.
        if (mask.byte < bytes.size())
            bytes[mask.byte] &= mask.keep;
    }
}

std::uint16_t Crc16(std::uint16_t crc, std::span<const std::uint8_t> bytes)
{
    for (std::uint8_t byte : bytes)
        crc = Crc16Update(crc, byte);
    return crc;
}

// Reads past the end give 0, so a short option image still yields a full block.
std::uint8_t ByteOr0(std::span<const std::uint8_t> bytes, std::size_t index)
{
    return index < bytes.size() ? bytes[index] : 0;
}

std::array<std::uint8_t, 64> CrcBlock(const HtChecksumRule& rule, std::span<const std::uint8_t> option)
{
    // Unfilled bytes stay zero, so the block is always 64 bytes whatever the option size.
    std::array<std::uint8_t, 64> block{};
    if (rule.crcBlock == HtCrcBlock::EvenOptionsAndLast) {
        // The even bytes 0..30, the low bytes of words 0..15, stay at their own positions and the
        // odd positions stay zero; option byte 63 goes to position 63.
        for (std::size_t i = 0; i < 32; i += 2)
            block[i] = ByteOr0(option, i);
        block[63] = ByteOr0(option, 63);
        return block;
    }
    // e.g. kVq18A04 with a 64-byte image copies 16 bytes; the masks then run over the whole block.
    std::copy_n(option.begin(), std::min({option.size(), rule.blockBytes, block.size()}), block.begin());
    ApplyMasks(block, rule.optionMasks);
    return block;
}

}  // namespace

std::uint16_t HtProgramChecksum(const HtChecksumRule& rule, std::span<const std::uint8_t> program)
{
    std::uint32_t sum = 0;
    for (std::uint8_t byte : program)
        sum += byte;
    // Subtracting byte & 0x15 leaves byte & 0xEA counted, e.g. 0xFF adds 0xEA. The step is skipped
    // when the image ends before 0x1001.
    if (rule.programMask && kHtMaskedProgramByte < program.size())
        sum -= program[kHtMaskedProgramByte] & ~0xEAu;
    return std::uint16_t(sum);
}

std::uint16_t HtOptionChecksum(const HtChecksumRule& rule, std::span<const std::uint8_t> option)
{
    if (option.empty())
        return 0;
    // Bytes 0, 2, ..., 14: eight bytes, unmasked.
    if (rule.optionSum == HtOptionSum::EvenBytesTo14) {
        std::uint32_t sum = 0;
        for (std::size_t i = 0; i <= 14 && i < option.size(); i += 2)
            sum += option[i];
        return std::uint16_t(sum);
    }
    // The other sums take the first half, e.g. bytes 0..31 of 64. The masks apply to a copy, so
    // the image is untouched.
    std::vector<std::uint8_t> copy(option.begin(), option.begin() + option.size() / 2);
    ApplyMasks(copy, rule.optionMasks);
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < copy.size(); ++i) {
        // EvenBytes counts only the even indices of that half; Bytes and BytesPlusLast count all
        // of them.
        if (rule.optionSum != HtOptionSum::EvenBytes || i % 2 == 0)
            sum += copy[i];
    }
    // The last byte of the full image is added unmasked, e.g. byte 63 of 64.
    if (rule.optionSum == HtOptionSum::BytesPlusLast)
        sum += option.back();
    return std::uint16_t(sum);
}

std::uint16_t HtCheckCode(const HtChecksumRule& rule, std::span<const std::uint8_t> program,
                          std::span<const std::uint8_t> option, std::span<const std::uint8_t> data)
{
    std::uint16_t crc = 0;
    // The program byte is masked in a copy with the same 0xEA as the program checksum, leaving the
    // image untouched.
    if (rule.programMask && kHtMaskedProgramByte < program.size()) {
        std::vector<std::uint8_t> copy(program.begin(), program.end());
        copy[kHtMaskedProgramByte] &= 0xEA;
        crc = Crc16(crc, copy);
    } else {
        crc = Crc16(crc, program);
    }
    if (rule.crcBlock == HtCrcBlock::None)
        return crc;
    // Each later CRC starts from the previous value rather than from 0.
    const std::uint16_t crcA = Crc16(crc, CrcBlock(rule, option));
    if (!rule.dataCrc)
        return crcA;
    std::array<std::uint8_t, kHtDataCrcBytes> first{};
    std::copy_n(data.begin(), std::min(data.size(), first.size()), first.begin());
    const std::uint16_t crcB = Crc16(crcA, first);
    // The two CRCs are added mod 2^16, e.g. 0x9000 + 0x8000 gives 0x1000.
    return std::uint16_t(crcA + crcB);
}

void WriteHtStoredChecksums(HtStoredPacking packing, std::span<std::uint8_t> opt, std::uint16_t t, std::uint16_t c)
{
    // An image shorter than 64 bytes is left untouched.
    if (opt.size() < kHtOptionBytes)
        return;
    switch (packing) {
    case HtStoredPacking::None:
        return;
    case HtStoredPacking::LowBytes32:
    case HtStoredPacking::LowBytes52: {
        // The low bytes of words 16..19 start at byte 32, those of words 26..29 at byte 52; e.g. a
        // total of 0x1234 puts 0x34 at byte 32 and 0x12 at byte 34.
        const std::size_t at = packing == HtStoredPacking::LowBytes32 ? 32 : 52;
        opt[at] = std::uint8_t(t);
        opt[at + 2] = std::uint8_t(t >> 8);
        opt[at + 4] = std::uint8_t(c);
        opt[at + 6] = std::uint8_t(c >> 8);
        return;
    }
    case HtStoredPacking::SixBitGroups:
    case HtStoredPacking::SixBitGroups12:
        // Six-bit groups go into odd bytes 41..51. Byte 41 holds the mark plus total bits 14..15,
        // byte 43 bits 8..13 and byte 45 bits 2..7. Byte 47 holds total bits 0..1 above check-code
        // bits 12..15, and bytes 49 and 51 hold the remaining check-code bits. For example, a
        // total of 0xFFFF with mark 8 puts 11 in byte 41.
        opt[41] = std::uint8_t((packing == HtStoredPacking::SixBitGroups ? 8 : 12) + (t >> 14));
        opt[43] = (t >> 8) & 0x3F;
        opt[45] = (t >> 2) & 0x3F;
        opt[47] = std::uint8_t((t & 3) * 16 + (c >> 12));
        opt[49] = (c >> 6) & 0x3F;
        opt[51] = c & 0x3F;
        return;
    case HtStoredPacking::Vq18A02:
        opt[44] = std::uint8_t(t);
        opt[45] = (t >> 8) & 0x0F;
        opt[46] = std::uint8_t(c);
        opt[47] = (c >> 8) & 0x0F;
        // Byte 50 holds the top nibbles: the check code's in the high half, the total's in the low
        // half.
        opt[50] = std::uint8_t((c >> 12) * 16 + (t >> 12));
        return;
    }
}

std::pair<std::uint16_t, std::uint16_t> ReadHtStoredChecksums(HtStoredPacking packing,
                                                              std::span<const std::uint8_t> opt)
{
    if (opt.size() < kHtOptionBytes)
        return {0, 0};
    switch (packing) {
    case HtStoredPacking::None:
        return {0, 0};
    case HtStoredPacking::LowBytes32:
    case HtStoredPacking::LowBytes52: {
        const std::size_t at = packing == HtStoredPacking::LowBytes32 ? 32 : 52;
        return {std::uint16_t(opt[at + 2] * 256 + opt[at]), std::uint16_t(opt[at + 6] * 256 + opt[at + 4])};
    }
    case HtStoredPacking::SixBitGroups:
    case HtStoredPacking::SixBitGroups12:
        // The mark, and any bits pushed past bit 15, fall off in the 16-bit cast; e.g. mark 8
        // times 16384 is bit 17. The total's two low bits come from bits 4..5 of byte 47, and the
        // check code's top nibble from its low four bits.
        return {std::uint16_t(opt[41] * 16384u + (opt[43] & 0x3Fu) * 256 + (opt[45] & 0x3Fu) * 4 + ((opt[47] >> 4) & 3u)),
                std::uint16_t(opt[47] * 4096u + (opt[49] & 0x3Fu) * 64 + (opt[51] & 0x3Fu))};
    case HtStoredPacking::Vq18A02:
        // Byte 50's other nibble lands above bit 15 and is dropped by the cast.
        return {std::uint16_t((opt[45] + opt[50] * 16u) * 256 + opt[44]),
                std::uint16_t((opt[47] + (opt[50] & 0xF0u)) * 256 + opt[46])};
    }
    // Reached only for a value outside the enum.
    return {0, 0};
}
