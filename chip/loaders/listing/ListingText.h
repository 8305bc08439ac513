#pragma once

#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <span>

// The lines of a listing file: text after a UTF-8, UTF-16LE or UTF-16BE
// byte-order mark is decoded as such, any other file is read as 8-bit text
// (one character per byte). Lines end at CR, LF or CR LF; the line ends are
// removed, and an end at the very end of the file opens no further line.
QStringList ListingLines(const QByteArray& bytes);

// Stores a 16-bit code word at word `address` of the program image, low byte
// first; false, and nothing written, when the word lies outside the image.
bool StoreCodeWord(std::span<std::uint8_t> program, std::uint64_t address, std::uint32_t code);

// Value of the hexadecimal digits at the start of `text` (after leading
// blanks and an optional "0x"); false when there is no digit. Values wider
// than 32 bits keep their low 32 bits.
bool LeadingHexNumber(QStringView text, std::uint32_t& value);
