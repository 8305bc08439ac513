/*
 * Reads Intel HEX and Motorola S-record lines into a caller's byte image, one line per call. Each
 * HEX line is parsed and checksummed into a HexRecord, and its data lands at the record address
 * plus g_nHexBase. The extended address records set that base, so they must be read before the
 * data lines they apply to. An end record or any refusal puts the base back to 0, so the next file
 * starts from 0. Each refusal shows a message box before returning RecordRefused, and text lines
 * pass through RecordLineBytes first so that positions count characters.
 */
#include "RecordReaders.h"

#include "platform/Desktop.h"

#include <array>
#include <cstring>

// Shared by every ReadHexRecord call, so the lines of one file must be read in order and one file
// at a time.
std::uint32_t g_nHexBase = 0;

namespace {

const QString kErrorCaption = QStringLiteral("错误！");
const QString kInvalidFile = QStringLiteral("无效的HEX文件！");
const QString kPastFlash = QStringLiteral("Hex文件的长度超出了所选芯片的flash范围！");

// The Intel HEX address space ends here; a record reaching past it would wrap.
constexpr std::uint64_t kHexAddressSpace = 0x100000000ULL;
// The image index is the address's low 18 bits, so addresses 0x40000 apart land on the same byte.
constexpr std::uint64_t kHexIndexMask = 0x3FFFF;
// The S1 address that lands at image byte 0; any lower address is refused.
constexpr int kSRecordImageStart = 0xE000;

// Value of each byte as a hexadecimal digit, -1 for any other byte.
constexpr std::array<std::int8_t, 256> kDigitValues = [] {
    std::array<std::int8_t, 256> values{};
    values.fill(-1);
    for (int i = 0; i < 10; ++i)
        values['0' + i] = std::int8_t(i);
    for (int i = 0; i < 6; ++i) {
        values['a' + i] = std::int8_t(10 + i);
        values['A' + i] = std::int8_t(10 + i);
    }
    return values;
}();

int digitAt(std::string_view line, std::size_t i)
{
    // Past the line's end this also gives -1, so field stops there and never reads beyond the
    // line.
    return i < line.size() ? kDigitValues[static_cast<unsigned char>(line[i])] : -1;
}

// The hexadecimal field of n characters from first on; reading stops at the first
// non-digit and at the line's end, so a field without a leading digit reads as 0.
std::uint32_t field(std::string_view line, std::size_t first, std::size_t n)
{
    std::uint32_t value = 0;
    for (std::size_t i = first; i < first + n; ++i) {
        const int digit = digitAt(line, i);
        if (digit < 0)
            break;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

// A two-character field that the caller knows to lie within the line.
std::uint8_t byteField(const char* at)
{
    // This stops the way field does: a non-digit first character gives 0, and a non-digit second
    // one leaves the first digit alone, so "A?" reads 0x0A.
    const int high = kDigitValues[static_cast<unsigned char>(at[0])];
    if (high < 0)
        return 0;
    const int low = kDigitValues[static_cast<unsigned char>(at[1])];
    return static_cast<std::uint8_t>(low < 0 ? high : high * 16 + low);
}

QString withLineAhead(const QString& text, int lineNumber)
{
    // With lineNumber 0 the message is shown without a line prefix.
    return lineNumber > 0 ? QStringLiteral("第%1行：%2").arg(lineNumber).arg(text) : text;
}

int refuse(const QString& message)
{
    // The message box is already shown here, so callers only need to stop reading.
    platform::messageBox(message, kErrorCaption);
    return RecordRefused;
}

int refuseHex(const QString& message)
{
    // The base goes back to 0 so that reading after a refusal starts without an offset.
    g_nHexBase = 0;
    return refuse(message);
}

}  // namespace

std::string RecordLineBytes(QStringView line)
{
    std::string bytes(static_cast<std::size_t>(line.size()), '\xFF');
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char16_t unit = line[i].unicode();
        if (unit < 0x80)
            bytes[static_cast<std::size_t>(i)] = static_cast<char>(unit);
    }
    return bytes;
}

bool ParseHexRecord(std::string_view line, int lineNumber, HexRecord& record, QString& problem)
{
    // The fields sit in fixed columns after the ':': count at 1–2, address at 3–6, type at 7–8 and
    // data from 9; a missing digit reads as 0.
    record.count = field(line, 1, 2);
    record.address = field(line, 3, 4);
    record.type = field(line, 7, 2);
    // For example, count 2 puts the checksum at 13, so the line needs at least 15 characters.
    const std::size_t checksumAt = 9 + 2 * std::size_t(record.count);
    if (line.size() < checksumAt + 2) {
        problem = withLineAhead(QStringLiteral("HEX记录不完整，长度小于其字节数所示！"), lineNumber);
        return false;
    }
    // The checksum byte is added with the others, and a valid record leaves the low byte of the
    // total at 0.
    std::uint32_t sum = record.count + (record.address >> 8) + (record.address & 0xFF) + record.type
        + byteField(line.data() + checksumAt);
    for (std::uint32_t i = 0; i < record.count; ++i) {
        record.data[i] = byteField(line.data() + 9 + 2 * i);
        sum += record.data[i];
    }
    if ((sum & 0xFF) != 0) {
        problem = withLineAhead(QStringLiteral("HEX记录校验和错误！"), lineNumber);
        return false;
    }
    return true;
}

int ReadHexBaseRecord(const HexRecord& record, std::string_view line, std::uint32_t& base)
{
    switch (record.type) {
    case 0x01:
        base = 0;
        return RecordEnd;
    case 0x02:
        // The type 2 value is multiplied by 16, so 1000 gives base 0x10000.
        base = field(line, 9, 4) * 16;
        return RecordConsumed;
    case 0x04:
        // The type 4 value is multiplied by 65536, so 0001 also gives base 0x10000.
        base = field(line, 9, 4) * 65536;
        return RecordConsumed;
    default:
        return RecordConsumed;
    }
}

int ReadHexRecord(std::uint8_t* image, std::size_t capacity, std::string_view line, std::uint64_t limit,
                  int lineNumber)
{
    // An empty line is refused as well, so text without an end record fails at the empty line that
    // ReadRecordLines adds after the last.
    if (line.empty() || line.front() != ':')
        return refuseHex(kInvalidFile);

    HexRecord record;
    QString problem;
    if (!ParseHexRecord(line, lineNumber, record, problem))
        return refuseHex(problem);
    const std::uint32_t count = record.count;
    switch (record.type) {
    case 0x00:
    // Types 0x00 and 0x20 both carry data.
    case 0x20: {
        const std::uint64_t start = std::uint64_t(record.address) + g_nHexBase;
        const std::uint64_t end = start + count;
        // limit is exclusive, so a record ending exactly at it is accepted; the 64-bit sums cannot
        // wrap.
        if (end > limit || end > kHexAddressSpace)
            return refuseHex(kPastFlash);
        const std::uint64_t first = start & kHexIndexMask;
        // The data is copied as one block only when the masked range neither crosses the mask nor
        // leaves the image. Otherwise it goes byte by byte: start 0x3FFFE with 4 bytes writes
        // indices 0x3FFFE, 0x3FFFF, 0 and 1, skipping any index at or past capacity.
        if (first + count <= std::min<std::uint64_t>(capacity, kHexIndexMask + 1)) {
            std::memcpy(image + first, record.data, count);
        } else {
            for (std::uint32_t i = 0; i < count; ++i) {
                const std::uint64_t index = (start + i) & kHexIndexMask;
                if (index < capacity)
                    image[index] = record.data[i];
            }
        }
        return RecordConsumed;
    }
    default:
        // Every other type only changes g_nHexBase or ends the file.
        return ReadHexBaseRecord(record, line, g_nHexBase);
    }
}

int ReadHexRecord(std::uint8_t* image, std::size_t capacity, const QString& line, std::uint64_t limit,
                  int lineNumber)
{
    return ReadHexRecord(image, capacity, RecordLineBytes(line), limit, lineNumber);
}

int ReadSRecord(std::uint8_t* image, std::size_t capacity, std::string_view line, int lineNumber)
{
    // S-record refusals leave g_nHexBase as it is.
    if (line.empty() || line.front() != 'S')
        return refuse(kInvalidFile);

    // The count covers the two address bytes, the data and the checksum byte.
    const std::uint32_t count = field(line, 2, 2);
    // For example, count 3 needs 10 characters: the mark, the type, the count and six digits.
    if (line.size() < 4 + 2 * std::size_t(count))
        return refuse(withLineAhead(QStringLiteral("S记录不完整，长度小于其字节数所示！"), lineNumber));

    switch (line[1]) {
    case '1': {
        // The two address bytes and the checksum are taken off the count, and a record with no
        // data writes nothing.
        const qsizetype dataBytes = qsizetype(count) - 3;
        if (dataBytes <= 0)
            return RecordConsumed;
        // For example, address E010 gives offset 0x10; the data digits start at 8, right after the
        // address.
        const qsizetype offset = qsizetype(field(line, 4, 4)) - kSRecordImageStart;
        if (offset < 0 || std::size_t(offset + dataBytes) > capacity)
            return refuse(withLineAhead(QStringLiteral("S记录的地址超出了所选芯片的flash范围！"), lineNumber));
        for (qsizetype i = 0; i < dataBytes; ++i)
            image[offset + i] = byteField(line.data() + 8 + 2 * i);
        return RecordConsumed;
    }
    case '9':
        return RecordEnd;
    default:  // header and the types this reader does not take
        return RecordConsumed;
    }
}

int ReadSRecord(std::uint8_t* image, std::size_t capacity, const QString& line, int lineNumber)
{
    return ReadSRecord(image, capacity, RecordLineBytes(line), lineNumber);
}
