/*
 * Builds the Chip_VQ2910 option dialog from a fixed template of two check boxes and five radio
 * groups, and routes its control exchange to Chip_VQ2910::SyncOptionDialogEx. Each group's radios
 * use consecutive ids starting at that group's constant, e.g. MainOscillator to MainOscillator +
 * 2. Only the first radio of each group carries GroupStart. The chip is held by reference, so it
 * must outlive the dialog. OnInitDialog runs from the constructor, once the base has built every
 * control from the template.
 */
#include "Celan468_configDlg.h"

#include "ElanChips.h"
#include "ElanDialogIds.h"

using namespace platform;

namespace {

using K = ControlKind;

DialogLayout Dialog468Template()
{
    using namespace elandlg;
    // Group boxes have id -1; the radios inside them are laid out 12 units apart, starting 11
    // units below each box's top.
    return {QStringLiteral("选项设定"),
            QSize(260, 218),
            QStringLiteral("宋体"),
            9,
            {
                {Caption, K::Static, QStringLiteral("Option"), {8, 7, 244, 10}, AlignCentre},
                {-1, K::Static, QStringLiteral("Option Words"), {8, 22, 56, 8}},
                {OptionText, K::Static, QString(), {66, 22, 186, 8}},
                {Protect, K::CheckBox, QStringLiteral("Protect"), {12, 38, 80, 10}},
                {EnwdtCheck, K::CheckBox, QStringLiteral("ENWDT"), {140, 38, 80, 10}},
                {-1, K::GroupBox, QStringLiteral("Main Oscillator"), {8, 54, 120, 50}},
                {MainOscillator, K::RadioButton, QStringLiteral("PLL type"), {16, 65, 100, 10}, GroupStart},
                {MainOscillator + 1, K::RadioButton, QStringLiteral("Crystal type"), {16, 77, 100, 10}},
                {MainOscillator + 2, K::RadioButton, QStringLiteral("RC type"), {16, 89, 100, 10}},
                {-1, K::GroupBox, QStringLiteral("Sub Oscillator"), {136, 54, 116, 50}},
                {SubOscillator, K::RadioButton, QStringLiteral("Crystal type"), {144, 65, 100, 10}, GroupStart},
                {SubOscillator + 1, K::RadioButton, QStringLiteral("RC type"), {144, 77, 100, 10}},
                {-1, K::GroupBox, QStringLiteral("Cycle select for JMP and CALL"), {8, 110, 120, 38}},
                {JumpCycles, K::RadioButton, QStringLiteral("2 cycles"), {16, 121, 100, 10}, GroupStart},
                {JumpCycles + 1, K::RadioButton, QStringLiteral("1 cycle "), {16, 133, 100, 10}},
                {-1, K::GroupBox, QStringLiteral("HLFS"), {136, 110, 116, 38}},
                {Hlfs468, K::RadioButton, QStringLiteral("main-oscillator"), {144, 121, 100, 10}, GroupStart},
                {Hlfs468 + 1, K::RadioButton, QStringLiteral("sub-oscillator"), {144, 133, 100, 10}},
                {-1, K::GroupBox, QStringLiteral("HLP"), {8, 154, 120, 38}},
                {Hlp468, K::RadioButton, QStringLiteral("High"), {16, 165, 100, 10}, GroupStart},
                {Hlp468 + 1, K::RadioButton, QStringLiteral("Low"), {16, 177, 100, 10}},
                {Ok468, K::PushButton, QStringLiteral("确定"), {50, 198, 60, 14}, DefaultButton},
                {Cancel, K::PushButton, QStringLiteral("取消"), {150, 198, 60, 14}},
            }};
}

}  // namespace

// Ok468 is passed to the base as this template's OK id; Cancel is the shared elandlg id.
Celan468_configDlg::Celan468_configDlg(Chip_VQ2910& chip, QWidget* parent)
    : ElanOptionDialog(Dialog468Template(), elandlg::Ok468, parent), m_chip(chip)
{
    // Called here, after the base constructor, so the exchange reaches this class's SyncWithChip.
    OnInitDialog();
}

void Celan468_configDlg::SyncWithChip(bool toDialog)
{
    // Both directions use the same chip call; toDialog picks whether words go to the controls or
    // back.
    m_chip.SyncOptionDialogEx(*this, toDialog);
}
