#pragma once

#include <QHash>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// A symbol of the U83 listing assembler.
struct mytoken {
    enum Type { Instruction = 0, Number = 1, Macro = 2, Text = 3 };

    QString name;               // upper case
    QString value;              // the text of a text symbol
    int type = Text;
    std::uint32_t number = 0;   // instruction: opcode; number: value; macro: body lines
};

// True when the whole text is a number literal: decimal digits, 0X or H
// hexadecimal (upper-case digits), 0B or B binary, D decimal; the first
// form that matches decides. value is 0 when false.
bool ParseNumberLiteral(QStringView text, std::uint32_t& value);

// The assembler's symbols in the order they were defined. A lookup finds the
// first symbol of a name. A text symbol's value is worked out once and kept
// until the table changes.
class TokenTable {
public:
    // Text symbols nest at most this deep in an expression or an operand pair.
    static constexpr int kMaxDepth = 64;

    bool FindToken(const QString& name, int* index = nullptr) const;
    const mytoken* Find(const QString& name) const;
    int Append(mytoken token);
    void Redefine(int index, int type, std::uint32_t number);
    const mytoken& operator[](int index) const { return m_tokens[std::size_t(index)]; }

    // Value of an operand expression: terms joined by '+' and '-', taken
    // left to right, each with an optional sign, in unsigned 32-bit
    // arithmetic. A term is a number, "$" (the current address), a numeric
    // symbol, or a text symbol whose text is evaluated in turn; anything else,
    // an empty term included, counts as 0. Empty when text symbols nest
    // deeper than kMaxDepth, as they do when one refers back to itself.
    std::optional<std::uint32_t> EvaluateExpression(QStringView text, std::uint32_t currentAddress);

private:
    // constant + perAddress * current address: sums and differences of
    // numbers and "$" keep this form, so a symbol's value holds for every address.
    struct Linear {
        std::uint32_t constant = 0;
        std::uint32_t perAddress = 0;
    };
    // A text symbol's value and how deep text symbols nest in its text.
    struct Known {
        std::uint64_t version = 0;  // of the table it was worked out in; 0 for none
        Linear value;
        int height = 0;
    };

    std::optional<Linear> Evaluate(QStringView text, int depth, int& height);
    std::optional<Linear> TermValue(QStringView term, int depth, int& height);
    std::optional<Linear> TextSymbolValue(int index, int depth, int& height);

    std::vector<mytoken> m_tokens;
    std::vector<Known> m_known;  // one per token
    QHash<QString, int> m_firstByName;
    std::uint64_t m_version = 1;
};
