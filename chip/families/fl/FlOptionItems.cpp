/*
 * Defines the option item tables that the item-table helpers use for Chip_VQ17A04 and Chip_VQ1228.
 * Each item names an option, the option word it lives in, the mask of its bits and the named
 * values that field may hold. Every choice value fits in the number of bits its mask covers:
 * kLvrVoltage's 0 to 7 match the three bits of 0x0038. The choice tables are namespace-scope
 * constants, so the pointer each item keeps stays valid.
 */
#include "FlOptionItems.h"

namespace {

template <std::size_t N>
using Choices = std::array<OptionChoice, N>;

template <std::size_t N>
OptionItem Item(const char* name, int word, std::uint32_t mask, const Choices<N>& choices)
{
    // N becomes the choice count, and the stored pointer refers to the table passed in, so only
    // tables that outlive the item may be given.
    return {QString::fromUtf8(name), 1, int(N), word, mask, choices.data()};
}

// VQ17A04
const Choices<2> kEnableDisable{{{"Enable", 0}, {"Disable", 1}}};
// Only field values 0, 1, 2 and 7 have entries; 3 to 6 are not named.
const Choices<4> kOscillator{{{"External 32.768kHz", 0}, {"External Low XTAL", 1}, {"External High XTAL", 2},
                              {"Internal RC", 7}}};
const Choices<4> kHircFrequency{{{"455kHz", 0}, {"1MHz", 1}, {"8MHz", 2}, {"4MHz", 3}}};
const Choices<8> kPowerWdtDelay{{{"PWRT=140us;WDT=72ms", 0}, {"PWRT=140us;WDT=288ms", 1},
                                 {"PWRT=140us;WDT=4.5ms", 2}, {"PWRT=140us;WDT=18ms", 3}, {"PWRT=WDT=72ms", 4},
                                 {"PWRT=WDT=288ms", 5}, {"PWRT=WDT=4.5ms", 6}, {"PWRT=WDT=18ms", 7}}};
const Choices<2> kIob4{{{"IOB4 as I/O", 0}, {"IOB4 as OSCOUT", 1}}};
const Choices<2> kIob3{{{"IOB3 as RESET Pin", 0}, {"IOB3 as I/O", 1}}};
const Choices<2> kDisableEnable{{{"Disable", 0}, {"Enable", 1}}};
// Field value 1 has no entry.
const Choices<3> kInstructionPeriod{{{"8T", 0}, {"2T", 2}, {"4T", 3}}};
const Choices<2> kPowerMode{{{"Power Saving Mode", 0}, {"Normal Mode", 1}}};
const Choices<2> kReadPort{{{"Read From Port", 0}, {"Read From Register", 1}}};
const Choices<2> kSchmidt{{{"Disable Port Schmidt", 0}, {"Enable Port Schmidt", 1}}};
const Choices<2> kDriveCurrent{{{"Strong", 0}, {"Normal", 1}}};
const Choices<2> kSchmittLevels{{{"3.6V / 2.3V", 0}, {"1.77V / 1.1V", 1}}};
const Choices<2> kPullUp{{{"Strong Pull-up", 0}, {"Weak Pull-up", 1}}};
// Values 5 and 6 share one label, so only their values tell the two entries apart.
const Choices<8> kLvrVoltage{{{"2.6V", 0}, {"2.4V", 1}, {"2.2V", 2}, {"1.8V", 3}, {"3.6V", 4}, {"2.0V", 5},
                              {"2.0V", 6}, {"1.7V", 7}}};

// VQ1228
const Choices<2> kCodeProtection{{{"Code Protection ON", 0}, {"Code Protection OFF", 1}}};
// All eight values lie from 8 to 15, so each has the top bit of the four-bit field set.
const Choices<8> kFosc{{{"455KHz IRC mode", 8}, {"1MHz IRC mode", 9}, {"8MHz IRC mode", 10}, {"4MHz IRC mode", 11},
                        {"LF mode", 12}, {"XT mode", 13}, {"HF mode", 14}, {"ERC mode", 15}}};
const Choices<2> kWdt{{{"WDT Disabled", 0}, {"WDT Enabled", 1}}};
const Choices<8> kLvdt{{{"Enable, LVDT voltage=2.6V", 0}, {"Enable, LVDT voltage=2.4V", 1},
                        {"Enable, LVDT voltage=2.2V", 2}, {"Enable, LVDT voltage=1.8V", 3},
                        {"Enable, LVDT voltage=3.6V", 4}, {"Enable, LVDT voltage=2.0V", 5},
                        {"Enable, LVDT voltage=2.0V, controlled by SLEEP", 6}, {"Disable", 7}}};
const Choices<4> kOscd{{{"8 oscillator periods", 0}, {"1 oscillator periods", 1}, {"2 oscillator periods", 2},
                        {"4 oscillator periods", 3}}};
const Choices<2> kPowerSaving{{{"Power saving", 0}, {"Non-power saving", 1}}};
const Choices<2> kReadPortFrom{{{"From Pins", 0}, {"From registers", 1}}};
const Choices<2> kSchmitt{{{"Without Schmitt-trigger", 0}, {"With Schmitt-trigger", 1}}};
const Choices<2> kClockOutput{{{"Instruction clock will be NOT output", 0}, {"Instruction clock will be output", 1}}};
const Choices<2> kRegisterBank{{{"Enable register (0BH~0EH) banks", 0}, {"Disable register (0BH~0EH) banks", 1}}};
// Values 0 and 1 share the label 50ns.
const Choices<4> kSpiInputDelay{{{"50ns", 0}, {"50ns", 1}, {"100ns", 2}, {"0ns", 3}}};
const Choices<2> kIoa7{{{"IOA7 is selected", 0}, {"OSCI is selected", 1}}};
const Choices<2> kIoa6{{{"IOA6 is selected", 0}, {"OSCO is selected", 1}}};
const Choices<2> kIoa5{{{"RSTB is selected", 0}, {"IOA5 is selected", 1}}};
const Choices<2> kIoa4{{{"Both IOA4 and T0CKI is selected", 0}, {"T0CKI is selected", 1}}};
const Choices<2> kPackage{{{"B type(32-pin) is selected", 0}, {"A type(28-pin) is selected", 1}}};

}  // namespace

// Items read option words 0, 1 and 3. PROTECT at word 0 mask 0x0020 is the bit that
// Chip_VQ17A04::IsProtected tests, so Enable (0) is the protected setting; kEnableDisable also
// serves IOB3 Open Drain.
const std::array<OptionItem, 16> g_OptionItemsVQ17A04{
    Item("PROTECT", 0, 0x0020, kEnableDisable),
    Item("Oscillator", 0, 0x0007, kOscillator),
    Item("HIRC Frequency", 0, 0x00C0, kHircFrequency),
    Item("PWR&WDT Delay", 0, 0x0700, kPowerWdtDelay),
    Item("IOB4/OSCOUT", 0, 0x0800, kIob4),
    Item("IOB3/RSTB", 0, 0x1000, kIob3),
    Item("WDT Enable", 1, 0x0001, kDisableEnable),
    Item("Instruction Period", 1, 0x000C, kInstructionPeriod),
    Item("Power Mode", 1, 0x0010, kPowerMode),
    Item("Read Port From", 1, 0x0020, kReadPort),
    Item("Port Schmidt Trigger", 1, 0x0040, kSchmidt),
    Item("IOB3 Open Drain", 1, 0x0080, kEnableDisable),
    Item("I/O Drive Current", 3, 0x0001, kDriveCurrent),
    Item("Schmitt Selection", 3, 0x0002, kSchmittLevels),
    Item("Pull-up Resistor", 3, 0x0004, kPullUp),
    Item("LVR Voltage", 3, 0x0038, kLvrVoltage),
};

// Items read words 0 and 1 only, and need not follow bit order: Schmidtt at 0x0040 comes before
// Clock Output at 0x0020.
const std::array<OptionItem, 16> g_OptionItemsVQ1228{
    Item("PROTECT", 1, 0x0001, kCodeProtection),
    Item("FOSC", 0, 0x000F, kFosc),
    Item("WDT", 0, 0x0010, kWdt),
    Item("LVDT", 0, 0x00E0, kLvdt),
    Item("OSCD", 1, 0x0006, kOscd),
    Item("Power Mode", 1, 0x0008, kPowerSaving),
    Item("Read Port From", 1, 0x0010, kReadPortFrom),
    Item("Schmidtt", 1, 0x0040, kSchmitt),
    Item("Clock Output", 1, 0x0020, kClockOutput),
    Item("Register Bank", 1, 0x0080, kRegisterBank),
    Item("SPI Input Delay", 1, 0x0300, kSpiInputDelay),
    Item("IOA7/OSCI pin", 0, 0x0800, kIoa7),
    Item("IOA6/OSCO pin", 0, 0x0400, kIoa6),
    Item("IOA5/RSTB pin", 0, 0x0200, kIoa5),
    Item("IOA4/T0CKI pin", 0, 0x0100, kIoa4),
    Item("Package Type", 0, 0x1000, kPackage),
};
