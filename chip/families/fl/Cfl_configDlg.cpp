/*
 * Builds the E53 option dialog. A left column holds the option-words text, three check boxes and
 * five labelled lists. A right column holds five labelled radio pairs and a WORD1_BIT11 list in a
 * group box, above OK and Cancel. Two static tables pair each control id with a member pointer of
 * E53OptionFields, so Fields and SetFields walk the tables instead of naming members. The
 * constructor right-aligns the check-box text, word-wraps every label, fills the lists and calls
 * the chip's OnOptionEntryChange with 1; each later change calls it with 0.
 */
#include "Cfl_configDlg.h"

#include "chip/core/BaseChip.h"

#include <QLabel>

#include <span>
#include <utility>

using namespace platform;

namespace {

using K = ControlKind;
using D = Cfl_configDlg;

constexpr int kNoId = -1;  // a control the code never looks up

// A label of two lines, the second indented.
QString TwoLines(const char* first, const char* second)
{
    // A newline and four spaces put the second part on an indented second line, which the 16-unit
    // label height holds.
    return QString::fromUtf8(first) + QStringLiteral("\n    ") + QString::fromUtf8(second);
}

// A labelled radio pair in an unlabelled group box, at height y of the right column.
void AddRadioPair(QList<ControlRow>& controls, int labelId, const QString& label, int firstId, const char* first,
                  const char* second, int y)
{
    // Each pair spans 35 units: label at y, group box 14 below, radios 21 below; the pairs sit at
    // 20, 55, 90, 125 and 160.
    controls.append({labelId, K::Static, label, {140, y, 127, 16}});
    controls.append({kNoId, K::GroupBox, QString(), {140, y + 14, 127, 19}});
    // GroupStart on the first radio starts each pair's own group, and the second radio takes id
    // firstId + 1.
    controls.append({firstId, K::RadioButton, QString::fromUtf8(first), {144, y + 21, 64, 10}, GroupStart});
    controls.append({firstId + 1, K::RadioButton, QString::fromUtf8(second), {210, y + 21, 54, 10}});
}

DialogLayout ConfigTemplate()
{
    QList<ControlRow> controls{
        {D::kTitle, K::Static, QStringLiteral("Option"), {7, 6, 260, 9}, AlignCentre},
        {1076, K::Static, QStringLiteral("Option Words 配置字"), {7, 20, 126, 8}},
        {D::kOptionText, K::Static, QString(), {7, 29, 126, 8}},
        {D::kSecurity, K::CheckBox, QStringLiteral("Security Enable 加密使能"), {7, 40, 126, 10}},
        {D::kWdt, K::CheckBox, QStringLiteral("WDT Enable 看门狗使能"), {7, 51, 126, 10}},
        {D::kSchmitt, K::CheckBox, QStringLiteral("SCHMIT Enable 施密特使能"), {7, 62, 126, 10}},
        {1081, K::Static, TwoLines("Oscillator Selection", "振荡模式选择"), {7, 75, 126, 16}},
        {D::kOscillator, K::ComboBox, QString(), {7, 91, 126, 80}},
        {kNoId, K::Static, TwoLines("Low Voltage Detector Selection", "低压复位选择"), {7, 106, 126, 16}},
        {D::kLowVoltage, K::ComboBox, QString(), {7, 122, 126, 80}},
        {kNoId, K::Static, TwoLines("IRC Mode Selection", "振荡模式选择"), {7, 137, 126, 16}},
        {D::kIrcMode, K::ComboBox, QString(), {7, 153, 126, 80}},
        {kNoId, K::Static, TwoLines("PWRT_WDT Time Period Selection", "上电时间和看门狗溢出时间选择"), {7, 168, 126, 16}},
        {D::kPwrtWdt, K::ComboBox, QString(), {7, 184, 126, 80}},
        {kNoId, K::Static, TwoLines("Instruction Period Selection", "指令周期选择"), {7, 199, 126, 16}},
        {D::kInstructionPeriod, K::ComboBox, QString(), {7, 215, 126, 80}},
    };
    AddRadioPair(controls, kNoId, QStringLiteral("IOB4/OSCO Pin Selection   IOB4功能选择"), D::kIob4Pin, "OSCO Pin",
                 "IOB4 Pin", 20);
    AddRadioPair(controls, kNoId, QStringLiteral("IOB3/RSTB Pin Selection   IOB3功能选择"), D::kIob3Pin, "IOB3 Pin",
                 "RSTB Pin", 55);
    AddRadioPair(controls, kNoId, QStringLiteral("Power Mode Selection   低功耗模式选择"), D::kPowerMode,
                 "Non-Power Save", "Power Save", 90);
    AddRadioPair(controls, kNoId, TwoLines("Read Port Control Bit for Output", "读端口数据控制位"), D::kReadPort,
                 "From Registers", "From Pins", 125);
    AddRadioPair(controls, 1234, QStringLiteral("IOB3 OpenDrain   IOB3开漏使能"), D::kIob3OpenDrain, "Enable",
                 "Disable", 160);
    controls.append({kNoId, K::GroupBox, QStringLiteral("仅用于cds文件转bin文件后的配置"), {140, 197, 127, 33}});
    controls.append({kNoId, K::Static, QStringLiteral("WORD1_BIT11"), {146, 212, 56, 8}});
    controls.append({D::kWord1Bit11, K::ComboBox, QString(), {204, 210, 56, 40}});
    controls.append({D::kOk, K::PushButton, QStringLiteral("确定"), {140, 236, 58, 14}, DefaultButton});
    controls.append({D::kCancel, K::PushButton, QStringLiteral("取消"), {209, 236, 58, 14}});
    return {QStringLiteral("选项设定"), QSize(274, 255), QStringLiteral("宋体"), 9, controls};
}

// The entry index of each list is the int stored in the matching E53OptionFields member.
const QList<QPair<int, QStringList>>& ListEntries()
{
    static const QList<QPair<int, QStringList>> entries{
        {D::kOscillator, {"ERC Mode", "HF Mode", "XT Mode", "LF Mode", "IRC Mode", "ERIC Mode"}},
        {D::kLowVoltage,
         {"Disable", "Enable LVDT=2.0v,Control by SLEEP", "Enable LVDT=2.0v", "Enable LVDT=3.6v", "Enable LVDT=1.8v",
          "Enable LVDT=2.2v", "Enable LVDT=2.4v", "Enable LVDT=2.6v"}},
        {D::kIrcMode, {"4MHz", "8MHz", "1MHz", "455KHz"}},
        {D::kPwrtWdt,
         {"PWRT=WDT=18ms", "PWRT=WDT=4.5ms", "PWRT=WDT=288ms", "PWRT=WDT=72ms", "PWRT=140us,WDT=18ms",
          "PWRT=140us,WDT=4.5ms", "PWRT=140us,WDT=288ms", "PWRT=140us,WDT=72ms"}},
        {D::kInstructionPeriod, {"4 Oscillator Perriods", "2 Oscillator Perriods", "8 Oscillator Perriods"}},
        {D::kWord1Bit11, {"0", "1"}},
    };
    return entries;
}

// The lists and the first radio of each pair, and the check boxes, with their fields.
using F = E53OptionFields;

// Six lists, then five radio pairs read through their first radio's id; each choice is copied into
// an int member.
std::span<const std::pair<int, int F::*>> ChoiceControls()
{
    // A static array, so the returned span stays valid after the call.
    static constexpr std::pair<int, int F::*> kControls[] = {
        {D::kOscillator, &F::oscillator},
        {D::kLowVoltage, &F::lowVoltage},
        {D::kIrcMode, &F::ircMode},
        {D::kPwrtWdt, &F::pwrtWdt},
        {D::kInstructionPeriod, &F::instructionPeriod},
        {D::kWord1Bit11, &F::word1Bit11},
        {D::kIob4Pin, &F::iob4Pin},
        {D::kIob3Pin, &F::iob3Pin},
        {D::kPowerMode, &F::powerMode},
        {D::kReadPort, &F::readPort},
        {D::kIob3OpenDrain, &F::iob3OpenDrain},
    };
    return kControls;
}

// Check boxes map to bool members: checked is choice 1.
std::span<const std::pair<int, bool F::*>> CheckBoxes()
{
    static constexpr std::pair<int, bool F::*> kBoxes[] = {
        {D::kSecurity, &F::security},
        {D::kWdt, &F::wdt},
        {D::kSchmitt, &F::schmitt},
    };
    return kBoxes;
}

}  // namespace

Cfl_configDlg::Cfl_configDlg(BaseChip& chip, QWidget* parent)
    : TemplateDialog(ConfigTemplate(), parent), m_chip(chip)
{
    for (int id : {kSecurity, kWdt, kSchmitt})
        control(id)->setLayoutDirection(Qt::RightToLeft);  // text on the left of the box
    // Every label in the client area wraps, including the two-line ones, so long texts fit their
    // 126- or 127-unit width.
    for (QLabel* label : clientArea()->findChildren<QLabel*>())
        label->setWordWrap(true);
    dispatchEdits(kOk, kCancel);

    control<QLabel>(kTitle)->setText(m_chip.m_strModel + QStringLiteral("  Option"));
    for (const auto& [id, texts] : ListEntries())
        addChoices(id, texts);
    // The lists are filled before this call, so the chip's first setChoice calls have entries to
    // select.
    m_chip.OnOptionEntryChange(this, 1);
}

void Cfl_configDlg::OnControlChange(int)
{
    m_chip.OnOptionEntryChange(this, 0);
}

E53OptionFields Cfl_configDlg::Fields() const
{
    // Only members named in the two tables are set from the controls; any other member of
    // E53OptionFields keeps its default.
    E53OptionFields fields;
    for (const auto& [id, field] : ChoiceControls())
        fields.*field = choice(id);
    for (const auto& [id, field] : CheckBoxes())
        fields.*field = choice(id) == 1;
    return fields;
}

void Cfl_configDlg::SetFields(const E53OptionFields& fields)
{
    for (const auto& [id, field] : ChoiceControls())
        setChoice(id, fields.*field);
    for (const auto& [id, field] : CheckBoxes())
        setChoice(id, fields.*field);
}

void Cfl_configDlg::SetOptionText(const QString& text)
{
    // Here the option text is a static label, where the U83 dialog uses a read-only edit.
    control<QLabel>(kOptionText)->setText(text);
}
