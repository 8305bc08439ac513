/*
 * Builds the U83 option dialog from a fixed layout: a centred title, a read-only option-words
 * edit, two check boxes, five label-and-list rows, then OK and Cancel. The constructor fills the
 * lists and then calls the chip's OnOptionEntryChange with 1. Each later control change calls it
 * with 0. Fields and SetFields translate between the controls and U83OptionFields, with each check
 * box read and written as choice 0 or 1.
 */
#include "Cfl1123_configDlg.h"

#include "chip/core/BaseChip.h"

#include <QLabel>
#include <QLineEdit>

using namespace platform;

namespace {

using K = ControlKind;
using D = Cfl1123_configDlg;

// Labels that are never looked up all share -1.
constexpr int kNoId = -1;  // a control the code never looks up

// A label and its list in one row, at height y.
void AddListRow(QList<ControlRow>& controls, const char* label, int listId, int y)
{
    // The label sits 2 units below its list's top so the texts line up; rows are 15 units apart,
    // from 53 to 113.
    controls.append({kNoId, K::Static, QString::fromUtf8(label), {7, y + 2, 70, 8}});
    controls.append({listId, K::ComboBox, QString(), {80, y, 129, 60}});
}

DialogLayout ConfigTemplate()
{
    QList<ControlRow> controls{
        {D::kTitle, K::Static, QStringLiteral("Static"), {7, 7, 202, 9}, AlignCentre},
        {kNoId, K::Static, QStringLiteral("Option Words"), {7, 23, 70, 8}},
        {D::kOptionText, K::Edit, QString(), {80, 21, 129, 12}, ReadOnly},
        {D::kProtected, K::CheckBox, QStringLiteral("Protected"), {7, 39, 70, 10}},
        {D::kEnableWdt, K::CheckBox, QStringLiteral("EnableWDT"), {80, 39, 70, 10}},
    };
    AddListRow(controls, "SEL_POR", D::kPorTime, 53);
    AddListRow(controls, "SEL_CPUCLK,FSEN", D::kCpuClock, 68);
    AddListRow(controls, "WDT_SEL", D::kWdtTime, 83);
    AddListRow(controls, "XOUT_SEL", D::kXoutClock, 98);
    AddListRow(controls, "SEL_VBUS", D::kVbus, 113);
    controls.append({D::kOk, K::PushButton, QStringLiteral("确定"), {98, 132, 50, 14}, DefaultButton});
    controls.append({D::kCancel, K::PushButton, QStringLiteral("取消"), {159, 132, 50, 14}});
    // The dialog is 216 × 152 units, with a 9-point font.
    return {QStringLiteral("选项设定"), QSize(216, 152), QStringLiteral("宋体"), 9, controls};
}

const QList<QPair<int, QStringList>>& ListEntries()
{
    static const QList<QPair<int, QStringList>> entries{
        {D::kPorTime, {"132us", "4.462ms", "8.814ms", "17.518ms"}},
        {D::kCpuClock, {"6MHz,Low Speed", "12MHz,Low Speed", "12MHz,Full Speed", "24MHz,Full Speed"}},
        {D::kWdtTime, {"72ms", "288ms", "4.5ms", "18ms"}},
        {D::kXoutClock, {"12MHz", "16MHz", "24MHz"}},
        {D::kVbus, {"3.3V", "5V"}},
    };
    return entries;
}

}  // namespace

Cfl1123_configDlg::Cfl1123_configDlg(BaseChip& chip, QWidget* parent)
    : TemplateDialog(ConfigTemplate(), parent), m_chip(chip)
{
    dispatchEdits(kOk, kCancel);

    control<QLabel>(kTitle)->setText(m_chip.m_strModel + QStringLiteral(" Option"));
    // The lists are filled before the chip's first call, so the indexes it sets have entries to
    // select.
    for (const auto& [id, texts] : ListEntries())
        addChoices(id, texts);
    // 1 asks the chip to fill the controls from its option words.
    m_chip.OnOptionEntryChange(this, 1);
}

void Cfl1123_configDlg::OnControlChange(int)
{
    // 0 asks the chip to encode the controls after any change.
    m_chip.OnOptionEntryChange(this, 0);
}

U83OptionFields Cfl1123_configDlg::Fields() const
{
    // Each list's choice is its entry index, for example 0 to 2 for the three XOUT_SEL entries,
    // and a check box counts as true only at choice 1.
    return {
        .protect = choice(kProtected) == 1,
        .wdt = choice(kEnableWdt) == 1,
        .porTime = choice(kPorTime),
        .cpuClock = choice(kCpuClock),
        .wdtTime = choice(kWdtTime),
        .xoutClock = choice(kXoutClock),
        .vbus = choice(kVbus),
    };
}

void Cfl1123_configDlg::SetFields(const U83OptionFields& fields)
{
    // The bool converts to choice 0 or 1.
    setChoice(kProtected, fields.protect);
    setChoice(kEnableWdt, fields.wdt);
    for (auto [id, index] : {std::pair{kPorTime, fields.porTime}, {kCpuClock, fields.cpuClock},
                             {kWdtTime, fields.wdtTime}, {kXoutClock, fields.xoutClock}, {kVbus, fields.vbus}})
        setChoice(id, index);
}

void Cfl1123_configDlg::SetOptionText(const QString& text)
{
    control<QLineEdit>(kOptionText)->setText(text);
}
