#include "Chip_TX3729.h"

#include "C51OptionCopy.h"
#include "chip/options/CConfigDlg.h"
#include "platform/Desktop.h"

#include <QApplication>
#include <QStringList>

#include <algorithm>
#include <array>

namespace {

// One entry of option byte 3: its bit field and the labels of its values, value 0 first.
struct Tx3729Entry {
    const char* name;
    int lowBit;
    int bitCount;
    std::array<const char*, 4> labels;
    int labelCount;
};

constexpr std::array<Tx3729Entry, 5> kEntries{{
    {"ROM Code Protect", 7, 1, {"UnProtect", "Protect"}, 2},
    {"Pin Reset Enable", 6, 1, {"Disable", "Enable"}, 2},
    {"LVR", 4, 2, {"4.3V", "3.8V", "3.2V", "2.7V"}, 4},
    {"MOVC Lock", 1, 1, {"UnLock", "Lock"}, 2},
    {"FRC Prescaler", 0, 1, {"FRC/1 (16.5888MHz)", "FRC/2 (8.2944MHz)"}, 2},
}};

constexpr std::uint8_t kLockBit = 0x80;

unsigned FieldMask(const Tx3729Entry& entry)
{
    return ((1u << entry.bitCount) - 1u) << entry.lowBit;
}

const Tx3729Entry* EntryAt(int index)
{
    return index >= 0 && std::size_t(index) < kEntries.size() ? &kEntries[std::size_t(index)] : nullptr;
}

}  // namespace

StepFlags Chip_TX3729::GetStepFlags()
{
    return StepsWithLock((OptionImage()[kOptionByte] & kLockBit) != 0);
}

void Chip_TX3729::ResetImage()
{
    std::ranges::fill(ProgramImage(), 0x00);
    std::ranges::fill(GetOptionBuffer(), 0x00);
    std::ranges::fill(DataImage(), 0xFF);
}

bool Chip_TX3729::AcceptLoadedProgram()
{
    const std::span<const std::uint8_t> program = ProgramImage();
    const std::size_t end = std::min(program.size(), kReservedLast + 1);
    for (std::size_t i = kReservedFirst; i < end; ++i) {
        if (program[i] != 0x00) {
            platform::messageBox(QStringLiteral("0x1FF0~0x1FFF地址必须为空！"), QStringLiteral("错误！"));
            return false;
        }
    }
    return true;
}

void Chip_TX3729::EditOptions(platform::Controls& window)
{
    CConfigDlg dialog(QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return;
    OptionImage()[kOptionByte] = g_C51OptionCopy[kOptionByte];
    ShowOption(window);
    RefreshChecksums(window, false);
}

void Chip_TX3729::FillOptionEntries(QDialog* dialog)
{
    if (auto* editor = qobject_cast<CConfigDlg*>(dialog))
        for (const Tx3729Entry& entry : kEntries)
            editor->AddEntry(QString::fromUtf8(entry.name));
}

void Chip_TX3729::OnOptionEntryChange(QDialog* dialog, int mode)
{
    auto* editor = qobject_cast<CConfigDlg*>(dialog);
    if (!editor)
        return;
    std::uint8_t& copy = g_C51OptionCopy[kOptionByte];
    const Tx3729Entry* entry = EntryAt(editor->SelectedEntry());
    if (mode == 0) {
        // A choice list without selection leaves the entry's bits as they are.
        if (const int choice = editor->SelectedChoice(); entry && choice >= 0)
            copy = std::uint8_t((copy & ~FieldMask(*entry)) | ((unsigned(choice) << entry->lowBit) & FieldMask(*entry)));
        editor->ShowOptionText(g_C51OptionCopy);
    } else if (mode == 1 && editor->SelectedEntry() < 0) {
        const std::span<const std::uint8_t> option = OptionImage();
        std::copy_n(option.begin(), std::min(option.size(), g_C51OptionCopy.size()), g_C51OptionCopy.begin());
    } else if (mode == 1 && entry) {
        editor->ShowEntryName(editor->EntryName(editor->SelectedEntry()));
        QStringList labels;
        for (int i = 0; i < entry->labelCount; ++i)
            labels << QString::fromUtf8(entry->labels[std::size_t(i)]);
        editor->ShowChoices(labels, int((copy & FieldMask(*entry)) >> entry->lowBit));
    }
}
