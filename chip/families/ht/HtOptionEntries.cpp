#include "HtOptionEntries.h"

#include "chip/options/CConfigDlg.h"
#include "chip/options/OptionItem.h"

#include <QStringList>

#include <array>

namespace {

std::vector<HtOptionEntry> MakeVq18A05Entries()
{
    const std::span<const HtOptionEntry> base = Vq1301OptionEntries();
    std::vector<HtOptionEntry> entries(base.begin(), base.end());
    entries.push_back({"OPA Gain Selection", 14, 5, 3, {"25", "20", "15", "10", "45", "40", "35", "30"}});
    return entries;
}

std::vector<HtOptionEntry> MakeVq18A02Entries()
{
    const std::span<const HtOptionEntry> base = Vq1422OptionEntries();
    std::vector<HtOptionEntry> entries(base.begin(), base.end());
    entries.push_back({"High-current SCOM", 0, 1, 1, {"Disable", "Enable"}});
    return entries;
}

unsigned FieldMask(const HtOptionEntry& entry)
{
    return ((1u << entry.bitCount) - 1) << entry.lowBit;
}

int BoxOfBit(const HtOptionEntry& entry, int bit)
{
    return entry.highBox + (entry.lowBit + entry.bitCount - 1 - bit);
}

}  // namespace

std::span<const HtOptionEntry> Vq1301OptionEntries()
{
    static const std::vector<HtOptionEntry> entries{
        {"Wake-up PA0-7", 1, 0, 8, {}},
        {"Pull-high PA0-7", 2, 0, 8, {}},
        {"Pull-high PB1-5", 3, 0, 5, {}, 1377},
        {"I/O or RESB Function", 3, 6, 1, {"RESB", "IO"}},
        {"IO/SDA, IO/SCL", 3, 7, 1, {"I/O", "I2C"}},
        {"OSC", 4, 0, 2, {"internal RC + IO_a,IO_b", "external RC + IO_b", "external XTAL"}},
        {"OPA", 4, 2, 2,
         {"Disable", "Enable with output to PA1/OPAO/AN8", "Enable with output through OPAR4 to PB3/AN2"}},
        {"OPAN Configuration", 4, 4, 1, {"Input without OPAR3", "Input with OPAR3"}},
        {"OPAP Configuration", 4, 5, 1, {"With OPAR2 to Vss", "Directly to Vss"}},
        {"OPAO Configuration", 4, 6, 1, {"No feedback", "With OPAR1 feedback"}},
        {"I/O or PPG", 4, 7, 1, {"I/O", "PPG"}},
        {"PPGO polarity control", 5, 0, 1, {"PPG Output active high", "PPG Output active low"}},
        {"PPG start count SYNC with clock", 5, 1, 1, {"Synchronized with clock", "Asynchronized with clock"}},
        {"Analog Comparator 0", 5, 2, 1, {"Disable", "Enable"}},
        {"Analog Comparator 1", 5, 3, 1, {"Disable", "Enable"}},
        {"Analog Comparator 2", 5, 4, 2,
         {"Disable", "Enable, CP2N=VR3, CP2P=PA7", "Enable, CP2N=PA6, CP2P=VR2", "Enable, CP2N=PA6, CP2P=PA7"}},
        {"I/O or PWM", 5, 6, 1, {"I/O", "PWM"}},
        {"I/O or IOFF", 5, 7, 1, {"I/O", "IOFF"}},
        {"WDT", 6, 0, 1, {"Enable", "Disable"}},
        {"WDT time-out period", 6, 1, 2, {"2^16/fs", "2^15/fs", "2^14/fs", "2^13/fs"}},
        {"WDT clock source", 6, 3, 1, {"WDTOSC", "Fsys/4"}},
        {"CLRWDT", 6, 4, 1, {"2 instructions", "1 instruction"}},
        {"LVR", 6, 5, 1, {"Disable", "Enable"}},
        {"LVR 2.1/3.0V", 6, 6, 1, {"2.1V", "3.0V"}},
        {"LVD", 6, 7, 1, {"Disable", "Enable"}},
        {"Interrupt vector 0CH source selection", 7, 1, 1, {"external interrupt", "LVD interrupt"}},
        {"Interrupt vector 18H source selection", 7, 2, 1,
         {"Timer/Event Counter 2 interrupt", "A/D Converter interrupt"}},
        {"CMP3 debounce enable", 7, 0, 1, {"Enable", "Disable"}},
        {"CMP2 debounce enable", 7, 3, 1, {"Enable", "Disable"}},
        {"CMP1 debounce enable", 7, 4, 1, {"Enable", "Disable"}},
        {"I/O or PCK output", 7, 6, 1, {"I/O", "PCK"}},
        {"Pull-high PC0-7", 10, 0, 8, {}},
        {"Analog Comparator 3", 13, 0, 2,
         {"Disable", "Enable, CP3N=PC0, CP3P=VR4", "Enable, CP3N=PC1, CP3P=VR4", "Enable, CP3N=PC1, CP3P=VR4"}},
        {"I2C time out selection", 13, 2, 2,
         {"128 WDT OSC clocks", "256 WDT OSC clocks", "512 WDT OSC clocks", "1024 WDT OSC clocks"}},
    };
    return entries;
}

std::span<const HtOptionEntry> Vq18A05OptionEntries()
{
    static const std::vector<HtOptionEntry> entries = MakeVq18A05Entries();
    return entries;
}

std::span<const HtOptionEntry> Vq1422OptionEntries()
{
    static const std::vector<HtOptionEntry> entries{
        {"PA7/RESB", 1, 0, 1, {"RESB", "PA7"}},
        {"HIRC frequency", 1, 1, 2, {"4MHz", "8MHz", "12MHz"}, 1375, {0, 2, 3}},
        {"OSC", 1, 3, 2,
         {"internal RC + PA5/PA6", "internal RC + external RTC", "external XTAL", "external RC + PA5"}},
        {"LVR voltage", 2, 0, 2, {"2.1V", "3.15V", "4.2V"}},
        {"LVR", 2, 2, 1, {"Disable", "Enable"}},
        {"WDT clock source", 2, 4, 2, {"WDT OSC", "Fsys/4", "RTC OSC"}, 1375, {0, 2, 3}},
        {"CLRWDT", 2, 6, 1, {"2 instructions", "1 instruction"}},
        {"WDT", 2, 7, 1, {"Enable", "Disable"}},
    };
    return entries;
}

std::span<const HtOptionEntry> Vq18A02OptionEntries()
{
    static const std::vector<HtOptionEntry> entries = MakeVq18A02Entries();
    return entries;
}

std::span<const HtOptionEntry> Vq1618OptionEntries()
{
    static const std::vector<HtOptionEntry> entries{
        {"OSC", 1, 0, 1, {"internal RC", "external XTAL"}},
        {"system frequency", 1, 1, 2, {"8MHz", "16MHz", "12MHz"}},
        {"Fsub clock source", 1, 3, 1, {"LIRC", "RTC"}},
    };
    return entries;
}

std::span<const OptionItem> Vq18A04OptionItems()
{
    static const OptionChoice kOscMode[] = {{"HIRC", 0}, {"ERC", 1}, {"XTAL", 2}};
    static const OptionChoice kPa7Out[] = {{"PWM", 0}, {"CTP", 1}};
    static const OptionChoice kDisableEnable[] = {{"Disable", 0}, {"Enable", 1}};
    static const OptionChoice kLvrVoltage[] = {{"2.1V", 0}, {"3.0V", 1}};
    static const OptionChoice kWdtClock[] = {{"WDTOSC", 0}, {"1/4 Fsys", 1}};
    static const OptionChoice kWdtPeriod[] = {{"2^16 Fs", 0}, {"2^15 Fs", 1}, {"2^14 Fs", 2}, {"2^13 Fs", 3}};
    static const OptionChoice kWdt[] = {{"Enable", 0}, {"Disable", 1}};
    static const OptionChoice kTmr0[] = {{"TMR0 Interrupt", 0}, {"TB1 Interrupt", 1}};
    static const OptionChoice kTmr2[] = {{"TMR2 Interrupt", 0}, {"AD Interrupt", 1}};
    static const OptionChoice kExtLvd[] = {{"External Interrupt", 0}, {"LVD Interrupt", 1}};
    static const OptionItem kItems[] = {
        {"OSC Mode", 1, 3, 4, 0x03, kOscMode},
        {"PA7 Out Sel", 1, 2, 5, 0x02, kPa7Out},
        {"LVD", 1, 2, 6, 0x80, kDisableEnable},
        {"LVR Voltage", 1, 2, 6, 0x40, kLvrVoltage},
        {"LVR", 1, 2, 6, 0x20, kDisableEnable},
        {"WDTCLK", 1, 2, 6, 0x08, kWdtClock},
        {"WDT Period", 1, 4, 6, 0x06, kWdtPeriod},
        {"WDT", 1, 2, 6, 0x01, kWdt},
        {"PA4 as PCK", 1, 2, 7, 0x40, kDisableEnable},
        {"TMR0/TB1 Interrupt Sel", 1, 2, 5, 0x01, kTmr0},
        {"TMR2/AD Interrupt Sel", 1, 2, 7, 0x04, kTmr2},
        {"Ext/LVD Interrupt Sel", 1, 2, 7, 0x02, kExtLvd},
    };
    return kItems;
}

int HtEntryChoiceOfField(const HtOptionEntry& entry, unsigned field)
{
    if (entry.values.empty())
        return field < entry.labels.size() ? int(field) : -1;
    // Non-linear fields: the last label whose value is not above the field,
    // so that 1 shows like 0 ("4MHz", "WDT OSC").
    int choice = -1;
    for (std::size_t i = 0; i < entry.values.size(); ++i) {
        if (unsigned(entry.values[i]) == field)
            return int(i);
        if (unsigned(entry.values[i]) < field)
            choice = int(i);
    }
    return choice;
}

void FillHtOptionEntries(CConfigDlg& dialog, std::span<const HtOptionEntry> entries)
{
    for (const HtOptionEntry& entry : entries)
        dialog.AddEntry(QString::fromUtf8(entry.name));
}

void ExchangeHtOptionEntry(CConfigDlg& dialog, std::span<const HtOptionEntry> entries, int mode,
                           std::span<std::uint8_t> words)
{
    const int selected = dialog.SelectedEntry();
    if (mode == 1 && selected >= 0) {
        dialog.ShowEntryName(dialog.EntryName(selected));
        if (std::size_t(selected) >= entries.size())
            return;
        const HtOptionEntry& entry = entries[std::size_t(selected)];
        const std::size_t at = std::size_t(entry.word) * 2;
        const unsigned byte = at < words.size() ? words[at] : 0u;
        if (entry.labels.empty()) {
            for (int bit = entry.lowBit; bit < entry.lowBit + entry.bitCount; ++bit)
                dialog.ShowBox(BoxOfBit(entry, bit), (byte >> bit) & 1u);
        } else {
            QStringList labels;
            for (const char* label : entry.labels)
                labels << QString::fromUtf8(label);
            dialog.ShowChoices(labels, HtEntryChoiceOfField(entry, (byte & FieldMask(entry)) >> entry.lowBit));
        }
    } else if (mode == 0) {
        if (selected >= 0 && std::size_t(selected) < entries.size()) {
            const HtOptionEntry& entry = entries[std::size_t(selected)];
            const std::size_t at = std::size_t(entry.word) * 2;
            if (at < words.size()) {
                unsigned byte = words[at];
                if (entry.labels.empty()) {
                    for (int bit = entry.lowBit; bit < entry.lowBit + entry.bitCount; ++bit)
                        byte = dialog.IsBoxChecked(BoxOfBit(entry, bit)) ? byte | (1u << bit) : byte & ~(1u << bit);
                } else if (const int choice = dialog.SelectedChoice(); choice >= 0) {
                    const unsigned field = entry.values.empty() ? unsigned(choice) : unsigned(entry.values[choice]);
                    byte = (byte & ~FieldMask(entry)) | ((field << entry.lowBit) & FieldMask(entry));
                }
                words[at] = std::uint8_t(byte);
            }
        }
        dialog.ShowOptionText(words);
    }
}
