/*
 * Builds the SN option dialog from a fixed template of labels, checkboxes, combo boxes, a
 * reset-pin radio pair and two buttons, then fills the choice lists. The chip then adds its
 * model's entries and loads the current option words into the controls. After that, every control
 * change goes to OnOptionControlChange. The dialog never touches the image; the chip copies the
 * working words back only after the dialog is accepted.
 */
#include "Csn_configDlg.h"

#include "SNChip.h"
#include "chip/options/OptionControlChange.h"

#include <QLabel>

using namespace platform;

namespace {

using K = ControlKind;

DialogLayout SnDialogTemplate()
{
    using namespace sndlg;
    return {QStringLiteral("选项配置"),
            QSize(196, 206),
            QStringLiteral("宋体"),
            9,
            {
                {Caption, K::Static, QStringLiteral("Option"), {8, 7, 180, 10}, AlignCentre},
                {OptionWordsLabel, K::Static, QStringLiteral("Option Words"), {8, 24, 56, 8}},
                {OptionText, K::Static, QString(), {68, 24, 120, 8}},
                {Security, K::CheckBox, QStringLiteral("Security"), {8, 40, 80, 10}},
                {NoiseFilter, K::CheckBox, QStringLiteral("Noise_Filter"), {100, 40, 88, 10}},
                {FcpuLabel, K::Static, QStringLiteral("Fcpu Select"), {8, 58, 76, 8}},
                {Fcpu, K::ComboBox, QString(), {88, 56, 100, 80}},
                {HighClkLabel, K::Static, QStringLiteral("High_CLK Select"), {8, 76, 76, 8}},
                {HighClk, K::ComboBox, QString(), {88, 74, 100, 80}},
                {WatchDogLabel, K::Static, QStringLiteral("Watch_Dog Select"), {8, 94, 76, 8}},
                {WatchDog, K::ComboBox, QString(), {88, 92, 100, 60}},
                {LvdLabel, K::Static, QStringLiteral("LVD Select"), {8, 112, 76, 8}},
                {Lvd, K::ComboBox, QString(), {88, 110, 100, 60}},
                {ResetPinLabel, K::Static, QStringLiteral("Reset Pin Select"), {8, 132, 76, 8}},
                {ResetPinGroup, K::GroupBox, QString(), {88, 124, 100, 20}},
                {PortPin, K::RadioButton, QStringLiteral("Px Pin"), {94, 131, 40, 10}, GroupStart},
                {ResetPin, K::RadioButton, QStringLiteral("RESET"), {138, 131, 46, 10}},
                {LowPower, K::CheckBox, QStringLiteral("Low_Power"), {8, 152, 80, 10}, Hidden},
                {StrongPortDrive, K::CheckBox, QStringLiteral("Strong Port Drive"), {100, 152, 88, 10}, Hidden},
                {P5SinkLabel, K::Static, QStringLiteral("P5_Sink"), {8, 168, 76, 8}, Hidden},
                {P5Sink, K::ComboBox, QString(), {88, 166, 100, 40}, Hidden},
                {Ok, K::PushButton, QStringLiteral("确定"), {36, 186, 50, 14}, DefaultButton},
                {Cancel, K::PushButton, QStringLiteral("取消"), {110, 186, 50, 14}},
            }};
}

}  // namespace

Csn_configDlg::Csn_configDlg(SNChip& chip, QWidget* parent)
    : TemplateDialog(SnDialogTemplate(), parent)
{
    using namespace sndlg;
    dispatchEdits(Ok, Cancel);

    // This text is only a starting value; the mode-1 call at the end of the constructor replaces
    // it with the chip's words.
    setOptionText(QStringLiteral("FFFF FFFF FA5A FFFF"));
    addChoices(Fcpu, {"Fhosc/1", "Fhosc/2", "Fhosc/4", "Fhosc/8", "Fhosc/16"});
    // IHRC_16M appears three times, so a selection cannot be told apart by its text alone.
    addChoices(HighClk, {"IHRC_16M", "IHRC_RTC", "IHRC_16M", "IHRC_16M", "RC", "32K X'tal", "12M X'tal", "4M X'tal"});
    addChoices(WatchDog, {"Always_On", "Enable", "Disable"});
    addChoices(Lvd, {"LVD_MAX", "LVD_H", "LVD_M", "LVD_L"});
    addChoices(P5Sink, {"40mA", "15mA"});
    // LowPower, P5Sink and P5SinkLabel are hidden here again after the template is built;
    // StrongPortDrive stays as the template left it.
    for (int id : {LowPower, P5Sink, P5SinkLabel})
        control(id)->hide();

    // The order matters: the chip fills its model's entries first, then mode 1 loads
    // g_wSnOptionWord0/1 from the option block and applies them to the dialog.
    chip.FillOptionEntries(this);
    chip.OnOptionEntryChange(this, 1);
}

void Csn_configDlg::setOptionText(const QString& text)
{
    control<QLabel>(sndlg::OptionText)->setText(text);
}

// The id of the changed control is ignored; every change takes the same path.
void Csn_configDlg::OnControlChange(int)
{
    OnOptionControlChange(this);
}
