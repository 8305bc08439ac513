/*
 * Reads one Intel HEX line whose addresses count 16-bit words, splits its data between the program
 * and option images, and keeps the extended base in g_nWordHexBase across calls.
 */
#include "WordHexRecord.h"

#include "chip/loaders/RecordReaders.h"
#include "platform/Desktop.h"

#include <algorithm>

std::uint32_t g_nWordHexBase = 0;

namespace {

// Words past the program that a record may reach, and option bytes it may fill.
constexpr std::uint64_t kWordsPastProgram = 32;
constexpr std::size_t kOptionWindowBytes = 32;

int Refuse(const QString& message)
{
    // Resets the base, so the next file starts from word 0.
    g_nWordHexBase = 0;
    platform::messageBox(message, QStringLiteral("错误！"));
    return RecordRefused;
}

}  // namespace

int ReadWordHexRecord(std::span<std::uint8_t> program, std::span<std::uint8_t> option, std::uint64_t words,
                      std::string_view line, int lineNumber)
{
    if (line.empty() || line.front() != ':')
        return Refuse(QStringLiteral("无效的HEX文件！"));
    HexRecord record;
    QString problem;
    if (!ParseHexRecord(line, lineNumber, record, problem))
        return Refuse(problem);

    switch (record.type) {
    case 0x00:
    // Type 0x20 is read as data, the same as 0x00.
    case 0x20: {
        const std::uint64_t word = std::uint64_t(record.address) + g_nWordHexBase;
        // Checks the record's end in words, with count/2 rounding down. With words 1024 the limit
        // is 1056: 16 bytes at word 1040 end at 1048 and pass, while at word 1050 they end at 1058
        // and are refused.
        if (record.count / 2 + word > words + kWordsPastProgram)
            return Refuse(QStringLiteral("Hex文件的长度超出了所选芯片的容量！"));
        const std::size_t optionWindow = std::min(kOptionWindowBytes, option.size());
        for (std::uint32_t i = 0; i < record.count; ++i) {
            // Byte offset is 2*word+i. Past the program, bytes land in the option image, limited
            // to 32 bytes or the option size, whichever is smaller.
            const std::uint64_t byte = 2 * word + i;
            if (byte < program.size())
                program[byte] = record.data[i];
            else if (byte - program.size() < optionWindow)
                option[byte - program.size()] = record.data[i];
        }
        return RecordConsumed;
    }
    default:
        // Any other record type goes to ReadHexBaseRecord, which may update the base.
        return ReadHexBaseRecord(record, line, g_nWordHexBase);
    }
}
