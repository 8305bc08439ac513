/*
 * Builds and applies byte-at-a-time lookup tables for an MSB-first CRC-32 and CRC-16. Both tables
 * must be built before any update call, because they hold zeros until then.
 */
#include "Crc.h"

std::uint32_t g_Crc32Table[256];
std::uint16_t g_Crc16Table[256];

void BuildCrc32Table()
{
    for (std::uint32_t i = 0; i < 256; ++i) {
        // The index byte starts in the top bits and is shifted out one bit at a time, with the
        // polynomial XORed in whenever a 1 leaves the top.
        std::uint32_t v = i << 24;
        for (int bit = 0; bit < 8; ++bit)
            v = (v & 0x80000000u) ? (v << 1) ^ 0x04C11DB7u : v << 1;
        g_Crc32Table[i] = v;
    }
}

void BuildCrc16Table()
{
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t v = i << 8;
        for (int bit = 0; bit < 8; ++bit)
            v = ((v & 0x8000u) ? (v << 1) ^ 0x1021u : v << 1) & 0xFFFFu;
        g_Crc16Table[i] = static_cast<std::uint16_t>(v);
    }
}

std::uint32_t Crc32Update(std::uint32_t crc, std::uint8_t byte)
{
    return (crc << 8) ^ g_Crc32Table[(crc >> 24) ^ byte];
}

std::uint32_t Crc32Words(std::uint32_t crc, std::size_t wordCount, const std::uint8_t* bytes)
{
    for (std::size_t k = 0; k < wordCount; ++k) {
        const std::uint8_t* word = bytes + 4 * k;
        // Bytes go in from word[3] down to word[0], so a word stored as 44 33 22 11 is fed as 11,
        // 22, 33, 44.
        crc = Crc32Update(crc, word[3]);
        crc = Crc32Update(crc, word[2]);
        crc = Crc32Update(crc, word[1]);
        crc = Crc32Update(crc, word[0]);
    }
    return crc;
}

std::uint16_t Crc16Update(std::uint16_t crc, std::uint8_t byte)
{
    return static_cast<std::uint16_t>((crc << 8) ^ g_Crc16Table[((crc >> 8) ^ byte) & 0xFF]);
}
