/*
 * Maps the entry editor's selected entry onto one byte of the working copy. AddOptionEntries fills
 * the list. ExchangeOptionEntry either shows the entry's field as check boxes or a choice, or
 * reads those controls back into the byte. Only the low byte of an entry's unit is read or
 * written.
 */
#include "OptionEntries.h"

#include "BitField.h"
#include "CConfigDlg.h"

#include <QStringList>

namespace {

std::uint32_t EntryMask(const OptionEntry& entry)
{
    return BitsMask(entry.lowBit, entry.bitCount);
}

int BoxOfBit(const OptionEntry& entry, int bit)
{
    // The highest bit gets highBox and each lower bit the next id up. With lowBit 4, bitCount 3
    // and highBox 1375, bit 6 is box 1375 and bit 4 is box 1377.
    return entry.highBox + (entry.lowBit + entry.bitCount - 1 - bit);
}

}  // namespace

int EntryChoiceOfField(const OptionEntry& entry, unsigned field)
{
    if (entry.values.empty())
        return field < entry.labels.size() ? int(field) : -1;
    // Non-linear fields: the last label whose value is not above the field,
    // so that 1 shows like 0 ("4MHz", "WDT OSC").
    int choice = -1;
    // Example: values {0, 2, 3} with field 1 keep choice 0, since 2 and 3 are above it.
    for (std::size_t i = 0; i < entry.values.size(); ++i) {
        if (unsigned(entry.values[i]) == field)
            return int(i);
        if (unsigned(entry.values[i]) < field)
            choice = int(i);
    }
    return choice;
}

void AddOptionEntries(CConfigDlg& dialog, std::span<const OptionEntry> entries)
{
    for (const OptionEntry& entry : entries)
        dialog.AddEntry(QString::fromUtf8(entry.name));
}

void ExchangeOptionEntry(CConfigDlg& dialog, std::span<const OptionEntry> entries, int mode,
                         std::span<std::uint8_t> units, int unitBytes)
{
    const int selected = dialog.SelectedEntry();
    // Mode 1 with no selection does nothing, not even show the name.
    if (mode == 1 && selected >= 0) {
        dialog.ShowEntryName(dialog.EntryName(selected));
        if (std::size_t(selected) >= entries.size())
            return;
        const OptionEntry& entry = entries[std::size_t(selected)];
        const std::size_t at = std::size_t(entry.unit) * unitBytes;
        // A unit outside the working copy shows as a zero byte.
        const unsigned byte = at < units.size() ? units[at] : 0u;
        if (entry.labels.empty()) {
            for (int bit = entry.lowBit; bit < entry.lowBit + entry.bitCount; ++bit)
                dialog.ShowBox(BoxOfBit(entry, bit), (byte >> bit) & 1u);
        } else {
            QStringList labels;
            for (const char* label : entry.labels)
                labels << QString::fromUtf8(label);
            dialog.ShowChoices(labels, EntryChoiceOfField(entry, FieldOf(byte, EntryMask(entry))));
        }
    } else if (mode == 0) {
        if (selected >= 0 && std::size_t(selected) < entries.size()) {
            const OptionEntry& entry = entries[std::size_t(selected)];
            const std::size_t at = std::size_t(entry.unit) * unitBytes;
            if (at < units.size()) {
                std::uint8_t byte = units[at];
                if (entry.labels.empty()) {
                    for (int bit = entry.lowBit; bit < entry.lowBit + entry.bitCount; ++bit)
                        byte = WithFlag(byte, 1u << bit, dialog.IsBoxChecked(BoxOfBit(entry, bit)));
                } else if (const int choice = dialog.SelectedChoice(); choice >= 0) {
                    const unsigned field = entry.values.empty() ? unsigned(choice) : unsigned(entry.values[choice]);
                    byte = WithField(byte, EntryMask(entry), field);
                }
                units[at] = byte;
            }
        }
        // The text is shown even when nothing was encoded.
        dialog.ShowOptionText(units);
    }
}
