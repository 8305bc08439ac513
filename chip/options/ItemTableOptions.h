#pragma once

#include <cstdint>
#include <span>

class BaseChip;
class QDialog;
struct OptionItem;

namespace platform {
class Controls;
}

// The chip's option item table; empty without one.
std::span<const OptionItem> OptionItemTable(const BaseChip& chip);

// The option units that CCfgListDlg edits for `chip`: m_nConfigBytes units of
// the program image from m_nConfigAddress on when m_bOptionInProgram is set,
// else m_nOptionUnits units of GetOptionBuffer; only as many whole units as
// the image and the editor's working copy hold. Empty above 16-bit words.
std::span<std::uint8_t> ItemTableUnits(BaseChip& chip);

// EditOptions of the item-table chips: runs CCfgListDlg on the current chip;
// on OK the units it loaded are written back where they came from, then the
// option text (or, for units in the program image, the listing) and the
// checksums are shown again. Cancel changes nothing.
void EditItemTableOptions(BaseChip& chip, platform::Controls& window);

// OnOptionEntryChange of the item-table chips: mode 0 encodes the choice
// picked in the dialog's choice box into the row it edits and shows the
// working copy's text; mode 1 does nothing.
void ApplyItemTableChoice(BaseChip& chip, QDialog* dialog, int mode);
