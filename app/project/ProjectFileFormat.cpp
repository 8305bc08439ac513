/*
 * Reads and writes the project file. It holds a header with tag, family, subtype, third class and
 * model text, then the program, option and data areas back to back, then a big-endian CRC.
 * ReadProjectFile validates the file and splits out the areas. For encrypted files
 * DecipherProgramArea must run before CopyProjectAreas, because BuildProjectFile scrambles before
 * it encrypts. CopyProjectAreas and BuildProjectFile move the areas between a file and a chip.
 */
#include "app/project/ProjectFileFormat.h"

#include "chip/core/BaseChip.h"

#include <algorithm>

namespace {

constexpr int kTagOffset = 0x00;
constexpr int kTagBytes = 16;
constexpr int kFamilyOffset = 0x10;
constexpr int kSubtypeOffset = 0x11;
constexpr int kThirdClassOffset = 0x12;
constexpr int kModelOffset = 0x20;
constexpr int kModelBytes = 34;
constexpr int kProgramLengthLowOffset = 0x42;
constexpr int kOptionLengthOffset = 0x44;
constexpr int kDataLengthOffset = 0x46;
constexpr int kProgramLengthHighOffset = 0x48;
constexpr int kProgramPositionOffset = 0x52;
constexpr int kOptionPositionOffset = 0x54;
constexpr int kDataPositionOffset = 0x56;
constexpr int kEndPositionOffset = 0x58;

// Positions are stored as their low 16 bits only (for example, 0x12345 gives 0x2345), so reading
// compares against the same truncation.
std::uint16_t Low16(qint64 value)
{
    return std::uint16_t(value & 0xFFFF);
}

std::uint16_t ReadBigEndian16(const QByteArray& bytes, int offset)
{
    return std::uint16_t((std::uint8_t(bytes[offset]) << 8) | std::uint8_t(bytes[offset + 1]));
}

void WriteBigEndian16(QByteArray& bytes, qint64 offset, std::uint16_t value)
{
    bytes[offset] = char(value >> 8);
    bytes[offset + 1] = char(value & 0xFF);
}

// 8-bit text up to its first zero byte within the field.
QString ReadText(const QByteArray& bytes, int offset, int fieldBytes)
{
    const QByteArray field = bytes.mid(offset, fieldBytes);
    const qsizetype end = field.indexOf('\0');
    return QString::fromLatin1(end < 0 ? field : field.left(end));
}

// Each character narrowed to its low 8 bits; at most fieldBytes - 1 of them, so a zero byte ends the text.
void WriteText(QByteArray& bytes, int offset, int fieldBytes, const QString& text)
{
    const qsizetype count = std::min<qsizetype>(text.size(), fieldBytes - 1);
    for (qsizetype i = 0; i < count; ++i)
        bytes[offset + i] = char(text.at(i).unicode() & 0xFF);
}

std::span<std::uint8_t> Bytes(QByteArray& bytes, qint64 offset, qint64 count)
{
    return {reinterpret_cast<std::uint8_t*>(bytes.data()) + offset, std::size_t(count)};
}

void CopyInto(std::span<std::uint8_t> image, const QByteArray& area)
{
    // Copies as much as both hold: a shorter area leaves the rest of the image as it was, and a
    // longer one is cut off.
    const std::size_t count = std::min<std::size_t>(image.size(), std::size_t(area.size()));
    std::copy_n(reinterpret_cast<const std::uint8_t*>(area.constData()), count, image.begin());
}

}  // namespace

// MSB-first CRC with polynomial 0x1021 and start value 0. Because the writer appends it high byte
// first, running it over the whole file including those two bytes gives 0 when nothing changed.
std::uint16_t ProjectCrc16(std::span<const std::uint8_t> bytes)
{
    std::uint16_t crc = 0;
    for (std::uint8_t byte : bytes) {
        crc ^= std::uint16_t(byte << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? std::uint16_t((crc << 1) ^ 0x1021) : std::uint16_t(crc << 1);
    }
    return crc;
}

bool UsesProgramScramble(int family, int subtype)
{
    // Reading and building both use this test, so the scramble is undone only for chips where it
    // was applied.
    return family == 18 && subtype <= 8;
}

ProjectFile ReadProjectFile(const QByteArray& bytes)
{
    ProjectFile file;
    // If the file is too short for the header and CRC, or too large, it is returned with check at
    // its default.
    if (bytes.size() < kProjectHeaderBytes + kProjectCrcBytes || bytes.size() > kMaxProjectFileBytes)
        return file;
    file.family = std::uint8_t(bytes[kFamilyOffset]);
    file.subtype = std::uint8_t(bytes[kSubtypeOffset]);
    file.thirdClass = std::uint8_t(bytes[kThirdClassOffset]);
    file.tag = ReadText(bytes, kTagOffset, kTagBytes);
    // Either tag is accepted; writing always uses kProjectTag.
    if (file.tag != QLatin1String(kProjectTag) && file.tag != QLatin1String(kProjectTagOld)) {
        file.check = ProjectFileCheck::UnknownTag;
        return file;
    }
    file.model = ReadText(bytes, kModelOffset, kModelBytes);

    // The program length is 32 bits split over two fields: high 0x0001 and low 0x0200 give 0x10200
    // bytes.
    const qint64 programLength = (qint64(ReadBigEndian16(bytes, kProgramLengthHighOffset)) << 16)
                                 | ReadBigEndian16(bytes, kProgramLengthLowOffset);
    const qint64 optionLength = ReadBigEndian16(bytes, kOptionLengthOffset);
    const qint64 dataLength = ReadBigEndian16(bytes, kDataLengthOffset);
    const qint64 optionPosition = kProjectHeaderBytes + programLength;
    const qint64 dataPosition = optionPosition + optionLength;
    const qint64 endPosition = dataPosition + dataLength;
    // The areas must fill the file exactly up to the CRC, and each stored position must match the
    // one derived from the lengths; the option, data and end positions are compared on their low
    // 16 bits only.
    if (endPosition + kProjectCrcBytes != bytes.size()
        || ReadBigEndian16(bytes, kProgramPositionOffset) != kProjectHeaderBytes
        || ReadBigEndian16(bytes, kOptionPositionOffset) != Low16(optionPosition)
        || ReadBigEndian16(bytes, kDataPositionOffset) != Low16(dataPosition)
        || ReadBigEndian16(bytes, kEndPositionOffset) != Low16(endPosition))
        return file;

    file.program = bytes.mid(kProjectHeaderBytes, programLength);
    file.option = bytes.mid(optionPosition, optionLength);
    file.data = bytes.mid(dataPosition, dataLength);
    // A CRC mismatch still gives check Ok with crcIntact false, leaving the decision to the
    // caller.
    file.crcIntact = ProjectCrc16({reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())})
                     == 0;
    file.check = ProjectFileCheck::Ok;
    return file;
}

bool DecipherProgramArea(ProjectFile& file, const ProjectSecrets& secrets)
{
    // Deciphers the whole program area in place; a trailing partial block stays as stored.
    return AesDecryptCbc(Bytes(file.program, 0, file.program.size()), secrets);
}

void CopyProjectAreas(const ProjectFile& file, BaseChip& chip, const ProjectSecrets& secrets)
{
    const std::span<std::uint8_t> program = chip.ProgramImage();
    CopyInto(program, file.program);
    // Unscrambled after the copy and only over the bytes copied, so any untouched tail of the
    // image is left alone.
    if (UsesProgramScramble(chip.m_nClass, chip.m_nSubClass))
        UnscrambleProgram(program.first(std::min<std::size_t>(program.size(), std::size_t(file.program.size()))),
                          secrets.scrambleStart);
    CopyInto(chip.GetOptionBuffer(), file.option);
    CopyInto(chip.DataImage(), file.data);
}

BuiltProjectFile BuildProjectFile(BaseChip& chip, bool protectedType, const ProjectSecrets& secrets)
{
    const std::span<const std::uint8_t> program = std::as_const(chip).ProgramImage();
    const std::span<const std::uint8_t> optionBuffer = chip.GetOptionBuffer();
    const std::span<const std::uint8_t> data = std::as_const(chip).DataImage();
    const qint64 programLength = qint64(program.size());
    // A negative option count is taken as no option area.
    const qint64 optionLength = std::max(chip.OptionByteCount(), 0);
    const qint64 dataLength = qint64(data.size());
    const qint64 optionPosition = kProjectHeaderBytes + programLength;
    const qint64 dataPosition = optionPosition + optionLength;
    const qint64 endPosition = dataPosition + dataLength;
    // The program length fits the two 16-bit fields together, while option and data lengths get
    // one field each.
    if (programLength > 0xFFFFFFFFLL || optionLength > 0xFFFF || dataLength > 0xFFFF
        || endPosition + kProjectCrcBytes > kMaxProjectFileBytes)
        return {{}, QStringLiteral("该型号的数据区超出项目文件格式的长度。")};

    // Zero-filled, so the text fields end in a zero byte and unused header bytes are zero.
    QByteArray bytes(endPosition + kProjectCrcBytes, '\0');
    WriteText(bytes, kTagOffset, kTagBytes, QLatin1String(kProjectTag));
    bytes[kFamilyOffset] = char(chip.m_nClass);
    bytes[kSubtypeOffset] = char(chip.m_nSubClass);
    bytes[kThirdClassOffset] = char(chip.m_nThirdClass);
    WriteText(bytes, kModelOffset, kModelBytes, chip.m_strModel);
    WriteBigEndian16(bytes, kProgramLengthLowOffset, Low16(programLength));
    WriteBigEndian16(bytes, kOptionLengthOffset, std::uint16_t(optionLength));
    WriteBigEndian16(bytes, kDataLengthOffset, std::uint16_t(dataLength));
    WriteBigEndian16(bytes, kProgramLengthHighOffset, std::uint16_t(programLength >> 16));
    WriteBigEndian16(bytes, kProgramPositionOffset, kProjectHeaderBytes);
    WriteBigEndian16(bytes, kOptionPositionOffset, Low16(optionPosition));
    WriteBigEndian16(bytes, kDataPositionOffset, Low16(dataPosition));
    WriteBigEndian16(bytes, kEndPositionOffset, Low16(endPosition));

    const std::span<std::uint8_t> programArea = Bytes(bytes, kProjectHeaderBytes, programLength);
    std::copy(program.begin(), program.end(), programArea.begin());
    if (UsesProgramScramble(chip.m_nClass, chip.m_nSubClass))
        ScrambleProgram(programArea, secrets.scrambleStart);
    // Encryption comes after the scramble, the reverse of the read order; on failure only the
    // message is returned.
    if (protectedType && !AesEncryptCbc(programArea, secrets))
        return {{}, QStringLiteral("程序区加密失败。")};
    // If the option buffer is shorter than OptionByteCount, the rest of the option area stays
    // zero.
    std::copy_n(optionBuffer.begin(), std::min<qint64>(optionLength, qint64(optionBuffer.size())),
                Bytes(bytes, optionPosition, optionLength).begin());
    std::copy(data.begin(), data.end(), Bytes(bytes, dataPosition, dataLength).begin());

    const std::uint16_t crc = ProjectCrc16(Bytes(bytes, 0, endPosition));
    WriteBigEndian16(bytes, endPosition, crc);
    return {bytes, {}};
}
