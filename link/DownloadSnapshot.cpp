/*
 * Copies everything a download sends out of the chip and the global state into a DownloadSnapshot.
 * The size refusals come first, then the configuration block and its sum, then the program image
 * with its header report. The option and data areas are copied only where the chip has them.
 */
#include "DownloadSnapshot.h"

#include "protocol/ByteFields.h"
#include "protocol/ImageProtocol.h"

#include "chip/catalogue/FootprintList.h"
#include "chip/catalogue/McuTypeCatalog.h"
#include "chip/core/BaseChip.h"
#include "chip/core/ChipSettings.h"

using namespace bytefields;

namespace {

// The option area is announced in one byte, the data area in two.
constexpr int kMaxOptionBytes = 0xFF;
constexpr int kMaxDataBytes = 0xFFFF;

// Program-area header bytes; bytes the table leaves out stay 0.
void BuildProgramHeader(ReportBuffer& header, BaseChip& chip, std::uint32_t byteCount)
{
    // The row is loaded once, so every catalogue field of the header comes from the same row.
    const int row = g_nMcuIndex.load();
    header.fill(0);
    header[1] = protocol::kClassProgramming;
    header[2] = protocol::kCodeProgramArea;
    header[3] = protocol::kProgramAreaParameter;
    putBe16(header, 4, byteCount);
    header[6] = std::uint8_t(McuNumber(MCU_Class, row));
    header[7] = std::uint8_t(McuNumber(MCU_SubClass, row));
    putBe16(header, 8, chip.GetProgramChecksum());
    putBe16(header, 10, chip.GetOptionChecksum());
    putText(header, 12, narrow(g_McuTypeCatalog.text(MCU_Model, row)), 14);
    // Bytes 26..27 carry count >> 16, the part above the 16 bits written at 4..5.
    putBe16(header, 26, byteCount >> 16);
    header[28] = std::uint8_t(McuNumber(MCU_ThirdClass, row));
    putBe16(header, 29, chip.GetProgramSum());
    putBe16(header, 31, chip.GetOptionSum());
    // Bytes 33..48 are spaces. Package info goes in from byte 49 only for an index inside the
    // list; otherwise those bytes stay 0.
    std::fill_n(header.begin() + 33, 16, ' ');
    if (g_nPackageIndex >= 0 && g_nPackageIndex < g_FootprintList.count()) {
        const PackageInfoBytes info = ParsePackageInfo(g_FootprintList.m_InfoTexts[g_nPackageIndex]);
        std::copy(info.begin(), info.end(), header.begin() + 49);
    }
}

std::vector<std::uint8_t> Copy(std::span<const std::uint8_t> bytes)
{
    return {bytes.begin(), bytes.end()};
}

}  // namespace

std::optional<DownloadSnapshot> TakeDownloadSnapshot(BaseChip& chip, int mode, const QString& fileName,
                                                     QString& refusal)
{
    const bool hasOption = chip.m_nOptionSize != 0;
    const bool hasData = chip.m_nEepromSize != 0;
    // Both areas are refused before anything is built. The option check uses OptionByteCount,
    // while the data check uses m_nEepromSize.
    if (hasOption && chip.OptionByteCount() > kMaxOptionBytes) {
        refusal = QStringLiteral("选项区超过%1字节，无法下载！").arg(kMaxOptionBytes);
        return std::nullopt;
    }
    if (hasData && chip.m_nEepromSize > kMaxDataBytes) {
        refusal = QStringLiteral("数据区超过%1字节，无法下载！").arg(kMaxDataBytes);
        return std::nullopt;
    }

    DownloadSnapshot snapshot;
    snapshot.mode = mode;
    snapshot.config = BuildWriterConfigBlock(chip, g_OfflineSettings, g_RollingCode, fileName);
    snapshot.configSum = std::uint16_t(byteSum(snapshot.config));
    snapshot.imageNumber = std::uint16_t(g_OfflineSettings.m_nImageNumber);

    snapshot.program = Copy(chip.ProgramImage());
    snapshot.programSum = std::uint16_t(chip.GetProgramSum());
    BuildProgramHeader(snapshot.programHeader, chip, std::uint32_t(snapshot.program.size()));

    snapshot.sendOption = hasOption;
    if (hasOption) {
        const std::span<std::uint8_t> buffer = chip.GetOptionBuffer();
        // Only the first OptionByteCount bytes are copied, or fewer if the buffer is shorter.
        snapshot.option = Copy(buffer.first(std::min<std::size_t>(buffer.size(), chip.OptionByteCount())));
        snapshot.optionSum = std::uint16_t(chip.GetOptionSum());
    }
    snapshot.sendData = hasData;
    if (hasData) {
        snapshot.data = Copy(chip.DataImage());
        // The data sum is taken over the copied bytes, while the program and option sums come from
        // the chip. All sums are cut to 16 bits.
        snapshot.dataSum = std::uint16_t(byteSum(snapshot.data));
    }
    return snapshot;
}
