/*
 * Converts between option words 0 and 1 and the control fields of the E53 and U83 option dialogs,
 * and formats the words as hex text. Decoding turns bit fields into list indexes and radio
 * choices; encoding writes each selected field back through WithField and WithFlag into the words
 * it is given.
 */
#include "FlOptionCodec.h"

#include "chip/options/BitField.h"

#include <array>

namespace {

bool Bit(std::uint16_t word, std::uint16_t mask)
{
    return (word & mask) != 0;
}

bool Selected(int index, int count)
{
    return index >= 0 && index < count;
}

// A field written from a list or radio pair whose index selects one of `values`.
template <std::size_t N>
void SetChoice(std::uint16_t& word, std::uint16_t mask, int index, const std::array<unsigned, N>& values)
{
    // An index of -1 or past the table leaves the field's bits as they were.
    if (Selected(index, int(N)))
        word = WithField(word, mask, values[std::size_t(index)]);
}

// Index of a list whose entries run from the field's top value down.
int Descending(unsigned field, unsigned top)
{
    // Under top 7, field 7 gives index 0 and field 0 gives index 7.
    return int(top - field);
}

// kFirstButtonSets writes 1 when the first button is chosen, kSecondButtonSets when the second is.
constexpr std::array<unsigned, 2> kFirstButtonSets{1, 0};
constexpr std::array<unsigned, 2> kSecondButtonSets{0, 1};

}  // namespace

E53OptionFields DecodeE53Options(FlOptionWords words)
{
    const std::uint16_t w0 = words.word0;
    const std::uint16_t w1 = words.word1;
    const unsigned period = FieldOf(w1, 0x000C);
    // Fields 1 and 0 give indexes 6 and 7, past the six-entry list, so they decode as no
    // selection.
    const int oscillator = Descending(FieldOf(w0, 0x0007), 7);
    // Instruction period field 3 gives index 0 and 2 gives 1, while both 1 and 0 give 2, which
    // encodes back as 0.
    return {
        .oscillator = oscillator <= 5 ? oscillator : -1,
        .lowVoltage = Descending(FieldOf(w0, 0x0038), 7),
        .ircMode = Descending(FieldOf(w0, 0x00C0), 3),
        .pwrtWdt = Descending(FieldOf(w0, 0x0700), 7),
        .instructionPeriod = period == 3 ? 0 : period == 2 ? 1 : 2,
        .word1Bit11 = int(Bit(w1, 0x0800)),
        .security = !(Bit(w1, 0x0002) && Bit(w1, 0x0400)),
        .wdt = Bit(w1, 0x0001),
        .schmitt = Bit(w1, 0x0040),
        .iob4Pin = Bit(w0, 0x0800) ? 0 : 1,
        .iob3Pin = Bit(w0, 0x1000) ? 0 : 1,
        .powerMode = Bit(w1, 0x0010) ? 0 : 1,
        .readPort = Bit(w1, 0x0020) ? 0 : 1,
        .iob3OpenDrain = Bit(w1, 0x0080) ? 1 : 0,
    };
}

FlOptionWords EncodeE53Options(const E53OptionFields& fields, FlOptionWords words)
{
    std::uint16_t& w0 = words.word0;
    std::uint16_t& w1 = words.word1;
    SetChoice(w0, 0x1000, fields.iob3Pin, kFirstButtonSets);
    SetChoice(w0, 0x0800, fields.iob4Pin, kFirstButtonSets);
    SetChoice<8>(w0, 0x0700, fields.pwrtWdt, {7, 6, 5, 4, 3, 2, 1, 0});
    SetChoice<4>(w0, 0x00C0, fields.ircMode, {3, 2, 1, 0});
    SetChoice<8>(w0, 0x0038, fields.lowVoltage, {7, 6, 5, 4, 3, 2, 1, 0});
    SetChoice<6>(w0, 0x0007, fields.oscillator, {7, 6, 5, 4, 3, 2});
    SetChoice(w1, 0x0080, fields.iob3OpenDrain, kSecondButtonSets);
    w1 = WithFlag(w1, 0x0040, fields.schmitt);
    SetChoice(w1, 0x0020, fields.readPort, kFirstButtonSets);
    SetChoice(w1, 0x0010, fields.powerMode, kFirstButtonSets);
    SetChoice<3>(w1, 0x000C, fields.instructionPeriod, {3, 2, 0});
    // Checking security clears only bit 1 and keeps bit 10; unchecking sets both, and the decode
    // above reads either result back as the same state.
    w1 = fields.security ? WithFlag(w1, 0x0002, false) : WithFlag(w1, 0x0402, true);
    w1 = WithFlag(w1, 0x0001, fields.wdt);
    SetChoice(w1, 0x0800, fields.word1Bit11, kSecondButtonSets);
    return words;
}

U83OptionFields DecodeU83Options(FlOptionWords words)
{
    const std::uint16_t w0 = words.word0;
    const std::uint16_t w1 = words.word1;
    const unsigned xout = FieldOf(w1, 0x000C);
    return {
        .protect = !Bit(w0, 0x0001),
        .wdt = Bit(w0, 0x1000),
        .porTime = int(FieldOf(w0, 0x0006)),
        .cpuClock = int(Bit(w0, 0x0008)) + 2 * int(Bit(w0, 0x2000)),
        .wdtTime = int(FieldOf(w1, 0x0003)),
        .xoutClock = xout >= 2 ? 2 : int(xout),
        .vbus = int(Bit(w1, 0x0010)),
    };
}

FlOptionWords EncodeU83Options(const U83OptionFields& fields, FlOptionWords words)
{
    std::uint16_t& w0 = words.word0;
    std::uint16_t& w1 = words.word1;
    w0 = WithFlag(w0, 0x0001, !fields.protect);
    w0 = WithFlag(w0, 0x1000, fields.wdt);
    SetChoice<4>(w0, 0x0006, fields.porTime, {0, 1, 2, 3});
    if (Selected(fields.cpuClock, 4)) {
        // Index bit 0 goes to word 0 bit 3 and index bit 1 to bit 13; index 2 sets bit 13 and
        // clears bit 3.
        w0 = WithField(w0, 0x0008, unsigned(fields.cpuClock) & 1);
        w0 = WithField(w0, 0x2000, unsigned(fields.cpuClock) >> 1);
    }
    SetChoice<4>(w1, 0x0003, fields.wdtTime, {0, 1, 2, 3});
    // Index 2 writes 3, and decoding maps fields 2 and 3 both to index 2.
    SetChoice<3>(w1, 0x000C, fields.xoutClock, {0, 1, 3});
    SetChoice(w1, 0x0010, fields.vbus, kSecondButtonSets);
    return words;
}

QString E53OptionWordsText(FlOptionWords words, std::span<const std::uint8_t> option)
{
    QString text = QString::asprintf("%04X %04X ", words.word0, words.word1);
    // The loop stops at the first word whose high byte the span lacks; a 9-byte option area shows
    // words 2 and 3, an 11-byte one words 2 to 4.
    for (std::size_t k = 2; k <= 4 && 2 * k + 1 < option.size(); ++k)
        text += QString::asprintf("%04X ", option[2 * k] | (option[2 * k + 1] << 8));
    return text;
}

QString U83OptionWordsText(FlOptionWords words)
{
    return QString::asprintf("%04X %04X ", words.word0, words.word1);
}
