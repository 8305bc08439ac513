/*
 * Converts option fields of W0 to W2 to and from dialog choice indexes. Each ElanChoiceField maps
 * every raw field value to a shown choice through indexOfValue, and each choice back to a value
 * through valueOfIndex. FieldValue and SetFieldValue extract and replace a field through its mask,
 * and DecodeChoice and EncodeChoice build on them. Static tables describe the list dialog and both
 * button dialogs and are built once, so the returned references stay valid.
 * ApplyElan520CrystalRule adjusts words after an encode, and ElanOptionWordsText formats the
 * five-word line.
 */
#include "ElanOptionCodec.h"

#include "ElanDialogIds.h"
#include "chip/options/BitField.h"

#include <numeric>

namespace {

std::uint32_t ElanMask(ElanBits bits)
{
    return BitsMask(bits.low, bits.width);
}

// Value i shows choice i and choice i writes i.
ElanChoiceField IndexField(int controlId, ElanBits bits)
{
    // 2^width entries; for example, width 2 gives {0, 1, 2, 3}, and the same list serves both
    // directions.
    std::vector<int> shown(std::size_t(1) << bits.width);
    std::iota(shown.begin(), shown.end(), 0);
    return {controlId, bits, shown, std::vector<unsigned>(shown.begin(), shown.end())};
}

// One bit whose first choice stands for 1 and second for 0: a radio pair, or
// a check box checked when the bit is clear.
ElanChoiceField InvertedBit(int controlId, ElanBits bits)
{
    // Value 0 shows choice 1 and value 1 shows choice 0; choice 0 writes 1 and choice 1 writes 0.
    return {controlId, bits, {1, 0}, {1, 0}};
}

// A check box checked when W0 bits 2-0 are not 111; checked writes 000.
ElanChoiceField ProtectCheck()
{
    // Values 0 to 6 of W0 bits 2-0 show checked and 7 shows unchecked. Unchecked writes 7 and
    // checked writes 0; for example, W0 0x1FF8 shows the box checked.
    return {elandlg::Protect, {0, 0, 3}, {1, 1, 1, 1, 1, 1, 1, 0}, {7, 0}};
}

}  // namespace

unsigned FieldValue(const ElanWords& words, ElanBits bits)
{
    // bits.word selects the array element, so it must be 0, 1 or 2.
    return FieldOf(words[std::size_t(bits.word)], ElanMask(bits));
}

void SetFieldValue(ElanWords& words, ElanBits bits, unsigned value)
{
    std::uint16_t& word = words[std::size_t(bits.word)];
    word = WithField(word, ElanMask(bits), value);
}

int DecodeChoice(const ElanChoiceField& field, const ElanWords& words)
{
    // The raw value indexes the table directly, so indexOfValue needs 2^width entries; a -1 entry
    // is returned as it stands.
    return field.indexOfValue[FieldValue(words, field.bits)];
}

void EncodeChoice(const ElanChoiceField& field, int index, ElanWords& words)
{
    // Nothing is written for a choice of -1 or past the table, so a value showing no choice, such
    // as 520 TypeSelection 01, keeps its bits.
    if (index < 0 || std::size_t(index) >= field.valueOfIndex.size())
        return;
    SetFieldValue(words, field.bits, field.valueOfIndex[std::size_t(index)]);
}

const ElanChoiceField& ElanProtectList(ElanProtectSense sense)
{
    // Entries "ON", "OFF".
    static const ElanChoiceField clearMeansOn{elandlg::Protected, {0, 0, 3}, {0, 0, 0, 0, 0, 0, 0, 1}, {0, 7}};
    // With ClearMeansOff, only value 000 shows "OFF" and writes 0, and "ON" writes 7; with
    // ClearMeansOn, only 111 shows "OFF".
    static const ElanChoiceField clearMeansOff{elandlg::Protected, {0, 0, 3}, {1, 0, 0, 0, 0, 0, 0, 0}, {7, 0}};
    return sense == ElanProtectSense::ClearMeansOn ? clearMeansOn : clearMeansOff;
}

const std::vector<ElanListField>& ElanListFields()
{
    using namespace elandlg;
    // Rows appear in table order, and each list's entry count matches its valueOfIndex size; for
    // example, IRC_frequency has 2 bits and 4 entries.
    static const std::vector<ElanListField> fields{
        {IndexField(PackageType, {0, 11, 2}),
         "Package Type",
         {"10 Pin(P60~P66,P54,P56,P57 OutPut Low)", "14 Pin(P62~P65,P56,P57 OutPut Low)",
          "16 Pin(P56,P57 OutPut Low)", "20 Pin"}},
        {IndexField(WakeClock, {0, 10, 1}), "WK_CLK", {"32 clock", "8 clock"}},
        {IndexField(Clks, {0, 9, 1}), "CLKS", {"2 clocks", "4 clocks"}},
        {IndexField(ResetLevel, {0, 7, 2}), "VDD Reset/\rRelease Level",
         {"4.0V/4.2V", "3.5V/3.7V", "2.7V/2.9V", "NA/Default"}},
        {IndexField(ResetEnable, {0, 6, 1}), "RESETEN", {"Enable", "Disable"}},
        {IndexField(Enwdt, {0, 5, 1}), "ENWDT", {"Enable", "Disable"}},
        {IndexField(Nrhl, {0, 4, 1}), "NRHL", {"8/fc", "32/fc"}},
        {IndexField(Nre, {0, 3, 1}), "NRE", {"Disable", "Enable"}},
        {ElanProtectList(ElanProtectSense::ClearMeansOn), "Protected", {"ON", "OFF"}},
        {IndexField(IrcFrequency, {1, 5, 2}), "IRC_frequency", {"1MHz", "8MHz", "16MHz", "4MHz"}},
        // Values 8 to 15 all show the last entry, which writes 15.
        {{Oscillator, {1, 1, 4}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 8, 8, 8, 8, 8, 8, 8}, {0, 1, 2, 3, 4, 5, 6, 7, 15}},
         "OSC",
         {"ERC1(P70/RCOUT functions as P70)", "ERC2(P70/RCOUT functions as RCOUT)",
          "IRC1(P70/RCOUT functions as P70)", "IRC2(P70/RCOUT functions as RCOUT)", "LXT1(1MHz~100KHz)",
          "HXT1(16MHz~12MHz)", "LXT2(32KHz)", "HXT2(12MHz~6MHz)", "XT(6MHz~1MHz)(Default)"}},
        {IndexField(RcOut, {1, 0, 1}), "RCOUT", {"Open_drain", "System_clk"}},
        {IndexField(Sfs, {2, 9, 1}), "SFS", {"128KHz", "16KHz"}},
        {IndexField(Hlp, {2, 5, 1}), "HLP", {"Low(<=400KHz)", "High(>400KHz)"}},
        {IndexField(WdtPrescaler, {2, 3, 1}), "WDTPS0", {"4.5ms", "18ms"}},
        {IndexField(CustomerId, {2, 0, 3}), "Customer ID", {"0", "1", "2", "3", "4", "5", "6", "7"}},
    };
    return fields;
}

const std::vector<ElanChoiceField>& Elan468Fields()
{
    using namespace elandlg;
    // MainOscillator shows value 3 and value 2 both as "PLL type" (choice 0), which writes 3;
    // value 1 shows Crystal and value 0 shows RC.
    static const std::vector<ElanChoiceField> fields{
        ProtectCheck(),
        InvertedBit(EnwdtCheck, {0, 7, 1}),
        // "PLL type", "Crystal type", "RC type".
        {MainOscillator, {0, 4, 2}, {2, 1, 0, 0}, {3, 1, 0}},
        InvertedBit(SubOscillator, {0, 6, 1}),
        InvertedBit(JumpCycles, {0, 9, 1}),
        InvertedBit(Hlfs468, {0, 8, 1}),
        InvertedBit(Hlp468, {0, 3, 1}),
    };
    return fields;
}

const std::vector<ElanChoiceField>& Elan520Fields()
{
    using namespace elandlg;
    // OscillatorType reverses its values, so value 7 is radio 0. In LvrVoltage, values 0 to 3 all
    // show "Disable", which writes 0, and 111 shows no radio and is left as it is.
    static const std::vector<ElanChoiceField> fields{
        ProtectCheck(),
        InvertedBit(EnwdtCheck, {0, 7, 1}),
        // "LQFP48" 11, "LQFP/QFP44" 10, "SDIP/SOP32" 00; 01 shows none.
        {TypeSelection, {0, 11, 2}, {2, -1, 1, 0}, {3, 2, 0}},
        {OscillatorType, {0, 4, 3}, {7, 6, 5, 4, 3, 2, 1, 0}, {7, 6, 5, 4, 3, 2, 1, 0}},
        // "Disable" for bit 10 clear; 110, 101, 100; 111 shows none.
        {LvrVoltage, {0, 8, 3}, {0, 0, 0, 0, 3, 2, 1, -1}, {0, 6, 5, 4}},
        InvertedBit(Hlfs520, {1, 5, 1}),
        InvertedBit(Hlp520, {0, 3, 1}),
        {CrystalFrequency, kElan520CrystalBits, {3, 2, 1, 0}, {3, 2, 1, 0}},
        InvertedBit(ResetPin, {1, 0, 1}),
    };
    return fields;
}

bool ApplyElan520CrystalRule(ElanWords& words)
{
    // Nothing changes when the frequency is already 3 or W0 bit 4 is set. For example, with bit 4
    // clear and frequency bits 01, the bits become 11 and the call returns true.
    if (FieldValue(words, kElan520CrystalBits) == 3 || FieldValue(words, kElan520MainCrystalBit) == 1)
        return false;
    SetFieldValue(words, kElan520CrystalBits, 3);
    return true;
}

QString ElanOptionWordsText(std::uint16_t w0, std::uint16_t w1, std::uint16_t w2, std::uint16_t word3,
                            std::uint16_t word4)
{
    // Each word is four upper-case hex digits and a space, so 0x1FFF becomes "1FFF " and the line
    // is 25 characters.
    return QString::asprintf("%04X %04X %04X %04X %04X ", w0, w1, w2, word3, word4);
}
