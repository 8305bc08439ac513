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
// first symbol of a name.
class TokenTable {
public:
    // Text symbols nest at most this deep in an expression or an operand pair,
    // one expression takes at most kMaxTerms terms, its symbols' included,
    // and all expressions of one table together at most kMaxTableTerms.
    static constexpr int kMaxDepth = 64;
    static constexpr int kMaxTerms = 4096;
    static constexpr std::int64_t kMaxTableTerms = std::int64_t(1) << 20;

    bool FindToken(const QString& name, int* index = nullptr) const;
    const mytoken* Find(const QString& name) const;
    mytoken* Find(const QString& name);
    int Append(mytoken token);
    const mytoken& operator[](int index) const { return m_tokens[std::size_t(index)]; }

    // Value of an operand expression: terms joined by '+' and '-', taken
    // left to right, each with an optional sign, in unsigned 32-bit
    // arithmetic. A term is a number, "$" (the current address), a numeric
    // symbol, or a text symbol whose text is evaluated in turn; anything else,
    // an empty term included, counts as 0. Empty when text symbols nest
    // deeper than kMaxDepth or the terms exceed kMaxTerms or kMaxTableTerms.
    std::optional<std::uint32_t> EvaluateExpression(QStringView text, std::uint32_t currentAddress);

private:
    struct Evaluation {
        std::uint32_t currentAddress;
        int terms = 0;
    };
    std::optional<std::uint32_t> Evaluate(QStringView text, Evaluation& evaluation, int depth) const;
    std::optional<std::uint32_t> TermValue(QStringView term, Evaluation& evaluation, int depth) const;

    std::vector<mytoken> m_tokens;
    QHash<QString, int> m_firstByName;
    std::int64_t m_termsLeft = kMaxTableTerms;
};
