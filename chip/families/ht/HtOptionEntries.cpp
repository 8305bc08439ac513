/*
 * Holds the static option entry tables of the HT classes and the option item table of VQ18A04.
 * Each table is a function-local static built on first call, so the returned spans stay valid for
 * the life of the program. The VQ18A05 and VQ18A02 tables copy the VQ1301 and VQ1422 lists and add
 * one entry each.
 */
#include "HtOptionEntries.h"

#include "chip/options/OptionItem.h"

#include <array>

namespace {

std::vector<OptionEntry> MakeVq18A05Entries()
{
    const std::span<const OptionEntry> base = Vq1301OptionEntries();
    std::vector<OptionEntry> entries(base.begin(), base.end());
    // Appended after every VQ1301 entry, so it is always last in the VQ18A05 list.
    entries.push_back({"OPA Gain Selection", 14, 5, 3, {"25", "20", "15", "10", "45", "40", "35", "30"}});
    return entries;
}

std::vector<OptionEntry> MakeVq18A02Entries()
{
    const std::span<const OptionEntry> base = Vq1422OptionEntries();
    std::vector<OptionEntry> entries(base.begin(), base.end());
    // The values 0, 1, 1 line up with kHighCurrentScom, bit 0x02 of option byte 0, which
    // Chip_VQ18A02 sets on every load.
    entries.push_back({"High-current SCOM", 0, 1, 1, {"Disable", "Enable"}});
    return entries;
}

}  // namespace

std::span<const OptionEntry> Vq1301OptionEntries()
{
    // An entry with an empty name list covers a whole bit group, such as the wake-up and pull-high
    // groups. Every other entry has at most two to the power of its third number of names, e.g.
    // two names for 1 and four for 2.
    static const std::vector<OptionEntry> entries{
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
    // The span refers to the static vector, so it stays valid after the return.
    return entries;
}

std::span<const OptionEntry> Vq18A05OptionEntries()
{
    // Built once from a copy of the VQ1301 list; later calls return the same vector.
    static const std::vector<OptionEntry> entries = MakeVq18A05Entries();
    return entries;
}

std::span<const OptionEntry> Vq1422OptionEntries()
{
    // HIRC frequency and WDT clock source have three names for a two-bit field; their trailing
    // lists give one value per name and skip 1.
    static const std::vector<OptionEntry> entries{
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
    // The VQ1422 and VQ1223 classes both take this list.
    return entries;
}

std::span<const OptionEntry> Vq18A02OptionEntries()
{
    static const std::vector<OptionEntry> entries = MakeVq18A02Entries();
    return entries;
}

std::span<const OptionEntry> Vq1618OptionEntries()
{
    // All three entries share the second number 1; system frequency has three names for a two-bit
    // field and no trailing list.
    static const std::vector<OptionEntry> entries{
        {"OSC", 1, 0, 1, {"internal RC", "external XTAL"}},
        {"system frequency", 1, 1, 2, {"8MHz", "16MHz", "12MHz"}},
        {"Fsub clock source", 1, 3, 1, {"LIRC", "RTC"}},
    };
    return entries;
}

std::span<const OptionItem> Vq18A04OptionItems()
{
    // Each choice pairs a name with its value; kWdt maps Enable to 0 and Disable to 1, the reverse
    // of kDisableEnable.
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
    // In each item the third number equals its choice count, e.g. 3 for OSC Mode and 4 for WDT
    // Period, and the mask has room for the values, e.g. 0x06 for 0..3. Any two items that share
    // the fourth number have disjoint masks, e.g. 0x80, 0x40, 0x20, 0x08, 0x06 and 0x01 for 6.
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
    // The static array converts to a span that stays valid for every caller.
    return kItems;
}
