/*
 * Inline helpers that put and get 16- and 32-bit integers in little- or big-endian order at a byte
 * offset of a span. They also narrow text to one byte per unit, write padded fixed-width text and
 * sum bytes. Offsets are unchecked: every byte touched must lie inside the span.
 */
#pragma once

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <span>

// Multi-byte fields and 8-bit texts written into and read from byte buffers.
namespace bytefields {

// Low byte first: 0x1234 at offset 0 gives 34 12. Bits above 16 are dropped.
inline void putLe16(std::span<std::uint8_t> out, int at, std::uint32_t value)
{
    out[at] = std::uint8_t(value);
    out[at + 1] = std::uint8_t(value >> 8);
}

inline void putLe32(std::span<std::uint8_t> out, int at, std::uint32_t value)
{
    putLe16(out, at, value);
    putLe16(out, at + 2, value >> 16);
}

inline void putBe16(std::span<std::uint8_t> out, int at, std::uint32_t value)
{
    out[at] = std::uint8_t(value >> 8);
    out[at + 1] = std::uint8_t(value);
}

inline std::uint16_t le16(std::span<const std::uint8_t> in, int at)
{
    return std::uint16_t(in[at] | (in[at + 1] << 8));
}

inline std::uint32_t le32(std::span<const std::uint8_t> in, int at)
{
    return le16(in, at) | (std::uint32_t(le16(in, at + 2)) << 16);
}

inline std::uint16_t be16(std::span<const std::uint8_t> in, int at)
{
    return std::uint16_t((in[at] << 8) | in[at + 1]);
}

// Each UTF-16 unit narrowed to its low byte.
inline QByteArray narrow(const QString& text)
{
    // U+00E9 becomes 0xE9, and U+20AC becomes 0xAC.
    QByteArray bytes(text.size(), '\0');
    for (qsizetype i = 0; i < text.size(); ++i)
        bytes[i] = char(text.at(i).unicode() & 0xFF);
    return bytes;
}

// `text` cut to `width` bytes, `fill` beyond its length.
inline void putText(std::span<std::uint8_t> out, int at, const QByteArray& text, int width, std::uint8_t fill = 0)
{
    const int length = std::min(int(text.size()), width);
    // The whole width is filled before the text is copied over its start, so "ABC" in width 5
    // gives A B C fill fill.
    std::fill_n(out.begin() + at, width, fill);
    std::copy_n(text.constData(), length, out.begin() + at);
}

inline std::uint32_t byteSum(std::span<const std::uint8_t> bytes)
{
    std::uint32_t sum = 0;
    for (const std::uint8_t byte : bytes)
        sum += byte;
    return sum;
}

}  // namespace bytefields
