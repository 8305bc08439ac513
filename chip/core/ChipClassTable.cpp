#include "ChipClassTable.h"

#include "chip/catalogue/McuTypeCatalog.h"
#include "platform/Desktop.h"

#include <algorithm>

namespace {

// Largest image a catalogue row may ask for.
constexpr std::int64_t kMaxImageBytes = 16 * 1024 * 1024;

bool Lists(const std::vector<int>& subtypes, int subtype)
{
    return std::ranges::find(subtypes, subtype) != subtypes.end();
}

bool SizeFits(int words, std::int64_t bytes, std::int64_t needed)
{
    return words >= 0 && bytes <= kMaxImageBytes && bytes >= needed;
}

// The row's sizes of the catalogue row g_nMcuIndex suit the class.
bool SizesFit(const ChipClassRow& row)
{
    const int width = SelectedMcuNumber(MCU_InsWidth);
    const int romWords = SelectedMcuNumber(ROM_Size);
    const int optionWords = SelectedMcuNumber(Option_Size);
    const int dataBytes = SelectedMcuNumber(EEPROM_Size);
    const std::int64_t programBytes = BaseChip::ImageBytes(romWords, width);

    std::int64_t programNeeded = row.needs.program;
    if (row.configBytes > 0) {
        const std::int64_t configEnd = row.configAddress == kConfigAtLastProgramByte
            ? row.configBytes
            : std::int64_t(row.configAddress) + row.configBytes;
        programNeeded = std::max(programNeeded, configEnd);
    }
    return width >= row.widths.low && width <= row.widths.high && SizeFits(romWords, programBytes, programNeeded)
        && SizeFits(optionWords, BaseChip::ImageBytes(optionWords, width), row.needs.option)
        && SizeFits(dataBytes, dataBytes, row.needs.data);
}

void ApplyRowSettings(BaseChip& chip, const ChipClassRow& row)
{
    chip.m_wStepMask = row.stepMask;
    chip.m_wSteps = row.steps;
    chip.m_strSeries = QString::fromUtf8(row.series);
    if (row.optionUnits > 0)
        chip.m_nOptionUnits = row.optionUnits;
    chip.m_pOptionItems = row.optionItems;
    chip.m_nOptionItemCount = row.optionItemCount;
    if (row.configBytes > 0) {
        chip.m_bOptionInProgram = true;
        chip.m_nConfigBytes = row.configBytes;
        chip.m_nConfigAddress = row.configAddress == kConfigAtLastProgramByte
            ? std::uint32_t(chip.ProgramByteCount() - row.configBytes)
            : row.configAddress;
    }
}

}  // namespace

const ChipClassRow* FindChipClassRow(int family, int subtype)
{
    const ChipClassRow* otherSubtypes = nullptr;
    for (const ChipClassRow& row : ChipClassTable()) {
        if (row.family != family)
            continue;
        if (row.subtypes.empty()) {
            if (!Lists(row.otherClassSubtypes, subtype))
                otherSubtypes = &row;
        } else if (Lists(row.subtypes, subtype)) {
            return &row;
        }
    }
    return otherSubtypes;
}

std::unique_ptr<BaseChip> BuildChip(const ChipClassRow& row)
{
    if (row.prepare)
        row.prepare();
    if (!SizesFit(row)) {
        platform::messageBox(
            QStringLiteral("型号%1的存储区大小与其芯片类不符，无法创建芯片对象！").arg(SelectedMcuText(MCU_Model)),
            QStringLiteral("错误！"));
        return nullptr;
    }
    std::unique_ptr<BaseChip> chip = row.construct();
    ApplyRowSettings(*chip, row);
    return chip;
}
