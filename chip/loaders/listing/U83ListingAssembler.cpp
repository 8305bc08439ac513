#include "U83ListingAssembler.h"

#include "ListingText.h"
#include "U83InstructionTable.h"
#include "U83Symbols.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace {

constexpr qsizetype kColumnWidth = 20;

struct Word {
    qsizetype start;
    QStringView text;
};

// Visits the words of `text` split at any of `separators`, with where each starts.
template <class Visit>
void ForEachWord(QStringView text, QStringView separators, Visit visit)
{
    const auto isSeparator = [separators](QChar c) {
        return std::find(separators.begin(), separators.end(), c) != separators.end();
    };
    qsizetype i = 0;
    while (i < text.size()) {
        while (i < text.size() && isSeparator(text[i]))
            ++i;
        const qsizetype start = i;
        while (i < text.size() && !isSeparator(text[i]))
            ++i;
        if (i > start)
            visit(start, text.sliced(start, i - start));
    }
}

// Words of `text` split at any of `separators`.
std::vector<Word> SplitWords(QStringView text, QStringView separators)
{
    std::vector<Word> words;
    ForEachWord(text, separators, [&words](qsizetype start, QStringView word) { words.push_back({start, word}); });
    return words;
}

QStringView SourcePart(const QString& line)
{
    return QStringView(line).sliced(std::min(line.size(), kColumnWidth));
}

bool IsCodeLine(const QString& line)
{
    return line.startsWith(u'0');
}

// The code address that a code line's first word gives.
std::uint64_t LineAddress(QStringView firstWord)
{
    std::uint64_t address = 0;
    for (QChar c : firstWord) {
        const int digit = QStringView(u"0123456789ABCDEF").indexOf(c);
        if (digit < 0)
            break;
        address = std::min<std::uint64_t>((address << 4) | std::uint64_t(digit), 0xFFFFFFFFFull);
    }
    return address;
}

QString WithoutBlanks(QStringView text)
{
    QString result;
    for (QChar c : text) {
        if (c != u' ')
            result += c;
    }
    return result;
}

QString AsciiUpper(QString text)
{
    for (QChar& c : text) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return text;
}

bool IsNumber(QStringView word)
{
    std::uint32_t value = 0;
    return ParseNumberLiteral(word, value);
}

// Normalises the listing into work lines: the header up to the first line
// that begins with ';' and every such line dropped, comments removed, the
// first character literal replaced by its code, upper case.
class SourceNormaliser {
public:
    std::optional<QStringList> Normalise(const QStringList& listing)
    {
        qsizetype first = 0;
        while (first < listing.size() && !listing[first].startsWith(u';'))
            ++first;
        if (first == listing.size())
            return std::nullopt;
        QStringList work;
        for (qsizetype i = first + 1; i < listing.size(); ++i) {
            const QString& line = listing[i];
            if (line.startsWith(u';'))
                continue;
            const QString columns = line.left(kColumnWidth);
            QString source = line.mid(kColumnWidth);
            source.replace(u'\t', u' ');
            if (m_inBlockComment && !LeavesBlockComment(source)) {
                work.append(columns);
                continue;
            }
            QString text = columns + WithoutComments(source);
            if (text.trimmed().isEmpty())
                continue;
            work.append(AsciiUpper(WithCharacterCode(text)));
        }
        return work;
    }

private:
    // Inside a block comment: true, with the source after its end, when the line ends it.
    bool LeavesBlockComment(QString& source)
    {
        const qsizetype end = source.indexOf(u"*/");
        if (end < 0)
            return false;
        source.remove(0, end + 2);
        m_inBlockComment = false;
        return true;
    }

    // The source without its ';', "//" and "/* */" comments; a character
    // literal such as ';' is a value, never a comment. A block comment that
    // is not closed on the line goes on on the next.
    QString WithoutComments(const QString& source)
    {
        QString kept;
        qsizetype i = 0;
        while (i < source.size()) {
            const QChar c = source[i];
            const QChar next = i + 1 < source.size() ? source[i + 1] : QChar();
            if (c == u'\'' && i + 2 < source.size() && source[i + 2] == u'\'') {
                kept += source.mid(i, 3);
                i += 3;
            } else if (c == u';' || (c == u'/' && next == u'/')) {
                break;
            } else if (c == u'/' && next == u'*') {
                const qsizetype end = source.indexOf(u"*/", i + 2);
                if (end < 0) {
                    m_inBlockComment = true;
                    break;
                }
                kept += u' ';
                i = end + 2;
            } else {
                kept += c;
                ++i;
            }
        }
        return kept;
    }

    // The line's first quote after position 0 and the two characters after
    // it become the decimal code of the character it quotes.
    static QString WithCharacterCode(QString text)
    {
        const qsizetype quote = text.indexOf(u'\'', 1);
        if (quote > 0 && quote + 1 < text.size())
            text.replace(quote, std::min<qsizetype>(3, text.size() - quote), QString::number(text[quote + 1].unicode()));
        return text;
    }

    bool m_inBlockComment = false;
};

class Assembler {
public:
    Assembler(QStringList work, std::span<std::uint8_t> program)
        : m_work(std::move(work)), m_program(program), m_nextCodeLine(std::size_t(m_work.size()) + 1, m_work.size())
    {
        for (qsizetype i = m_work.size() - 1; i >= 0; --i)
            m_nextCodeLine[std::size_t(i)] = IsCodeLine(m_work[i]) ? i : m_nextCodeLine[std::size_t(i) + 1];
        for (const InstructionDef& row : g_InstructionTableU83) {
            m_tokens.Append({.name = QString::fromLatin1(row.Name()), .value = {}, .type = mytoken::Instruction,
                             .number = row.opcode});
        }
    }

    bool Run() { return DefineSymbols() && StoreCode(); }

private:
    // Labels, #DEFINE, EQU and REG symbols, macros and every other word of
    // the non-code lines. A macro body still open at the end fails.
    bool DefineSymbols()
    {
        StartStretch(0);
        for (qsizetype i = 0; i < m_work.size(); ++i) {
            const QString& line = m_work[i];
            const QStringView source = SourcePart(line);
            if (IsCodeLine(line)) {
                m_address = LineAddress(SplitWords(line, u" ").front().text);
                m_nextAddress = m_address + 1;
                if (source.contains(u':'))
                    DefineCodeLineLabel(source);
                StartStretch(i + 1);
                continue;
            }
            LeaveLine(line);
            if (const qsizetype colon = source.indexOf(u':'); colon >= 0) {
                DefineLabel(WithoutBlanks(source.first(colon)), AddressAfterLabel(i));
                if (!EndsMacroAfterLabel(source.sliced(colon + 1)))
                    return false;
            } else if (!DefineWords(source)) {
                return false;
            }
        }
        return !m_inMacroBody;
    }

    // The first word of the source that is not a number names the label at the line's address.
    void DefineCodeLineLabel(QStringView source)
    {
        for (const Word& word : SplitWords(source, u" :")) {
            if (!IsNumber(word.text)) {
                DefineLabel(word.text.toString(), std::uint32_t(m_address));
                return;
            }
        }
    }

    // No label has an empty name.
    void DefineLabel(const QString& name, std::uint32_t address)
    {
        if (name.isEmpty())
            return;
        if (int known = 0; m_tokens.FindToken(name, &known)) {
            Redefine(known, mytoken::Number, address);
        } else {
            m_tokens.Append({.name = name, .value = {}, .type = mytoken::Number, .number = address});
        }
    }

    // "ENDM" as the first word after a label ends the macro body; false
    // when no body is open.
    bool EndsMacroAfterLabel(QStringView rest)
    {
        const std::vector<Word> words = SplitWords(rest, u" ");
        return words.empty() || words.front().text != u"ENDM" || EndMacro();
    }

    // A label on a line of its own: the address of the next code line, less
    // the body lines of the macros called before it. With no code line
    // after it, the address after the last code line.
    std::uint32_t AddressAfterLabel(qsizetype labelLine) const
    {
        const qsizetype codeLine = m_nextCodeLine[std::size_t(labelLine + 1)];
        const std::uint64_t address =
            codeLine < m_work.size() ? LineAddress(SplitWords(m_work[codeLine], u" ").front().text) : m_nextAddress;
        return std::uint32_t(address) - m_ahead.bodyLines;
    }

    // Body lines a word calls: its macro's count, 0 for any other word.
    std::uint32_t BodyLinesOf(QStringView word) const
    {
        const mytoken* symbol = m_tokens.Find(word.toString());
        return symbol && symbol->type == mytoken::Macro ? symbol->number : 0;
    }

    // The words of the lines from `first` up to the next code line, each with
    // how often it stands there and the body lines it calls. Each line leaves
    // them as pass 2 reaches it, and a macro that changes updates its word,
    // so no line is read twice and no symbol is looked up per line.
    void StartStretch(qsizetype first)
    {
        m_ahead.words.clear();
        m_ahead.bodyLines = 0;
        for (qsizetype i = first; i < m_nextCodeLine[std::size_t(first)]; ++i) {
            ForEachCallWord(m_work[i], [this](QStringView word) {
                auto found = m_ahead.words.find(word);
                if (found == m_ahead.words.end())
                    found = m_ahead.words.insert(word, {0, BodyLinesOf(word)});
                ++found->count;
                m_ahead.bodyLines += found->bodyLines;
            });
        }
    }

    void LeaveLine(const QString& line)
    {
        ForEachCallWord(line, [this](QStringView word) {
            const auto found = m_ahead.words.find(word);
            if (found == m_ahead.words.end())
                return;
            m_ahead.bodyLines -= found->bodyLines;
            if (--found->count == 0)
                m_ahead.words.erase(found);
        });
    }

    // The words of a line that may call a macro: every word but numbers.
    template <class Visit>
    static void ForEachCallWord(QStringView line, Visit visit)
    {
        ForEachWord(line, u" ", [&visit](qsizetype, QStringView word) {
            if (!IsNumber(word))
                visit(word);
        });
    }

    // Changes a known symbol; a macro may come or go.
    void Redefine(int index, int type, std::uint32_t number)
    {
        const mytoken& symbol = m_tokens[index];
        const std::uint32_t before = symbol.type == mytoken::Macro ? symbol.number : 0;
        m_tokens.Redefine(index, type, number);
        const std::uint32_t after = type == mytoken::Macro ? number : 0;
        const auto found = m_ahead.words.find(QStringView(symbol.name));
        if (after == before || found == m_ahead.words.end())
            return;
        m_ahead.bodyLines += found->count * (after - before);
        found->bodyLines = after;
    }

    bool EndMacro()
    {
        if (!m_inMacroBody)
            return false;
        m_inMacroBody = false;
        Redefine(m_macro, mytoken::Macro, m_macroLines);
        return true;
    }

    // The words of a non-code line without label; false for a broken macro.
    bool DefineWords(QStringView source)
    {
        const std::vector<Word> words = SplitWords(source, u" ");
        for (std::size_t k = 0; k < words.size(); ++k) {
            const QStringView word = words[k].text;
            const QString previous = words[k == 0 ? 0 : k - 1].text.toString();
            if (word.startsWith(u'#')) {
                if (word == u"#DEFINE" && k + 1 < words.size())
                    Define(words[k + 1], source);
                return true;
            }
            if (word == u"MACRO") {
                if (!m_tokens.FindToken(previous, &m_macro))
                    return false;
                Redefine(m_macro, mytoken::Macro, m_tokens[m_macro].number);
                m_inMacroBody = true;
                m_macroLines = 0;
            } else if (word == u"ENDM") {
                if (!EndMacro())
                    return false;
            } else if (m_inMacroBody) {
                ++m_macroLines;
                return true;
            } else if (word == u"REG" || word == u"EQU") {
                std::uint32_t value = 0;
                int symbol = 0;
                if (k + 1 < words.size() && ParseNumberLiteral(words[k + 1].text, value)
                    && m_tokens.FindToken(previous, &symbol)) {
                    Redefine(symbol, mytoken::Number, value);
                    ++k;
                }
            } else if (!m_tokens.FindToken(word.toString())) {
                m_tokens.Append({.name = word.toString(), .value = {}, .type = mytoken::Text, .number = 0});
            }
        }
        return true;
    }

    // #DEFINE name value: the first definition of a name wins.
    void Define(const Word& name, QStringView source)
    {
        const QString key = name.text.toString();
        if (m_tokens.FindToken(key))
            return;
        const QString value = WithoutBlanks(source.sliced(name.start + name.text.size()));
        std::uint32_t number = 0;
        if (ParseNumberLiteral(value, number))
            m_tokens.Append({.name = key, .value = {}, .type = mytoken::Number, .number = number});
        else
            m_tokens.Append({.name = key, .value = value, .type = mytoken::Text, .number = 0});
    }

    bool StoreCode()
    {
        for (const QString& line : m_work) {
            if (!IsCodeLine(line))
                continue;
            m_address = LineAddress(SplitWords(line, u" ,:").front().text);
            const std::optional<std::uint32_t> code = CodeOf(SourcePart(line));
            if (!code || !StoreCodeWord(m_program, m_address, *code))
                return false;
        }
        return true;
    }

    // The code word of a code line's source; empty when it cannot be assembled.
    std::optional<std::uint32_t> CodeOf(QStringView source)
    {
        for (const Word& word : SplitWords(source, u" ,:")) {
            if (IsNumber(word.text))
                continue;
            int index = 0;
            if (!m_tokens.FindToken(word.text.toString(), &index))
                return std::nullopt;
            if (m_tokens[index].type != mytoken::Instruction)
                continue;
            const InstructionDef& row = g_InstructionTableU83[std::size_t(index)];
            return Encode(row, WithoutBlanks(source.sliced(word.start + word.text.size())));
        }
        return std::nullopt;
    }

    std::optional<std::uint32_t> Encode(const InstructionDef& row, const QString& operand)
    {
        const auto value = [this](QStringView text) {
            return m_tokens.EvaluateExpression(text, std::uint32_t(m_address));
        };
        if (row.format == 1) {
            const std::optional<std::uint32_t> first = value(operand);
            return first ? std::optional(row.Encode(*first)) : std::nullopt;
        }
        if (row.format == 2) {
            const std::optional<QString> pair = OperandPair(operand);
            if (!pair)
                return std::nullopt;
            const qsizetype comma = pair->indexOf(u',');
            const std::optional<std::uint32_t> first = value(QStringView(*pair).first(comma));
            const std::optional<std::uint32_t> second = value(QStringView(*pair).sliced(comma + 1));
            if (!first || !second)
                return std::nullopt;
            return row.Encode(*first, *second);
        }
        return row.opcode;
    }

    // The operand pair "first,second": the operand itself, or the text a
    // chain of text symbols leads to.
    std::optional<QString> OperandPair(const QString& operand) const
    {
        if (operand.contains(u','))
            return operand;
        const mytoken* symbol = m_tokens.Find(operand);
        for (int depth = 0; symbol && depth <= TokenTable::kMaxDepth; ++depth) {
            if (symbol->value.indexOf(u',') > 0)
                return symbol->value;
            symbol = m_tokens.Find(symbol->value);
        }
        return std::nullopt;
    }

    const QStringList m_work;
    const std::span<std::uint8_t> m_program;
    std::vector<qsizetype> m_nextCodeLine;  // for each work line, the first code line from it on
    TokenTable m_tokens;
    struct CallWord {
        std::uint32_t count;      // on the lines ahead
        std::uint32_t bodyLines;  // of the macro it names, 0 for none
    };
    struct {
        QHash<QStringView, CallWord> words;  // of the lines after the current one up to the next code line
        std::uint32_t bodyLines = 0;          // that those words call
    } m_ahead;
    std::uint64_t m_address = 0;      // of the last code line
    std::uint64_t m_nextAddress = 0;  // after the last code line
    bool m_inMacroBody = false;
    std::uint32_t m_macroLines = 0;
    int m_macro = 0;  // the symbol of the last macro
};

}  // namespace

bool AssembleListingFile(const QByteArray& listing, std::span<std::uint8_t> program)
{
    std::optional<QStringList> work = SourceNormaliser().Normalise(ListingLines(listing));
    return work && Assembler(std::move(*work), program).Run();
}
