#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

class CConfigDlg;
struct OptionItem;

// One entry of the entry editor: a field of the low byte of option word `word`.
struct HtOptionEntry {
    const char* name;
    int word;
    int lowBit;
    int bitCount;
    // Choice entry: the labels, index 0 first. Empty: a bits entry, one check
    // box a bit, the highest bit's box being `highBox`.
    std::vector<const char*> labels{};
    int highBox = 1375;
    // Field value written for each label index; empty: the index itself.
    std::vector<int> values{};
};

// Entry tables; a table's first rows are those of the chip it extends.
std::span<const HtOptionEntry> Vq1301OptionEntries();   // 34 entries
std::span<const HtOptionEntry> Vq18A05OptionEntries();  // the 34, then "OPA Gain Selection"
std::span<const HtOptionEntry> Vq1422OptionEntries();   // 8 entries
std::span<const HtOptionEntry> Vq18A02OptionEntries();  // the 8, then "High-current SCOM"
std::span<const HtOptionEntry> Vq1618OptionEntries();   // 3 entries

// VQ18A04's item table, 12 rows.
std::span<const OptionItem> Vq18A04OptionItems();

// Label index that a field value shows; -1 when no label has it.
int HtEntryChoiceOfField(const HtOptionEntry& entry, unsigned field);

// The entry names, in table order, into the editor's entry list.
void FillHtOptionEntries(CConfigDlg& dialog, std::span<const HtOptionEntry> entries);
// The entry codec over `words` (the working copy, little-endian 16-bit words):
// mode 1 shows the selected entry's controls, mode 0 encodes them into its
// field and shows the option text. A selected entry outside the table shows
// only its name (mode 1) or the text (mode 0).
void ExchangeHtOptionEntry(CConfigDlg& dialog, std::span<const HtOptionEntry> entries, int mode,
                           std::span<std::uint8_t> words);
