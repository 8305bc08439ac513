/*
 * Maps a catalogue row to a chip class entry and builds the chip. FindChipClassRow picks the entry
 * by family and subtype, and SizesFit checks the row's width and sizes against that entry's needs
 * and limits. BuildChip then constructs the chip under a ChipRowScope, so the constructor reads
 * the intended row. Afterwards it copies the entry's steps, series, option table and config
 * location into the chip. A row that fails a check gets a message box naming its model, and no
 * chip.
 */
#include "ChipClassTable.h"

#include "chip/catalogue/McuTypeCatalog.h"
#include "platform/Desktop.h"

#include <algorithm>

namespace {

// Largest image a catalogue row may ask for.
constexpr std::int64_t kMaxImageBytes = 16 * 1024 * 1024;
// The HEX reader folds addresses at 0x40000, so a program image stops there.
constexpr std::int64_t kMaxProgramBytes = 0x40000;
// Widths of 1 to 32 bits, so 1 to 4 bytes per word.
constexpr int kMinInsWidth = 1;
constexpr int kMaxInsWidth = 32;

bool Lists(const std::vector<int>& subtypes, int subtype)
{
    return std::ranges::find(subtypes, subtype) != subtypes.end();
}

bool SizeFits(int words, std::int64_t bytes, std::int64_t needed, std::int64_t largest = kMaxImageBytes)
{
    // needed is the least the class reads into, and largest the cap. A negative count fails even
    // though ImageBytes would take it as 0.
    return words >= 0 && bytes <= largest && bytes >= needed;
}

bool WidthFits(int catalogueRow)
{
    const int width = McuNumber(MCU_InsWidth, catalogueRow);
    return width >= kMinInsWidth && width <= kMaxInsWidth;
}

// The sizes of the catalogue row suit the class.
bool SizesFit(const ChipClassRow& row, int catalogueRow)
{
    const int width = McuNumber(MCU_InsWidth, catalogueRow);
    const int romWords = McuNumber(ROM_Size, catalogueRow);
    const int optionWords = McuNumber(Option_Size, catalogueRow);
    const int dataBytes = McuNumber(EEPROM_Size, catalogueRow);
    const std::int64_t programBytes = BaseChip::ImageBytes(romWords, width);

    std::int64_t programNeeded = row.needs.program;
    if (row.configBytes > 0) {
        // Config at the last byte needs only configBytes of program; a fixed address needs address
        // plus size: 2 bytes at 0x7FE need 0x800.
        const std::int64_t configEnd = row.configAddress == kConfigAtLastProgramByte
            ? row.configBytes
            : std::int64_t(row.configAddress) + row.configBytes;
        programNeeded = std::max(programNeeded, configEnd);
    }
    // Program bytes are capped at 0x40000, option and data at 16 MB.
    return width >= row.widths.low && width <= row.widths.high
        && SizeFits(romWords, programBytes, programNeeded, kMaxProgramBytes)
        && SizeFits(optionWords, BaseChip::ImageBytes(optionWords, width), row.needs.option)
        && SizeFits(dataBytes, dataBytes, row.needs.data);
}

void ApplyRowSettings(BaseChip& chip, const ChipClassRow& row)
{
    chip.m_wStepMask = row.stepMask;
    chip.m_wSteps = row.steps;
    chip.m_strSeries = QString::fromUtf8(row.series);
    // A zero here keeps the constructor's count from m_nOptionSize.
    if (row.optionUnits > 0)
        chip.m_nOptionUnits = row.optionUnits;
    chip.m_pOptionItems = row.optionItems;
    chip.m_nOptionItemCount = row.optionItemCount;
    if (row.configBytes > 0) {
        chip.m_bOptionInProgram = true;
        chip.m_nConfigBytes = row.configBytes;
        // Example: 2048 program bytes and 2 config bytes give offset 2046. SizesFit has already
        // ensured the program holds configBytes.
        chip.m_nConfigAddress = row.configAddress == kConfigAtLastProgramByte
            ? std::uint32_t(chip.ProgramByteCount() - row.configBytes)
            : row.configAddress;
    }
}

}  // namespace

const ChipClassRow* FindChipClassRow(int family, int subtype)
{
    // A catch-all entry (no subtypes) covers its family except its otherClassSubtypes. A listing
    // entry returns at once, so it beats any catch-all; among catch-alls the last match wins.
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
    // prepare runs before the selected row is read; the overload taking a row skips it.
    if (row.prepare)
        row.prepare();
    return BuildChip(row, g_nMcuIndex);
}

std::unique_ptr<BaseChip> BuildChip(const ChipClassRow& row, int catalogueRow)
{
    const QString model = g_McuTypeCatalog.text(MCU_Model, catalogueRow);
    if (!WidthFits(catalogueRow)) {
        platform::messageBox(QStringLiteral("型号%1的指令位宽超出%2至%3，无法创建芯片对象！")
                                 .arg(model)
                                 .arg(kMinInsWidth)
                                 .arg(kMaxInsWidth),
                             QStringLiteral("错误！"));
        return nullptr;
    }
    if (!SizesFit(row, catalogueRow)) {
        platform::messageBox(QStringLiteral("型号%1的存储区大小与其芯片类不符，无法创建芯片对象！").arg(model),
                             QStringLiteral("错误！"));
        return nullptr;
    }
    // The scope lasts through ApplyRowSettings and ends with this function.
    const ChipRowScope scope(catalogueRow);
    std::unique_ptr<BaseChip> chip = row.construct();
    ApplyRowSettings(*chip, row);
    return chip;
}

const ChipClassRow* ChipClassRowOf(int catalogueRow)
{
    return FindChipClassRow(McuNumber(MCU_Class, catalogueRow), McuNumber(MCU_SubClass, catalogueRow));
}

std::unique_ptr<BaseChip> BuildChipForCatalogueRow(int catalogueRow)
{
    const ChipClassRow* row = ChipClassRowOf(catalogueRow);
    // Null without a class entry, with no message in that case.
    return row ? BuildChip(*row, catalogueRow) : nullptr;
}
