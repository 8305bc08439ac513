#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// Running word-address base of ReadWordHexRecord; 0 at start, after an end
// record and after every refusal.
extern std::uint32_t g_nWordHexBase;

// One Intel HEX line whose addresses count 16-bit words, for a chip of
// `words` program words: byte i of a data record at word address a is image
// byte 2a + i of the program image, past it of the first 32 option bytes;
// bytes beyond both are dropped. A record reaching past word words + 32 is
// refused. Returns a RecordCode; refusals show their message.
int ReadWordHexRecord(std::span<std::uint8_t> program, std::span<std::uint8_t> option, std::uint64_t words,
                      std::string_view line, int lineNumber = 0);
