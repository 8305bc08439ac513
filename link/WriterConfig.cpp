/*
 * Packs the chip's figures, the offline and rolling-code settings and a file name into the fixed
 * configuration block, each field at its own offset below. The block starts zeroed, so bytes that
 * no field covers, such as 0x1A to 0x1F and 0x6C to 0x73, stay 0. A package info text with fewer
 * than 16 numbers leaves the rest of its bytes 0.
 */
#include "WriterConfig.h"

#include "protocol/ByteFields.h"

#include "chip/catalogue/McuTypeCatalog.h"
#include "chip/core/BaseChip.h"
#include "chip/core/ChipSettings.h"

using namespace bytefields;

namespace {

// Block offsets.
constexpr int kModel = 0x00, kModelWidth = 14;
// Most fields sit back to back: the 14-byte model ends at 0x0D, just before kClass, and the 16
// package info bytes at 0x30 end at 0x3F, just before the checksums.
constexpr int kClass = 0x0E, kSubClass = 0x0F, kThirdClass = 0x10, kInsWidth = 0x11;
constexpr int kRomSize = 0x12, kOptionSize = 0x16, kEepromSize = 0x18;
constexpr int kPackageName = 0x20, kPackageNameWidth = 16;
constexpr int kPackageInfo = 0x30;
constexpr int kProgramChecksum = 0x40, kProgramSum = 0x42, kOptionChecksum = 0x44, kOptionSum = 0x46;
constexpr int kDataChecksum = 0x48, kDataSum = 0x4A;
constexpr int kOfflineFlags = 0x4C;
// Each unit array holds four 2-byte units, 8 bytes in all: kRollStart 0x53 runs to 0x5A, kRollEnd
// to 0x62 and kRollCurrent to 0x6A, which leaves 0x6B for the increment.
constexpr int kRollUnitCount = 0x4E, kRollAddress = 0x4F, kRollStart = 0x53, kRollEnd = 0x5B, kRollCurrent = 0x63;
constexpr int kRollIncrement = 0x6B;
constexpr int kLimitCount = 0x74;
constexpr int kCheckCode = 0x78, kCheckCode2 = 0x7A;
constexpr int kMode = 0x7C, kSpeed = 0x7D, kChannelCount = 0x7E, kVoltage = 0x7F;
constexpr int kFileName = 0x80, kFileNameWidth = 64;

void putUnits(std::span<std::uint8_t> block, int at, const std::array<std::uint32_t, 4>& units)
{
    for (int i = 0; i < 4; ++i)
        putLe16(block, at + 2 * i, units[i]);
}

}  // namespace

PackageInfoBytes ParsePackageInfo(const QString& text)
{
    PackageInfoBytes bytes{};
    const QStringList parts = text.split(u',');
    // The loop stops at whichever runs out first, the parts or the 16 bytes. The cast keeps the
    // low 8 bits, so "1,300" gives 1, 44 and then zeros.
    for (int i = 0; i < int(parts.size()) && i < int(bytes.size()); ++i)
        bytes[i] = std::uint8_t(DecimalToInt(parts[i]));
    return bytes;
}

WriterConfigBlock BuildWriterConfigBlock(BaseChip& chip, const OfflineSettings& offline,
                                         const RollingCodeSettings& rollingCode, const QString& fileName)
{
    WriterConfigBlock block{};
    putText(block, kModel, narrow(chip.m_strModel), kModelWidth);
    block[kClass] = std::uint8_t(chip.m_nClass);
    block[kSubClass] = std::uint8_t(chip.m_nSubClass);
    block[kThirdClass] = std::uint8_t(chip.m_nThirdClass);
    block[kInsWidth] = std::uint8_t(chip.m_nInsWidth);
    putLe32(block, kRomSize, std::uint32_t(chip.m_nRomSize));
    putLe16(block, kOptionSize, std::uint32_t(chip.m_nOptionSize));
    putLe16(block, kEepromSize, std::uint32_t(chip.m_nEepromSize));
    putText(block, kPackageName, narrow(offline.m_strPackageName), kPackageNameWidth, ' ');
    const PackageInfoBytes info = ParsePackageInfo(offline.m_strPackageInfo);
    // All 16 bytes are copied, zeros included, so the area is filled whatever the text held.
    std::copy(info.begin(), info.end(), block.begin() + kPackageInfo);

    putLe16(block, kProgramChecksum, chip.GetProgramChecksum());
    putLe16(block, kProgramSum, chip.GetProgramSum());
    putLe16(block, kOptionChecksum, chip.GetOptionChecksum());
    putLe16(block, kOptionSum, chip.GetOptionSum());
    putLe16(block, kDataChecksum, chip.GetDataChecksum());
    putLe16(block, kDataSum, chip.GetDataSum());
    putLe16(block, kOfflineFlags, offline.m_wOfflineFlags);

    block[kRollUnitCount] = rollingCode.m_nUnitCount;
    putLe32(block, kRollAddress, rollingCode.m_nAddress);
    putUnits(block, kRollStart, rollingCode.m_StartUnits);
    putUnits(block, kRollEnd, rollingCode.m_EndUnits);
    putUnits(block, kRollCurrent, rollingCode.m_StartUnits);  // the current value starts at the start value
    block[kRollIncrement] = std::uint8_t(rollingCode.m_nIncrement);

    putLe32(block, kLimitCount, offline.m_nLimitCount);
    putLe16(block, kCheckCode, chip.GetCheckCode(false));
    putLe16(block, kCheckCode2, chip.GetCheckCode2(0));
    block[kMode] = std::uint8_t(offline.m_nMode);
    block[kSpeed] = offline.m_nSpeed;
    block[kChannelCount] = std::uint8_t(offline.m_nChannelCount);
    block[kVoltage] = offline.m_nVoltage;
    putText(block, kFileName, narrow(fileName), kFileNameWidth);
    return block;
}
