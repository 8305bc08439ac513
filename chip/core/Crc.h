#pragma once

#include <cstddef>
#include <cstdint>

// Lookup tables of the MSB-first CRC-32 (polynomial 0x04C11DB7) and CRC-16
// (polynomial 0x1021). Empty until built; built once at start-up.
extern std::uint32_t g_Crc32Table[256];
extern std::uint16_t g_Crc16Table[256];

void BuildCrc32Table();
void BuildCrc16Table();

// One byte of the table-driven CRC-32.
std::uint32_t Crc32Update(std::uint32_t crc, std::uint8_t byte);

// Continues crc over wordCount little-endian 32-bit words, each fed most
// significant byte first. No final inversion.
std::uint32_t Crc32Words(std::uint32_t crc, std::size_t wordCount, const std::uint8_t* bytes);

// One byte of the table-driven CRC-16.
std::uint16_t Crc16Update(std::uint16_t crc, std::uint8_t byte);
