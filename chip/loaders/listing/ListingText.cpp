/*
 * Turns a listing file's bytes into text lines and provides helpers that read hexadecimal numbers
 * and store 16-bit code words into a program image. DecodeListing chooses the decoding from a
 * byte-order mark, and ListingLines splits the decoded text into lines. HexDigit serves
 * LeadingHexNumber, and none of the functions share any state.
 */
#include "ListingText.h"

#include <QStringDecoder>

namespace {

QString DecodeListing(const QByteArray& bytes)
{
    const auto decode = [&bytes](QStringConverter::Encoding encoding, qsizetype markBytes) {
        QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
        // The mark bytes are cut off before decoding, so they produce no character.
        return QString(decoder(QByteArrayView(bytes).sliced(markBytes)));
    };
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return decode(QStringConverter::Utf8, 3);
    if (bytes.startsWith("\xFF\xFE"))
        return decode(QStringConverter::Utf16LE, 2);
    if (bytes.startsWith("\xFE\xFF"))
        return decode(QStringConverter::Utf16BE, 2);
    // Without a mark, each byte becomes the character with the same code.
    return QString::fromLatin1(bytes);
}

int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

}  // namespace

QStringList ListingLines(const QByteArray& bytes)
{
    const QString text = DecodeListing(bytes);
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        // CR LF counts as a single line end, so it opens no empty line.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // Text after the last line end becomes the final line.
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

bool StoreCodeWord(std::span<std::uint8_t> program, std::uint64_t address, std::uint32_t code)
{
    // address counts words, so a 5-byte image holds words 0 and 1 and its odd last byte is never
    // written.
    if (address >= program.size() / 2)
        return false;
    program[2 * address] = std::uint8_t(code);
    program[2 * address + 1] = std::uint8_t(code >> 8);
    return true;
}

bool LeadingHexNumber(QStringView text, std::uint32_t& value)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    // The prefix is skipped only when a digit follows it, so "0x" alone reads its 0, stops at 'x'
    // and returns true with value 0.
    if (i + 2 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')
        && HexDigit(text[i + 2]) >= 0)
        i += 2;
    value = 0;
    const qsizetype first = i;
    for (; i < text.size() && HexDigit(text[i]) >= 0; ++i)
        value = (value << 4) | std::uint32_t(HexDigit(text[i]));
    return i > first;
}
