/*
 * Option handling and image rules for an 8051 part whose only editable option is byte 3, split
 * into the five bit fields listed in kEntries. Options are edited in CConfigDlg on the shared copy
 * g_C51OptionCopy. OnOptionEntryChange seeds that copy from the option image and then exchanges
 * single entries, and EditOptions writes only byte 3 back once the dialog is accepted. The protect
 * bit of that byte sets the lock state in GetStepFlags. A loaded program is refused if it puts
 * anything but 0x00 in 0x1FF0..0x1FFF.
 */
#include "Chip_TX3729.h"

#include "C51OptionCopy.h"
#include "chip/options/CConfigDlg.h"
#include "chip/options/OptionEntries.h"
#include "platform/Desktop.h"

#include <QApplication>

#include <algorithm>
#include <vector>

namespace {

// The entries of option byte 3.
const std::vector<OptionEntry> kEntries{
    {"ROM Code Protect", Chip_TX3729::kOptionByte, 7, 1, {"UnProtect", "Protect"}},
    {"Pin Reset Enable", Chip_TX3729::kOptionByte, 6, 1, {"Disable", "Enable"}},
    {"LVR", Chip_TX3729::kOptionByte, 4, 2, {"4.3V", "3.8V", "3.2V", "2.7V"}},
    {"MOVC Lock", Chip_TX3729::kOptionByte, 1, 1, {"UnLock", "Lock"}},
    {"FRC Prescaler", Chip_TX3729::kOptionByte, 0, 1, {"FRC/1 (16.5888MHz)", "FRC/2 (8.2944MHz)"}},
};

// Bit 7 of option byte 3, the same bit as the "ROM Code Protect" entry, where 1 means Protect.
constexpr std::uint8_t kLockBit = 0x80;

}  // namespace

StepFlags Chip_TX3729::GetStepFlags()
{
    return StepsWithLock((OptionImage()[kOptionByte] & kLockBit) != 0);
}

void Chip_TX3729::ResetImage()
{
    // Program and option bytes blank to 0x00, while the data image blanks to 0xFF.
    std::ranges::fill(ProgramImage(), 0x00);
    std::ranges::fill(GetOptionBuffer(), 0x00);
    std::ranges::fill(DataImage(), 0xFF);
}

bool Chip_TX3729::AcceptLoadedProgram()
{
    const std::span<const std::uint8_t> program = ProgramImage();
    // Clamped to the image size, so a program image shorter than 0x1FF0 skips the check entirely,
    // and one ending inside the range checks only the bytes that exist.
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
    // Only byte 3 is taken from the copy; other bytes of g_C51OptionCopy are not written back.
    OptionImage()[kOptionByte] = g_C51OptionCopy[kOptionByte];
    ShowOption(window);
    RefreshChecksums(window, false);
}

void Chip_TX3729::FillOptionEntries(QDialog* dialog)
{
    if (auto* editor = qobject_cast<CConfigDlg*>(dialog))
        AddOptionEntries(*editor, kEntries);
}

void Chip_TX3729::OnOptionEntryChange(QDialog* dialog, int mode)
{
    auto* editor = qobject_cast<CConfigDlg*>(dialog);
    if (!editor)
        return;
    // With mode 1 and no entry selected, the whole option image is copied into g_C51OptionCopy, up
    // to the shorter of the two, and no entry is exchanged.
    if (mode == 1 && editor->SelectedEntry() < 0) {
        const std::span<const std::uint8_t> option = OptionImage();
        std::copy_n(option.begin(), std::min(option.size(), g_C51OptionCopy.size()), g_C51OptionCopy.begin());
        return;
    }
    ExchangeOptionEntry(*editor, kEntries, mode, g_C51OptionCopy, 1);
}
