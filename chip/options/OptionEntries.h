#pragma once

#include <cstdint>
#include <span>
#include <vector>

class CConfigDlg;

// One entry of the entry editor: a field of the low byte of option unit `unit`.
struct OptionEntry {
    const char* name;
    int unit;
    int lowBit;
    int bitCount;
    // Choice entry: the labels, index 0 first. Empty: a bits entry, one check
    // box a bit, the highest bit's box being `highBox`.
    std::vector<const char*> labels{};
    int highBox = 1375;
    // Field value written for each label index; empty: the index itself.
    std::vector<int> values{};
};

// Label index that a field value shows; -1 when no label has it.
int EntryChoiceOfField(const OptionEntry& entry, unsigned field);

// The entry names, in table order, into the editor's entry list.
void AddOptionEntries(CConfigDlg& dialog, std::span<const OptionEntry> entries);
// The entry codec over `units` (the working copy, little-endian units of
// `unitBytes` bytes): mode 1 shows the selected entry's controls, mode 0
// encodes them into its field and shows the option text. A selected entry
// outside the table shows only its name (mode 1) or the text (mode 0).
void ExchangeOptionEntry(CConfigDlg& dialog, std::span<const OptionEntry> entries, int mode,
                         std::span<std::uint8_t> units, int unitBytes);
