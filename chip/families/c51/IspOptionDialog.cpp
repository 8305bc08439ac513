/*
 * Builds and drives the ISP option dialog that two chips share. IspDialogTemplate turns an
 * IspDialogLayout into a control list, and the constructor builds the dialog from it. OnInitDialog
 * sets the title and asks the chip, through the pure SyncWithChip, to fill the controls. Fields
 * and SetFields map the check boxes and radios to IspOptionFields and back. Every later control
 * change hands the state to the chip again with SyncWithChip(false).
 */
#include "IspOptionDialog.h"

#include "chip/catalogue/McuTypeCatalog.h"

#include <QLabel>

using namespace platform;

namespace {

using K = ControlKind;

// The fixed check boxes sit 14 units apart from y 38 to 80; the optional strong-drive box takes
// the next slot at 94, which stays empty when the layout has none.
DialogLayout IspDialogTemplate(const IspDialogLayout& layout)
{
    QList<ControlRow> controls{
        {ispdlg::Title, K::Static, QStringLiteral("Options"), {8, 7, 196, 10}, AlignCentre},
        {ispdlg::OptionWordsLabel, K::Static, QStringLiteral("Option Words"), {8, 22, 52, 8}},
        {ispdlg::OptionText, K::Static, QString(), {62, 22, 70, 8}},
        {ispdlg::UserCodeProtect, K::CheckBox, QStringLiteral("Enable User code Protection"), {8, 38, 124, 10}},
        {ispdlg::ResetEnable, K::CheckBox, QStringLiteral("Enable Reset"), {8, 52, 124, 10}},
        {ispdlg::HardLock, K::CheckBox, QStringLiteral("Enable Hard Lock"), {8, 66, 124, 10}},
        {ispdlg::IspProtect, K::CheckBox, QStringLiteral("Enable ISP Protection"), {8, 80, 124, 10}},
    };
    if (layout.strongDrive)
        controls.append({ispdlg::StrongDrive, K::CheckBox, QStringLiteral("Enable Strong Drive Port"), {8, 94, 124, 10}});
    controls.append({ispdlg::IspAreaGroup, K::GroupBox, QStringLiteral("ISP area"), {136, 34, 68, 74}});
    // The four radios stack 14 units apart inside the group box, at y 47, 61, 75 and 89, with ids
    // counting up from ispAreaFirstId, e.g. 1216..1219. Only the first carries GroupStart.
    for (int i = 0; i < 4; ++i) {
        controls.append({layout.ispAreaFirstId + i, K::RadioButton, QString::fromUtf8(layout.ispAreaTexts[i]),
                         {144, 47 + 14 * i, 56, 10}, i == 0 ? unsigned(GroupStart) : 0u});
    }
    // OK and Cancel ids come from the layout, since each chip's dialog uses its own pair.
    controls.append({layout.okId, K::PushButton, QStringLiteral("确定"), {44, 124, 50, 14}, DefaultButton});
    controls.append({layout.cancelId, K::PushButton, QStringLiteral("取消"), {118, 124, 50, 14}});
    return {QStringLiteral("选项设定"), QSize(212, 146), QStringLiteral("宋体"), 9, controls};
}

}  // namespace

// m_layout keeps a copy of the layout, so Fields and SetFields can find the chip's ISP area radios
// later.
IspOptionDialog::IspOptionDialog(const IspDialogLayout& layout, QWidget* parent)
    : TemplateDialog(IspDialogTemplate(layout), parent), m_layout(layout)
{
    dispatchEdits(layout.okId, layout.cancelId);
}

void IspOptionDialog::OnInitDialog()
{
    control<QLabel>(ispdlg::Title)->setText(SelectedMcuText(MCU_Model) + QStringLiteral("  Option"));
    // The controls exist by now, so the chip can put the option bytes into them.
    SyncWithChip(true);
}

IspOptionFields IspOptionDialog::Fields() const
{
    // Check boxes count as set only when their choice is 1; the area is the choice read at the
    // first radio's id.
    return {
        .ispProtect = choice(ispdlg::IspProtect) == 1,
        .ispArea = choice(m_layout.ispAreaFirstId),
        .userCodeProtect = choice(ispdlg::UserCodeProtect) == 1,
        .hardLock = choice(ispdlg::HardLock) == 1,
        .strongDrive = choice(ispdlg::StrongDrive) == 1,
        .resetEnable = choice(ispdlg::ResetEnable) == 1,
    };
}

void IspOptionDialog::SetFields(const IspOptionFields& fields)
{
    setChoice(ispdlg::IspProtect, fields.ispProtect);
    setChoice(m_layout.ispAreaFirstId, fields.ispArea);
    setChoice(ispdlg::UserCodeProtect, fields.userCodeProtect);
    setChoice(ispdlg::HardLock, fields.hardLock);
    setChoice(ispdlg::StrongDrive, fields.strongDrive);
    setChoice(ispdlg::ResetEnable, fields.resetEnable);
}

void IspOptionDialog::SetOptionText(const QString& text)
{
    control<QLabel>(ispdlg::OptionText)->setText(text);
}

// A switch or an ISP area radio.
void IspOptionDialog::OnControlChange(int)
{
    // The id is ignored: every click runs the same full exchange from the controls to the chip.
    SyncWithChip(false);
}
