/*
 * Formats one row of the program listing by writing hex digits straight into a fixed stack buffer.
 */
#include "ProgramListing.h"

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr int kUnitsPerRow = 16;

// As "%0*X": at least `digits` digits, more when the value needs them.
char* PutHex(char* out, std::uint32_t value, int digits)
{
    // Widens the field while any higher nibble is set, so value 0x12345 with digits 4 is printed
    // with 5 digits.
    while (digits < 8 && (value >> (4 * digits)) != 0)
        ++digits;
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        *out++ = kHexDigits[(value >> shift) & 0xF];
    return out;
}

}  // namespace

QString ProgramListingRow(const std::vector<std::uint8_t>& image, bool byteWide, int row)
{
    // Longest row: an eight-digit label, 16 words and the dash.
    char line[8 + 3 + kUnitsPerRow * 5 + 2];
    // Each row covers 16 units, so row 3 starts at unit 0x30 and is labelled 0030H.
    const std::uint32_t first = std::uint32_t(row) * kUnitsPerRow;
    char* out = PutHex(line, first, 4);
    *out++ = 'H';
    *out++ = ':';
    *out++ = ' ';
    for (std::uint32_t unit = first; unit < first + kUnitsPerRow; ++unit) {
        if (byteWide) {
            // Byte-wide rows print 3 characters per unit; word rows print 5 per unit, plus the
            // dash.
            out = PutHex(out, image[unit], 2);
        } else {
            if (unit % kUnitsPerRow == 8) {
                *out++ = '-';
                *out++ = ' ';
            }
            // A word unit takes two image bytes with the low byte first, so bytes 34 12 print as
            // 1234.
            out = PutHex(out, image[2 * unit] | (image[2 * unit + 1] << 8), 4);
        }
        *out++ = ' ';
    }
    return QString::fromLatin1(line, out - line);
}
