/*
 * Shared behaviour of the family's option dialogs. The constructor routes edits through the given
 * OK id and the shared Cancel id. OnInitDialog sets the caption, then asks the chip to fill the
 * controls. Every later control change hands the controls back through SyncWithChip(false).
 */
#include "ElanOptionDialog.h"

#include "ElanDialogIds.h"
#include "chip/catalogue/McuTypeCatalog.h"

#include <QLabel>

ElanOptionDialog::ElanOptionDialog(const platform::DialogLayout& layout, int okId, QWidget* parent)
    : TemplateDialog(layout, parent)
{
    dispatchEdits(okId, elandlg::Cancel);
}

void ElanOptionDialog::OnInitDialog()
{
    control<QLabel>(elandlg::Caption)->setText(SelectedMcuText(MCU_Model) + QStringLiteral("  Option"));
    // The caption is set first; the chip then fills the controls and the option text.
    SyncWithChip(true);
}

void ElanOptionDialog::ExchangeChoice(const ElanChoiceField& field, ElanWords& words, bool toDialog)
{
    if (toDialog)
        setChoice(field.controlId, DecodeChoice(field, words));
    else
        EncodeChoice(field, choice(field.controlId), words);
}

void ElanOptionDialog::Exchange(const std::vector<ElanChoiceField>& fields, ElanWords& words, bool toDialog)
{
    for (const ElanChoiceField& field : fields)
        ExchangeChoice(field, words, toDialog);
}

void ElanOptionDialog::SetOptionText(const QString& text)
{
    control<QLabel>(elandlg::OptionText)->setText(text);
}

void ElanOptionDialog::OnControlChange(int)
{
    SyncWithChip(false);
}
