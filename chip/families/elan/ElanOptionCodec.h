#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// Option words W0, W1 and W2.
using ElanWords = std::array<std::uint16_t, 3>;

// `width` bits of option word `word`, from bit `low` up.
struct ElanBits {
    int word;
    int low;
    int width;
};

// An option field edited through one control: a drop-down list, a check box
// (index 0 unchecked, 1 checked) or a radio group (index of the button).
struct ElanChoiceField {
    int controlId;  // the list, the check box, or the first radio of the group
    ElanBits bits;
    std::vector<int> indexOfValue;        // the choice shown for each field value; -1 shows none
    std::vector<unsigned> valueOfIndex;   // the field value each choice writes
};

// The choice the field's bits show, -1 for none.
int DecodeChoice(const ElanChoiceField& field, const ElanWords& words);
// Writes the bits of `index`; a choice of -1 (nothing shown) keeps them.
void EncodeChoice(const ElanChoiceField& field, int index, ElanWords& words);

unsigned FieldValue(const ElanWords& words, ElanBits bits);
void SetFieldValue(ElanWords& words, ElanBits bits, unsigned value);

// A drop-down list of the list-based option dialog.
struct ElanListField {
    ElanChoiceField field;
    const char* label;
    std::vector<const char*> entries;
};

// The sixteen lists in the order of their rows on the dialog.
const std::vector<ElanListField>& ElanListFields();
// How the protection list reads W0 bits 2-0: most models show "ON" unless
// the bits are 111; the inverted ones show "OFF" for 000.
enum class ElanProtectSense { ClearMeansOn, ClearMeansOff };
const ElanChoiceField& ElanProtectList(ElanProtectSense sense);

// The check boxes and radio groups of the two button dialogs.
const std::vector<ElanChoiceField>& Elan468Fields();
const std::vector<ElanChoiceField>& Elan520Fields();

// The oscillator and crystal frequency groups of the 520 dialog: a main
// oscillator that is no crystal (PLL or ERIC: W0 bit 4 clear) runs the
// frequency choice back to its first, 11.
inline constexpr ElanBits kElan520MainCrystalBit{0, 4, 1};
inline constexpr ElanBits kElan520CrystalBits{1, 1, 2};
// Returns true when it moved the frequency back.
bool ApplyElan520CrystalRule(ElanWords& words);

// The option-words line: five "%04X " groups.
QString ElanOptionWordsText(std::uint16_t w0, std::uint16_t w1, std::uint16_t w2, std::uint16_t word3,
                            std::uint16_t word4);
