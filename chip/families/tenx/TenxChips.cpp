/*
 * Implements the family-19 chip: it loads HEX or binary program files into the program and option
 * images, loads the EEPROM data file, and edits options through the item tables defined here.
 * LoadProgramFile clears the checksum fields and zeroes both images before reading, so nothing of
 * an earlier file survives a new load. The four tables map bit masks of option word 1 to named
 * choices.
 */
#include "TenxChips.h"

#include "WordHexRecord.h"
#include "chip/loaders/EepromDataFile.h"
#include "chip/loaders/ProgramImageLoads.h"
#include "chip/loaders/RecordFile.h"
#include "chip/loaders/RecordReaders.h"
#include "chip/options/ItemTableOptions.h"
#include "chip/options/OptionItem.h"

#include <algorithm>

TENXChip::TENXChip() : BaseChip(0) {}

void TENXChip::ResetImage()
{
    std::ranges::fill(ProgramImage(), 0x00);
    std::ranges::fill(OptionImage(), 0x00);
}

LoadResult TENXChip::LoadProgramFile(platform::Controls& window, const ProgramFile& file)
{
    ClearChecksumFields(window);
    ResetImage();
    const QString suffix = file.suffix();
    LoadResult result = LoadOpenError;
    if (suffix == QLatin1String("hex")) {
        // Each line goes to ReadWordHexRecord with the ROM size as the word count; a negative
        // m_nRomSize is treated as 0.
        const int code = ReadRecordLines(file.bytes, [this](std::string_view line, int lineNumber) {
            return ReadWordHexRecord(ProgramImage(), OptionImage(), std::uint64_t(std::max(m_nRomSize, 0)), line,
                                     lineNumber);
        });
        // Only a reached end record counts as success; a refusal or a missing end record is
        // reported with the length message.
        result = code == RecordEnd ? LoadOk : LoadWrongLength;
        if (result != LoadOk)
            ReportHexLoadFailure(window, QStringLiteral("打开Hex文件错误或Hex文件的长度超出了所选芯片的容量！"));
    } else if (suffix == QLatin1String("bin")) {
        // A binary file fills only the program image; any other suffix leaves the result at
        // LoadOpenError.
        result = LoadBinaryImage(ProgramImage(), file);
    }
    if (result != LoadOk)
        return result;
    // The images are shown only after a successful load.
    ShowImages(window);
    return LoadOk;
}

ProgramFileReach TENXChip::ReachOfProgramFile(const QString& suffix) const
{
    return HexOrBinaryReach(suffix, ProgramImage().size());
}

LoadResult TENXChip::LoadDataFile(platform::Controls& window)
{
    return LoadEepromDataFile(*this, window);
}

void TENXChip::EditOptions(platform::Controls& window)
{
    EditItemTableOptions(*this, window);
}

void TENXChip::OnOptionEntryChange(QDialog* dialog, int mode)
{
    ApplyItemTableChoice(*this, dialog, mode);
}

namespace {

// Each choice pairs a label with a value for the item's masked bits; kWdteD skips the value 2.
const OptionChoice kProtect[] = {{"Disable", 0}, {"Enable", 1}};
const OptionChoice kXrste[] = {{"Disable, PA7 as input", 0}, {"Pin Reset Enable", 1}};
const OptionChoice kWdteA[] = {{"WDT Disable", 0}, {"WDT Always Enable", 1}};
const OptionChoice kLvreB[] = {{"LVR 1.6V and Disable in IDLE/STOP mode", 0}};
const OptionChoice kLvreC[] = {{"LVR 1.1V and Disable in IDLE/STOP mode", 1}};
const OptionChoice kWdteB[] = {{"Disable", 0}, {"Enable in FAST/SLOW mode and Disable in IDLE/STOP mode", 1}};
const OptionChoice kEnableDisable[] = {{"Enable", 0}, {"Disable", 1}};
const OptionChoice kWdteD[] = {
    {"Always Enable", 0}, {"Enable in FAST/SLOW mode, Disable in IDLE/STOP mode", 1}, {"Disable", 3}};
const OptionChoice kLvr[] = {
    {"LV Reset 4.50V", 0},  {"LV Reset 4.30V", 1},  {"LV Reset 4.20V", 2},  {"LV Reset 4.00V", 3},
    {"LV Reset 3.85V", 4},  {"LV Reset 3.70V", 5},  {"LV Reset 3.55V", 6},  {"LV Reset 3.40V", 7},
    {"LV Reset 3.25V", 8},  {"LV Reset 3.10V", 9},  {"LV Reset 2.95V", 10}, {"LV Reset 2.80V", 11},
    {"LV Reset 2.65V", 12}, {"LV Reset 2.50V", 13}, {"LV Reset 2.35V", 14}, {"LV Reset 2.25V", 15},
};
const OptionChoice kResetD[] = {{"Pin Reset Enable", 0}, {"Disable, PA7 as input", 1}};

template <std::size_t N>
OptionItem Item(const char* name, std::uint32_t mask, const OptionChoice (&choices)[N])
{
    // The choice count N comes from the array, so each table's size is fixed at compile time.
    return {QString::fromUtf8(name), 1, int(N), 1, mask, choices};
}

}  // namespace

std::span<const OptionItem> TenxOptionItemsA()
{
    // The static arrays let the returned span stay valid after the call.
    static const OptionItem items[] = {
        Item("PROTECT", 0x2000, kProtect), Item("XRSTE", 0x1000, kXrste), Item("WDTE", 0x0200, kWdteA)};
    return items;
}

std::span<const OptionItem> TenxOptionItemsB()
{
    // Tables B and C differ only in their single LVRE choice, value 0 in B and value 1 in C.
    static const OptionItem items[] = {Item("PROTECT", 0x2000, kProtect), Item("XRSTE", 0x1000, kXrste),
                                       Item("LVRE", 0x0800, kLvreB), Item("WDTE", 0x0200, kWdteB)};
    return items;
}

std::span<const OptionItem> TenxOptionItemsC()
{
    static const OptionItem items[] = {Item("PROTECT", 0x2000, kProtect), Item("XRSTE", 0x1000, kXrste),
                                       Item("LVRE", 0x0800, kLvreC), Item("WDTE", 0x0200, kWdteB)};
    return items;
}

std::span<const OptionItem> TenxOptionItemsD()
{
    // Table D uses the high bits: PROTECT is bit 15, Reuse bit 14, WDTE bits 13-12, LVR bits 11-8
    // with sixteen levels, and RESET bit 7.
    static const OptionItem items[] = {Item("PROTECT", 0x8000, kEnableDisable), Item("Reuse", 0x4000, kEnableDisable),
                                       Item("WDTE", 0x3000, kWdteD), Item("LVR", 0x0F00, kLvr),
                                       Item("RESET", 0x0080, kResetD)};
    return items;
}
