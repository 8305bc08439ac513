#pragma once

#include <cstdint>
#include <string_view>

// One row of a listing reader's instruction table: the mnemonic and how its
// operand values are placed into the code word.
struct InstructionDef {
    std::string_view mnemonic;  // upper case, padded with blanks as the table lists it
    std::uint32_t opcode;       // the fixed bits of the code word
    std::uint32_t format;       // 0 no operand, 1 one operand field, 2 two operand fields
    std::uint32_t shift1;
    std::uint32_t shift2;
    std::uint32_t mask1;        // mask of the first field after shifting
    std::uint32_t mask2;        // mask of the second field after shifting

    // The mnemonic without its padding.
    constexpr std::string_view Name() const
    {
        const std::size_t end = mnemonic.find_last_not_of(' ');
        return end == std::string_view::npos ? std::string_view() : mnemonic.substr(0, end + 1);
    }

    // The code word for the operand values; a field takes only as many
    // values as the format has, each cut to its mask.
    constexpr std::uint32_t Encode(std::uint32_t first, std::uint32_t second = 0) const
    {
        std::uint32_t code = opcode;
        if (format == 1 || format == 2)
            code |= (first << shift1) & mask1;
        if (format == 2)
            code |= (second << shift2) & mask2;
        return code;
    }
};

// A row in the tables' argument order: mnemonic, opcode, format, shift 1, mask 1, shift 2, mask 2.
constexpr InstructionDef Instruction(std::string_view mnemonic, std::uint32_t opcode, std::uint32_t format,
                                     std::uint32_t shift1, std::uint32_t mask1, std::uint32_t shift2,
                                     std::uint32_t mask2)
{
    return {mnemonic, opcode, format, shift1, shift2, mask1, mask2};
}
