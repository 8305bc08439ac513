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

int TokenTable::Append(mytoken token)
{
    const int index = int(m_tokens.size());
    if (!m_firstByName.contains(token.name))
        m_firstByName.insert(token.name, index);
    m_tokens.push_back(std::move(token));
    m_known.emplace_back();
    ++m_version;
    return index;
}

void TokenTable::Redefine(int index, int type, std::uint32_t number)
{
    mytoken& token = m_tokens[std::size_t(index)];
    token.type = type;
    token.number = number;
    ++m_version;
}

std::optional<std::uint32_t> TokenTable::EvaluateExpression(QStringView text, std::uint32_t currentAddress)
{
    int height = 0;
    const std::optional<Linear> value = Evaluate(text, 0, height);
    if (!value)
        return std::nullopt;
    return value->constant + value->perAddress * currentAddress;
}

// `height` becomes at least how deep text symbols nest in `text`, which lies `depth` deep.
std::optional<TokenTable::Linear> TokenTable::Evaluate(QStringView text, int depth, int& height)
{
    if (depth > kMaxDepth)
        return std::nullopt;
    const auto isSign = [](QChar c) { return c == u'+' || c == u'-'; };
    Linear result;
    qsizetype pos = 0;
    bool subtract = false;  // the operator before the current term
    while (true) {
        bool negate = false;
        for (; pos < text.size() && isSign(text[pos]); ++pos)
            negate ^= text[pos] == u'-';
        qsizetype end = pos;
        while (end < text.size() && !isSign(text[end]))
            ++end;
        const std::optional<Linear> term = TermValue(text.sliced(pos, end - pos), depth, height);
        if (!term)
            return std::nullopt;
        const std::uint32_t sign = negate != subtract ? 0u - 1u : 1u;
        result.constant += sign * term->constant;
        result.perAddress += sign * term->perAddress;
        if (end >= text.size())
            return result;
        subtract = text[end] == u'-';
        pos = end + 1;
    }
}

std::optional<TokenTable::Linear> TokenTable::TermValue(QStringView term, int depth, int& height)
{
    std::uint32_t number = 0;
    if (ParseNumberLiteral(term, number))
        return Linear{number, 0};
    if (term == u"$")
        return Linear{0, 1};
    int index = 0;
    if (term.isEmpty() || !FindToken(term.toString(), &index))
        return Linear{};
    const mytoken& symbol = m_tokens[std::size_t(index)];
    if (symbol.type == mytoken::Number)
        return Linear{symbol.number, 0};
    if (symbol.type == mytoken::Text)
        return TextSymbolValue(index, depth, height);
    return Linear{};
}

// The value of the text symbol at `index`, named in a text `depth` deep:
// worked out at the first use after the table changed, kept for the next.
std::optional<TokenTable::Linear> TokenTable::TextSymbolValue(int index, int depth, int& height)
{
    Known& known = m_known[std::size_t(index)];
    if (known.version != m_version) {
        int textHeight = 0;
        const std::optional<Linear> value = Evaluate(m_tokens[std::size_t(index)].value, depth + 1, textHeight);
        if (!value)
            return std::nullopt;
        known = {m_version, *value, textHeight};
    }
    // The same limit whether the value was kept or just worked out.
    if (depth + 1 + known.height > kMaxDepth)
        return std::nullopt;
    height = std::max(height, 1 + known.height);
    return known.value;
}
