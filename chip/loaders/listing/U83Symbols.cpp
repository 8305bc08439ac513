#include "U83Symbols.h"

#include <algorithm>

namespace {

constexpr QStringView kDecimal = u"0123456789";
constexpr QStringView kHex = u"0123456789ABCDEF";
constexpr QStringView kBinary = u"01";

// Digits of `digits` in `base`; false when a character is not one of them.
// Wider values keep their low 32 bits.
bool ParseDigits(QStringView digits, QStringView allowed, std::uint32_t base, std::uint32_t& value)
{
    value = 0;
    for (QChar c : digits) {
        const qsizetype digit = allowed.indexOf(c);
        if (digit < 0) {
            value = 0;
            return false;
        }
        value = value * base + std::uint32_t(digit);
    }
    return true;
}

}  // namespace

bool ParseNumberLiteral(QStringView text, std::uint32_t& value)
{
    value = 0;
    if (text.isEmpty())
        return false;
    if (ParseDigits(text, kDecimal, 10, value))
        return true;
    if (text.startsWith(u"0X"))
        return ParseDigits(text.sliced(2), kHex, 16, value);
    // A suffix needs at least one digit before it: "H", "D" and "B" alone are words.
    const QStringView body = text.chopped(1);
    if (body.isEmpty())
        return false;
    if (text.endsWith(u'H'))
        return ParseDigits(body, kHex, 16, value);
    if (text.startsWith(u"0B"))
        return ParseDigits(text.sliced(2), kBinary, 2, value);
    if (text.endsWith(u'D'))
        return ParseDigits(body, kDecimal, 10, value);
    if (text.endsWith(u'B'))
        return ParseDigits(body, kBinary, 2, value);
    return false;
}

bool TokenTable::FindToken(const QString& name, int* index) const
{
    const auto found = m_firstByName.constFind(name);
    if (found == m_firstByName.constEnd())
        return false;
    if (index)
        *index = found.value();
    return true;
}

const mytoken* TokenTable::Find(const QString& name) const
{
    int index = 0;
    return FindToken(name, &index) ? &m_tokens[std::size_t(index)] : nullptr;
}

mytoken* TokenTable::Find(const QString& name)
{
    int index = 0;
    return FindToken(name, &index) ? &m_tokens[std::size_t(index)] : nullptr;
}

int TokenTable::Append(mytoken token)
{
    const int index = int(m_tokens.size());
    if (!m_firstByName.contains(token.name))
        m_firstByName.insert(token.name, index);
    m_tokens.push_back(std::move(token));
    return index;
}

std::optional<std::uint32_t> TokenTable::EvaluateExpression(QStringView text, std::uint32_t currentAddress)
{
    Evaluation evaluation{currentAddress};
    const std::optional<std::uint32_t> value = Evaluate(text, evaluation, 0);
    m_termsLeft -= evaluation.terms;
    return value;
}

std::optional<std::uint32_t> TokenTable::Evaluate(QStringView text, Evaluation& evaluation, int depth) const
{
    if (depth > kMaxDepth)
        return std::nullopt;
    const auto isSign = [](QChar c) { return c == u'+' || c == u'-'; };
    std::uint32_t result = 0;
    qsizetype pos = 0;
    bool subtract = false;  // the operator before the current term
    while (true) {
        bool negate = false;
        for (; pos < text.size() && isSign(text[pos]); ++pos)
            negate ^= text[pos] == u'-';
        qsizetype end = pos;
        while (end < text.size() && !isSign(text[end]))
            ++end;
        if (++evaluation.terms > std::min<std::int64_t>(kMaxTerms, m_termsLeft))
            return std::nullopt;
        const std::optional<std::uint32_t> term = TermValue(text.sliced(pos, end - pos), evaluation, depth);
        if (!term)
            return std::nullopt;
        const std::uint32_t value = negate ? 0u - *term : *term;
        result = subtract ? result - value : result + value;
        if (end >= text.size())
            return result;
        subtract = text[end] == u'-';
        pos = end + 1;
    }
}

std::optional<std::uint32_t> TokenTable::TermValue(QStringView term, Evaluation& evaluation, int depth) const
{
    std::uint32_t number = 0;
    if (ParseNumberLiteral(term, number))
        return number;
    if (term == u"$")
        return evaluation.currentAddress;
    if (term.isEmpty())
        return 0;
    const mytoken* symbol = Find(term.toString());
    if (!symbol)
        return 0;
    if (symbol->type == mytoken::Number)
        return symbol->number;
    if (symbol->type == mytoken::Text)
        return Evaluate(symbol->value, evaluation, depth + 1);
    return 0;
}
