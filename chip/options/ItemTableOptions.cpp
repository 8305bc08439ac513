/*
 * Links the item-table chips to the list editor. ItemTableUnits finds the option units a chip
 * edits and sizes them; it is used both to write the editor's result back and to know where it
 * goes. ApplyItemTableChoice encodes a picked choice into the editor's working copy, with
 * OptionCodec doing the field and text work.
 */
#include "ItemTableOptions.h"

#include "CCfgListDlg.h"
#include "OptionCodec.h"
#include "chip/core/BaseChip.h"

#include <algorithm>

std::span<const OptionItem> OptionItemTable(const BaseChip& chip)
{
    if (!chip.m_pOptionItems || chip.m_nOptionItemCount < 1)
        return {};
    return {chip.m_pOptionItems, std::size_t(chip.m_nOptionItemCount)};
}

std::span<std::uint8_t> ItemTableUnits(BaseChip& chip)
{
    const int unitBytes = OptionUnitBytes(chip.m_nInsWidth);
    std::span<std::uint8_t> image;
    int units = 0;
    if (chip.m_bOptionInProgram) {
        const std::span<std::uint8_t> program = chip.ProgramImage();
        // A config address past the program image leaves the span empty, so no units are edited.
        if (chip.m_nConfigAddress < program.size())
            image = program.subspan(chip.m_nConfigAddress);
        units = chip.m_nConfigBytes;
    } else {
        image = chip.GetOptionBuffer();
        units = chip.m_nOptionUnits;
    }
    // Clipped to whole units. An instruction width above 16 bits gives 0 unit bytes and so an
    // empty span.
    return image.first(std::size_t(WorkingUnitCount(units, unitBytes, image.size())) * unitBytes);
}

void EditItemTableOptions(BaseChip& chip, platform::Controls& window)
{
    CCfgListDlg dialog;
    if (dialog.exec() != QDialog::Accepted)
        return;
    const std::span<const std::uint8_t> edited = dialog.LoadedBytes();
    const std::span<std::uint8_t> target = ItemTableUnits(chip);
    std::copy_n(edited.begin(), std::min(edited.size(), target.size()), target.begin());
    if (chip.m_bOptionInProgram)
        chip.ShowProgram(window, false);
    else
        chip.ShowOption(window);
    chip.RefreshChecksums(window, false);
}

void ApplyItemTableChoice(BaseChip& chip, QDialog* dialog, int mode)
{
    auto* editor = qobject_cast<CCfgListDlg*>(dialog);
    if (mode != 0 || !editor)
        return;
    // Only the bytes the editor loaded are encoded into, so a row whose unit lies beyond them is
    // refused by ApplyItemChoice.
    const std::span<std::uint8_t> loaded = editor->WorkBytes().first(editor->LoadedBytes().size());
    ApplyItemChoice(OptionItemTable(chip), editor->CurrentRow(), editor->SelectedChoice(), loaded,
                    OptionUnitBytes(chip.m_nInsWidth));
    editor->ShowOptionText(editor->LoadedUnits(), loaded);
}
