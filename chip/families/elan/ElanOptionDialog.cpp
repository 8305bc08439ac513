#include "ElanOptionDialog.h"

#include "ElanDialogIds.h"
#include "chip/catalogue/McuTypeCatalog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

ElanOptionDialog::ElanOptionDialog(const platform::DialogLayout& layout, int okId, QWidget* parent)
    : TemplateDialog(layout, parent), m_okId(okId)
{
    connect(this, &TemplateDialog::controlClicked, this, &ElanOptionDialog::OnControlClicked);
    connect(this, &TemplateDialog::selectionChanged, this, [this] { SyncWithChip(false); });
}

void ElanOptionDialog::OnInitDialog()
{
    control<QLabel>(elandlg::Caption)->setText(SelectedMcuText(MCU_Model) + QStringLiteral("  Option"));
    SyncWithChip(true);
}

int ElanOptionDialog::choice(int controlId) const
{
    if (auto* list = control<QComboBox>(controlId))
        return list->currentIndex();
    if (auto* box = control<QCheckBox>(controlId))
        return box->isChecked() ? 1 : 0;
    return checkedRadio(controlId);
}

void ElanOptionDialog::setChoice(int controlId, int index)
{
    if (auto* list = control<QComboBox>(controlId))
        list->setCurrentIndex(index < list->count() ? index : -1);
    else if (auto* box = control<QCheckBox>(controlId))
        box->setChecked(index == 1);
    else
        checkRadio(controlId, index);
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

void ElanOptionDialog::OnControlClicked(int id)
{
    if (id == m_okId)
        accept();
    else if (id == elandlg::Cancel)
        reject();
    else
        SyncWithChip(false);
}
