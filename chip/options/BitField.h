#pragma once

#include <bit>
#include <concepts>
#include <cstdint>

// The field rule shared by every option codec: a field is the bits of a mask,
// its value those bits shifted down to the mask's lowest set bit. A mask
// without bits has no field: it reads 0 and writes nothing.

// Mask of `count` bits from bit `low` up (count below 32).
constexpr std::uint32_t BitsMask(int low, int count)
{
    return ((std::uint32_t{1} << count) - 1u) << low;
}

constexpr std::uint32_t FieldOf(std::uint32_t word, std::uint32_t mask)
{
    return mask == 0 ? 0u : (word & mask) >> std::countr_zero(mask);
}

// `word` with its field replaced by `value`, cut to the field.
template <std::unsigned_integral Word>
constexpr Word WithField(Word word, std::uint32_t mask, std::uint32_t value)
{
    if (mask == 0)
        return word;
    return Word((word & ~mask) | ((value << std::countr_zero(mask)) & mask));
}

// `word` with every bit of `mask` set or cleared.
template <std::unsigned_integral Word>
constexpr Word WithFlag(Word word, std::uint32_t mask, bool set)
{
    return Word(set ? word | mask : word & ~mask);
}
