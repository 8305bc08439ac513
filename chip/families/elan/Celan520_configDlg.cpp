/*
 * Builds the Chip_VQ1010 option dialog: two check boxes, then seven radio groups laid out by
 * AddRadioGroup in two columns and two full-width rows. Each radio gets an explicit id, so ids
 * need not be consecutive. All exchange between controls and option words goes to
 * Chip_VQ1010::SyncOptionDialogEx through SyncWithChip. OnInitDialog runs from the constructor
 * once the base has built every control. The chip is held by reference and must outlive the
 * dialog.
 */
#include "Celan520_configDlg.h"

#include "ElanChips.h"
#include "ElanDialogIds.h"

using namespace platform;

namespace {

using K = ControlKind;

// A group box and its radios, one under the other from `firstId` (or from the listed ids).
void AddRadioGroup(QList<ControlRow>& controls, const QString& title, QRect box, std::initializer_list<int> ids,
                   std::initializer_list<const char*> texts)
{
    // The group box itself takes id -1, since nothing looks it up later.
    controls.append({-1, K::GroupBox, title, box});
    int y = box.y() + 11;
    auto id = ids.begin();
    bool first = true;
    for (const char* text : texts) {
        // ids is read alongside texts, one id per text, so each call must list at least as many
        // ids as texts. Only the first radio gets GroupStart.
        controls.append({*id++, K::RadioButton, QString::fromUtf8(text), {box.x() + 8, y, box.width() - 14, 10},
                         first ? unsigned(GroupStart) : 0u});
        first = false;
        // Radios are 12 units apart from 11 below the box top; the LVR box at y 52 puts its four
        // radios at 63, 75, 87 and 99.
        y += 12;
    }
}

DialogLayout Dialog520Template()
{
    using namespace elandlg;
    QList<ControlRow> controls{
        {Caption, K::Static, QStringLiteral("Option"), {8, 7, 368, 10}, AlignCentre},
        {-1, K::Static, QStringLiteral("Option Words"), {8, 22, 56, 8}},
        {OptionText, K::Static, QString(), {66, 22, 200, 8}},
        {Protect, K::CheckBox, QStringLiteral("Protect"), {12, 38, 80, 10}},
        {EnwdtCheck, K::CheckBox, QStringLiteral("ENWDT"), {204, 38, 80, 10}},
    };
    // This group's ids are 1152, 1153 and 1155; 1154 is not used.
    AddRadioGroup(controls, QStringLiteral("Type Selection "), {8, 52, 180, 48}, {1152, 1153, 1155},
                  {"LQFP48", "LQFP/QFP44", "SDIP/SOP32"});
    AddRadioGroup(controls, QStringLiteral("Oscillator type"), {8, 104, 180, 110},
                  {1156, 1157, 1158, 1159, 1160, 1161, 1162, 1163},
                  {"Crystal(main)/NA(sub)", "PLL type(main)/Crystal(sub)", "Crystal(main)/Crystal(sub)",
                   "ERIC(main)/Crystal(sub)", "PLL(main)/ERIC(sub)", "PLL(main)/ERIC(sub)", "Crystal(main)/ERIC(sub)",
                   "ERIC(main)/ERIC(sub)"});
    AddRadioGroup(controls, QStringLiteral("LVR Voltage"), {196, 52, 180, 60}, {1164, 1165, 1166, 1167},
                  {"Disable", "3.9V", "3.3V", "2.6V"});
    AddRadioGroup(controls, QStringLiteral("Frequency for Crystal(main)"), {196, 116, 180, 60},
                  {1172, 1173, 1174, 1175}, {"12M~20M", "6M~12M", "1M~6M", "100K~1M"});
    AddRadioGroup(controls, QStringLiteral("RESETENB"), {196, 180, 180, 34}, {1177, 1178},
                  {"P81/RESET作为I/O口", "P81/RESET作为复位口"});
    // The HLFS and HLP groups span the full 368-unit width to fit their long texts.
    AddRadioGroup(controls, QStringLiteral("HLFS"), {8, 218, 368, 36}, {1168, 1169},
                  {"CPU is selected as main-Oscillatior when a reset occurs",
                   "CPU is selected as sub-Oscillatior when a reset occurs"});
    AddRadioGroup(controls, QStringLiteral("HLP"), {8, 258, 368, 36}, {1170, 1171},
                  {"High power consumption mode", "Low power consumption mode "});
    // Ok520 is the default button and is also the OK id passed to the base.
    controls.append({Ok520, K::PushButton, QStringLiteral("确定"), {110, 302, 60, 14}, DefaultButton});
    controls.append({Cancel, K::PushButton, QStringLiteral("取消"), {214, 302, 60, 14}});
    return {QStringLiteral("选项设定"), QSize(384, 324), QStringLiteral("宋体"), 9, controls};
}

}  // namespace

Celan520_configDlg::Celan520_configDlg(Chip_VQ1010& chip, QWidget* parent)
    : ElanOptionDialog(Dialog520Template(), elandlg::Ok520, parent), m_chip(chip)
{
    // Called here, after the base constructor, so the exchange reaches this class's SyncWithChip.
    OnInitDialog();
}

void Celan520_configDlg::SyncWithChip(bool toDialog)
{
    m_chip.SyncOptionDialogEx(*this, toDialog);
}
