/*
 * Reads a VQ1228 listing one line at a time, keeping state between lines. A header line starting
 * with LOC sets the column positions and opens a section, as does a file-start marker; a file-end
 * marker closes it. Inside a section, a line with a hex LOC and blank text between LOC and LINE
 * goes to ParseCodeLine. ParseCodeLine finds the mnemonic in SOURCE and encodes the VALUE operands
 * into the program image. A code line before any valid header is rejected, and LoadListingFile
 * stops at the first rejected line.
 */
#include "Vq1228ListingReader.h"

#include "ListingText.h"
#include "Vq1228InstructionTable.h"

#include <optional>

namespace {

// Lines shorter than this are skipped without error, whatever they hold.
constexpr qsizetype kShortestLine = 16;
// The LOC field is the first four characters, read as a hexadecimal word address.
constexpr qsizetype kLocWidth = 4;

bool IsWordSeparator(QChar c)
{
    return c == u' ' || c == u'\t';
}

// The first word of text, upper-cased from a to z; empty when there is none.
QString FirstWord(QStringView text)
{
    qsizetype start = 0;
    while (start < text.size() && IsWordSeparator(text[start]))
        ++start;
    qsizetype end = start;
    while (end < text.size() && !IsWordSeparator(text[end]))
        ++end;
    QString word = text.sliced(start, end - start).toString();
    for (QChar& c : word) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return word;
}

// FCALL and FGOTO: a word pair that ends at LOC.
bool IsFarJump(const InstructionDef& row)
{
    return row.Name() == "FCALL" || row.Name() == "FGOTO";
}

// A linear search that matches names exactly and by case, so the mnemonic must already be upper
// case, as FirstWord makes it; the first matching row wins.
const InstructionDef* FindInstruction(const QString& mnemonic)
{
    for (const InstructionDef& row : g_InstructionTableVQ1228) {
        if (mnemonic == QLatin1StringView(row.Name().data(), qsizetype(row.Name().size())))
            return &row;
    }
    return nullptr;
}

bool IsHexWord(const QString& word)
{
    // Checked before LeadingHexNumber so that every character of the word, not just a start, must
    // be an upper-case hex digit.
    if (word.isEmpty())
        return false;
    for (QChar c : word) {
        if (!(c >= u'0' && c <= u'9') && !(c >= u'A' && c <= u'F'))
            return false;
    }
    return true;
}

// The register-or-accumulator operand written in the source: A is 0, R is
// 1, or a hexadecimal 0 or 1.
std::optional<std::uint32_t> DestinationOperand(QStringView source)
{
    const qsizetype comma = source.indexOf(u',');
    // With a comma, the word after the first comma is used: for "X 20H, A" that is "A", giving 0;
    // "1" gives 1; "2" is refused.
    const QString word = FirstWord(comma < 0 ? source : source.sliced(comma + 1));
    if (word == u"A")
        return 0;
    if (word == u"R")
        return 1;
    std::uint32_t value = 0;
    if (IsHexWord(word) && LeadingHexNumber(word, value) && value <= 1)
        return value;
    return std::nullopt;
}

}  // namespace

int Vq1228ListingReader::ParseListingLine(QStringView line)
{
    if (line.size() < kShortestLine)
        return 0;
    // A header is handled even outside a section, and it opens one.
    if (line.startsWith(u"LOC"))
        return ParseHeaderLine(line);
    // Outside a section, every line except a header or a start marker is skipped.
    if (!m_bInListingSection) {
        if (line.contains(u" File Start---")) {
            m_bInListingSection = true;
            m_bSawSection = true;
        }
        return 0;
    }
    if (line.contains(u" File End---")) {
        m_bInListingSection = false;
        return 0;
    }
    // Once columns are known, any non-blank character between LOC and the LINE column makes the
    // line one to skip, not an error.
    if (m_bHaveColumns) {
        for (qsizetype i = kLocWidth; i < std::min(m_nLineColumn, line.size()); ++i) {
            if (line[i] != u' ')
                return 0;
        }
    }
    std::uint32_t loc = 0;
    if (!LeadingHexNumber(line.first(kLocWidth), loc))
        return 0;
    // A code line that comes before a valid header fails the whole listing.
    return m_bHaveColumns ? ParseCodeLine(line, loc) : -1;
}

// A header line names the columns; all three must be there, VALUE before SOURCE.
int Vq1228ListingReader::ParseHeaderLine(QStringView line)
{
    m_nLineColumn = line.indexOf(u"LINE");
    m_nValueColumn = line.indexOf(u"VALUE");
    m_nSourceColumn = line.indexOf(u"SOURCE");
    m_bInListingSection = true;
    m_bSawSection = true;
    // A missing column gives -1, so SOURCE must exist and lie right of VALUE. LINE's position is
    // not checked against the others. A bad header still opens the section, but its -1 ends
    // loading.
    m_bHaveColumns = m_nLineColumn >= 0 && m_nValueColumn >= 0 && m_nValueColumn < m_nSourceColumn;
    return m_bHaveColumns ? 0 : -1;
}

int Vq1228ListingReader::ParseCodeLine(QStringView line, std::uint32_t loc)
{
    // Both starts are clamped to the line length, so a short line gives empty slices. The header
    // order and the clamping keep valueStart no greater than sourceStart.
    const qsizetype sourceStart = std::min(m_nSourceColumn, line.size());
    const qsizetype valueStart = std::min(m_nValueColumn, line.size());
    const QStringView source = line.sliced(sourceStart);
    const QStringView value = line.sliced(valueStart, sourceStart - valueStart);
    const InstructionDef* row = FindInstruction(FirstWord(source));
    if (!row)
        return -1;

    std::uint32_t first = 0;
    const bool hasValue = LeadingHexNumber(value, first);
    // VALUE 0xC05 splits into 0x005, its low 10 bits, and 3, from bits 10 and 11. The encoded
    // word's low half goes to LOC and its high half to LOC-1, so LOC 0 is refused. A far jump with
    // no value is skipped.
    if (IsFarJump(*row)) {
        if (!hasValue)
            return 0;
        const std::uint32_t code = row->Encode(first & 0x3FF, (first >> 10) & 3);
        if (loc == 0 || !StoreCodeWord(m_program, loc, code))
            return -1;
        return StoreCodeWord(m_program, loc - 1, code >> 16) ? 0 : -1;
    }
    std::uint32_t second = 0;
    // Formats 1 and 2 need a VALUE. Format 2 takes its second operand after a comma in VALUE, or
    // else from the destination written in SOURCE.
    if (row->format == 1 || row->format == 2) {
        if (!hasValue)
            return -1;
    }
    if (row->format == 2) {
        const qsizetype comma = value.indexOf(u',');
        if (comma >= 0) {
            if (!LeadingHexNumber(value.sliced(comma + 1), second))
                return -1;
        } else {
            const std::optional<std::uint32_t> destination = DestinationOperand(source);
            if (!destination)
                return -1;
            second = *destination;
        }
    }
    // Any other format is encoded with first left at 0 when VALUE held no number.
    return StoreCodeWord(m_program, loc, row->Encode(first, second)) ? 0 : -1;
}

int LoadListingFile(const QByteArray& listing, std::span<std::uint8_t> program)
{
    // A fresh reader per listing, so section and column state never carry over between files.
    Vq1228ListingReader reader(program);
    for (const QString& line : ListingLines(listing)) {
        if (reader.ParseListingLine(line) < 0)
            return -1;
    }
    return reader.SawSection() ? 0 : -1;
}
