/*
 * Builds the option dialog for an ABOVChip from a fixed layout table and fills its lists with
 * choices whose positions are the option field values. It then loads the chip's current options
 * into the controls. Each control change calls back into the chip, which reads the controls into
 * the shared option copy and redraws the option text.
 */
#include "Cabov_configDlg.h"

#include "ABOVChip.h"
#include "platform/WidgetAccess.h"

using namespace platform;

namespace {

using K = ControlKind;

// Entries with id -1 are captions that the code never looks up by id.
DialogLayout AbovTemplate()
{
    using D = Cabov_configDlg;
    return {QStringLiteral("选项设定"),
            QSize(230, 150),
            QStringLiteral("宋体"),
            9,
            {
                {D::kTitleId, K::Static, QStringLiteral("Option"), {10, 8, 210, 10}, AlignCentre},
                {1102, K::Static, QStringLiteral("Option Words"), {10, 24, 56, 8}},
                {D::kOptionTextId, K::Static, QString(), {70, 24, 80, 8}},
                {-1, K::Static, QStringLiteral("Oscillation"), {10, 42, 56, 8}},
                {D::kOscillationId, K::ComboBox, QString(), {70, 40, 150, 100}},
                {-1, K::Static, QStringLiteral("Reset"), {10, 60, 56, 8}},
                {D::kPowerOnResetId, K::ComboBox, QString(), {70, 58, 150, 80}},
                {-1, K::Static, QStringLiteral("BIT Reset\r\nrelease time"), {10, 74, 56, 18}},
                {D::kResetReleaseId, K::ComboBox, QString(), {70, 76, 150, 60}},
                {D::kLockId, K::CheckBox, QStringLiteral("Lock"), {10, 100, 50, 10}},
                {D::kSubActiveId, K::CheckBox, QStringLiteral("Sub_active mode ON"), {64, 100, 90, 10}},
                {D::kDisableOnpId, K::CheckBox, QStringLiteral("Disable ONP"), {160, 100, 64, 10}},
                {D::kOkId, K::PushButton, QStringLiteral("确定"), {50, 126, 50, 14}, DefaultButton},
                {D::kCancelId, K::PushButton, QStringLiteral("取消"), {130, 126, 50, 14}},
            }};
}

}  // namespace

Cabov_configDlg::Cabov_configDlg(ABOVChip& chip, QWidget* parent)
    : TemplateDialog(AbovTemplate(), parent)
    , m_chip(chip)
{
    // The title puts the chip's model name ahead of the word Option.
    setWidgetText(control(kTitleId), chip.m_strModel + QStringLiteral("  Option"));
    // List order matters because a line's position is the value written into the option field, so
    // the fourth oscillation entry stores 3.
    addChoices(kOscillationId,
               {"Internal 4MHz & R42/R43 Enable", "Internal 2MHz & R42/R43 Enable", "Internal 8MHz & R42/R43 Enable",
                "Crystal or Resonator", "Internal 4MHz & R43 Enable & XOUT", "Internal 2MHz & R43 Enable & XOUT",
                "Internal 8MHz & R43 Enable & XOUT"});
    addChoices(kPowerOnResetId,
               {"1.9V POR Enable & RESET Enable", "1.9V POR Enable & RESET Disable", "2.7V POR Enable & RESET Enable",
                "2.7V POR Enable & RESET Disable"});
    // Positions 0 and 1 are the two values of the single reset-release bit.
    addChoices(kResetReleaseId, {"64ms(@4MHz)", "8ms(@4MHz)"});
    // This runs after the lists are filled, so the positions it selects name lines that exist.
    m_chip.SyncOptionDialog(*this, true);
    dispatchEdits(kOkId, kCancelId);
}

void Cabov_configDlg::ShowOptionText(const QString& text)
{
    setWidgetText(control(kOptionTextId), text);
}

// Every change re-reads all the controls, not just the changed one, so the copy and the shown
// bytes follow the whole dialog after each edit.
void Cabov_configDlg::OnControlChange(int)
{
    m_chip.SyncOptionDialog(*this, false);
}
