#include "IspOptionDialog.h"

#include "chip/catalogue/McuTypeCatalog.h"

#include <QCheckBox>
#include <QLabel>

using namespace platform;

namespace {

using K = ControlKind;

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
    for (int i = 0; i < 4; ++i) {
        controls.append({layout.ispAreaFirstId + i, K::RadioButton, QString::fromUtf8(layout.ispAreaTexts[i]),
                         {144, 47 + 14 * i, 56, 10}, i == 0 ? unsigned(GroupStart) : 0u});
    }
    controls.append({layout.okId, K::PushButton, QStringLiteral("确定"), {44, 124, 50, 14}, DefaultButton});
    controls.append({layout.cancelId, K::PushButton, QStringLiteral("取消"), {118, 124, 50, 14}});
    return {QStringLiteral("选项设定"), QSize(212, 146), QStringLiteral("宋体"), 9, controls};
}

}  // namespace

IspOptionDialog::IspOptionDialog(const IspDialogLayout& layout, QWidget* parent)
    : TemplateDialog(IspDialogTemplate(layout), parent), m_layout(layout)
{
    connect(this, &TemplateDialog::controlClicked, this, &IspOptionDialog::OnControlClicked);
}

void IspOptionDialog::OnInitDialog()
{
    control<QLabel>(ispdlg::Title)->setText(SelectedMcuText(MCU_Model) + QStringLiteral("  Option"));
    SyncWithChip(true);
}

void IspOptionDialog::UpdateData(bool saveAndValidate)
{
    const auto exchange = [this, saveAndValidate](int id, bool& member) {
        auto* box = control<QCheckBox>(id);
        if (!box)
            return;
        if (saveAndValidate)
            member = box->isChecked();
        else
            box->setChecked(member);
    };
    exchange(ispdlg::UserCodeProtect, m_bUserCodeProtect);
    exchange(ispdlg::ResetEnable, m_bResetEnable);
    exchange(ispdlg::HardLock, m_bHardLock);
    exchange(ispdlg::IspProtect, m_bIspProtect);
    exchange(ispdlg::StrongDrive, m_bStrongDrive);
    if (saveAndValidate)
        m_nIspArea = checkedRadio(m_layout.ispAreaFirstId);
    else
        checkRadio(m_layout.ispAreaFirstId, m_nIspArea);
}

IspOptionFields IspOptionDialog::Fields() const
{
    return {
        .ispProtect = m_bIspProtect,
        .ispArea = m_nIspArea,
        .userCodeProtect = m_bUserCodeProtect,
        .hardLock = m_bHardLock,
        .strongDrive = m_bStrongDrive,
        .resetEnable = m_bResetEnable,
    };
}

void IspOptionDialog::SetFields(const IspOptionFields& fields)
{
    m_bIspProtect = fields.ispProtect;
    m_nIspArea = fields.ispArea;
    m_bUserCodeProtect = fields.userCodeProtect;
    m_bHardLock = fields.hardLock;
    m_bStrongDrive = fields.strongDrive;
    m_bResetEnable = fields.resetEnable;
}

void IspOptionDialog::SetOptionText(const QString& text)
{
    control<QLabel>(ispdlg::OptionText)->setText(text);
}

void IspOptionDialog::OnControlClicked(int id)
{
    if (id == m_layout.okId)
        accept();
    else if (id == m_layout.cancelId)
        reject();
    else  // a switch or an ISP area radio
        SyncWithChip(false);
}
