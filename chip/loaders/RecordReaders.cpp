#include "RecordReaders.h"

#include "platform/Desktop.h"

std::uint32_t g_nHexBase = 0;

namespace {

const QString kErrorCaption = QStringLiteral("错误！");
const QString kInvalidFile = QStringLiteral("无效的HEX文件！");
const QString kPastFlash = QStringLiteral("Hex文件的长度超出了所选芯片的flash范围！");

// The Intel HEX address space ends here; a record reaching past it would wrap.
constexpr std::uint64_t kHexAddressSpace = 0x100000000ULL;
constexpr std::uint64_t kHexIndexMask = 0x3FFFF;
constexpr int kSRecordImageStart = 0xE000;

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// The hexadecimal field of n characters from first on; reading stops at the first
// non-digit and at the line's end, so a field without a leading digit reads as 0.
std::uint32_t field(const QString& line, qsizetype first, qsizetype n)
{
    std::uint32_t value = 0;
    for (qsizetype i = first; i < first + n && i < line.size(); ++i) {
        const int digit = hexDigit(line.at(i));
        if (digit < 0)
            break;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

// The flash-range text keeps its wording; the line number follows on a line of its own.
QString withLineBelow(const QString& text, int lineNumber)
{
    return lineNumber > 0 ? QStringLiteral("%1\n第%2行").arg(text).arg(lineNumber) : text;
}

QString withLineAhead(const QString& text, int lineNumber)
{
    return lineNumber > 0 ? QStringLiteral("第%1行：%2").arg(lineNumber).arg(text) : text;
}

int refuse(const QString& message)
{
    platform::messageBox(message, kErrorCaption);
    return RecordRefused;
}

int refuseHex(const QString& message)
{
    g_nHexBase = 0;
    return refuse(message);
}

}  // namespace

int ReadHexRecord(std::uint8_t* image, std::size_t capacity, const QString& line, std::uint64_t limit,
                  int lineNumber)
{
    if (!line.startsWith(u':'))
        return refuseHex(kInvalidFile);

    const std::uint32_t count = field(line, 1, 2);
    const std::uint32_t address = field(line, 3, 4);
    const std::uint32_t type = field(line, 7, 2);
    const qsizetype checksumAt = 9 + 2 * qsizetype(count);
    if (line.size() < checksumAt + 2)
        return refuseHex(withLineAhead(QStringLiteral("HEX记录不完整，长度小于其字节数所示！"), lineNumber));

    std::uint32_t sum = count + (address >> 8) + (address & 0xFF) + type + field(line, checksumAt, 2);
    for (std::uint32_t i = 0; i < count; ++i)
        sum += field(line, 9 + 2 * i, 2);
    if ((sum & 0xFF) != 0)
        return refuseHex(withLineAhead(QStringLiteral("HEX记录校验和错误！"), lineNumber));

    switch (type) {
    case 0x00:
    case 0x20: {
        const std::uint64_t start = std::uint64_t(address) + g_nHexBase;
        const std::uint64_t end = start + count;
        if (end > limit || end > kHexAddressSpace)
            return refuseHex(withLineBelow(kPastFlash, lineNumber));
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint64_t index = (start + i) & kHexIndexMask;
            if (index < capacity)
                image[index] = static_cast<std::uint8_t>(field(line, 9 + 2 * i, 2));
        }
        return RecordConsumed;
    }
    case 0x01:
        g_nHexBase = 0;
        return RecordEnd;
    case 0x02:
        g_nHexBase = field(line, 9, 4) * 16;
        return RecordConsumed;
    case 0x04:
        g_nHexBase = field(line, 9, 4) * 65536;
        return RecordConsumed;
    default:
        return RecordConsumed;
    }
}

int ReadSRecord(std::uint8_t* image, std::size_t capacity, const QString& line, int lineNumber)
{
    if (!line.startsWith(u'S'))
        return refuse(kInvalidFile);

    // The count covers the two address bytes, the data and the checksum byte.
    const std::uint32_t count = field(line, 2, 2);
    if (line.size() < 4 + 2 * qsizetype(count))
        return refuse(withLineAhead(QStringLiteral("S记录不完整，长度小于其字节数所示！"), lineNumber));

    switch (line.at(1).unicode()) {
    case u'1': {
        const qsizetype dataBytes = qsizetype(count) - 3;
        if (dataBytes <= 0)
            return RecordConsumed;
        const qsizetype offset = qsizetype(field(line, 4, 4)) - kSRecordImageStart;
        if (offset < 0 || std::size_t(offset + dataBytes) > capacity)
            return refuse(withLineAhead(QStringLiteral("S记录的地址超出了所选芯片的flash范围！"), lineNumber));
        for (qsizetype i = 0; i < dataBytes; ++i)
            image[offset + i] = static_cast<std::uint8_t>(field(line, 8 + 2 * i, 2));
        return RecordConsumed;
    }
    case u'9':
        return RecordEnd;
    default:  // header and the types this reader does not take
        return RecordConsumed;
    }
}
