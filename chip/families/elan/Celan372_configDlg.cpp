/*
 * Builds the list-based ELAN option dialog. The template places a label and a combo box for each
 * ElanListFields entry in two columns. The constructor fills each combo with that entry's texts.
 * Every exchange with the option words goes through SyncWithChip to ELANChip::SyncOptionDialog.
 * OnInitDialog runs only after the lists are filled.
 */
#include "Celan372_configDlg.h"

#include "ELANChip.h"
#include "ElanDialogIds.h"

using namespace platform;

namespace {

using K = ControlKind;

// The first nine lists go in the left column, the rest in the right.
constexpr int kRowsInFirstColumn = 9;  // the W0 lists

DialogLayout ListDialogTemplate()
{
    QList<ControlRow> controls{
        {elandlg::Caption, K::Static, QStringLiteral("Option"), {8, 7, 474, 10}, AlignCentre},
        {-1, K::Static, QStringLiteral("Option Words"), {8, 22, 70, 8}},
        {elandlg::OptionText, K::Static, QString(), {80, 22, 200, 8}},
    };
    int row = 0;
    for (const ElanListField& list : ElanListFields()) {
        const int column = row < kRowsInFirstColumn ? 0 : 1;
        const int x = 8 + column * 244;
        // Rows are 18 units apart; e.g. row 10 falls in column 1 at x 252 and y 40 + (10 - 9) * 18
        // = 58.
        const int y = 40 + (row - column * kRowsInFirstColumn) * 18;
        // Labels take id -1 because nothing looks them up later.
        controls.append({-1, K::Static, QString::fromUtf8(list.label), {x, y + 1, 92, 16}});
        controls.append({list.field.controlId, K::ComboBox, QString(), {x + 94, y, 140, 100}});
        ++row;
    }
    controls.append({elandlg::ListOk, K::PushButton, QStringLiteral("确定"), {165, 212, 60, 14}, DefaultButton});
    controls.append({elandlg::Cancel, K::PushButton, QStringLiteral("取消"), {265, 212, 60, 14}});
    return {QStringLiteral("选项设定"), QSize(490, 234), QStringLiteral("宋体"), 9, controls};
}

}  // namespace

Celan372_configDlg::Celan372_configDlg(ELANChip& chip, QWidget* parent)
    : ElanOptionDialog(ListDialogTemplate(), elandlg::ListOk, parent), m_chip(chip)
{
    for (const ElanListField& list : ElanListFields()) {
        QStringList entries;
        for (const char* entry : list.entries)
            entries << QString::fromUtf8(entry);
        addChoices(list.field.controlId, entries);
    }
    // Runs after every combo is filled, so the chip's sync can select entries that already exist.
    OnInitDialog();
}

void Celan372_configDlg::SyncWithChip(bool toDialog)
{
    m_chip.SyncOptionDialog(*this, toDialog);
}
