#pragma once

#include <QByteArray>

#include <cstdint>
#include <span>

// Assembles the source statements of a U83 assembler listing again and
// stores each code word, little-endian, at the word address its line gives.
// The listing is read as lines (see ListingLines); each line's first 20
// characters are its columns, the rest its source. True on success; false
// for a listing that cannot be assembled, in which case the program image
// may hold the words stored before the fault (the caller drops them).
bool AssembleListingFile(const QByteArray& listing, std::span<std::uint8_t> program);
