/*
 * Edits the rolling-code settings in g_RollingCode for the current chip g_pChip. UpdateData moves
 * the radio indexes and hexadecimal text members to and from the controls; the handlers call it
 * before and after changing enable states so typed text survives. OnInitDialog joins the record's
 * per-unit start and end values into one number each. Validate checks the texts, the ranges and
 * the increment, then splits the numbers back into units of 8 bits, or 16 for the wide-unit
 * family. OK stores a default record when the code is off, and the validated record when it is on.
 */
#include "app/dialogs/CRollDlg.h"

#include "chip/catalogue/McuTypeCatalog.h"
#include "chip/core/BaseChip.h"
#include "chip/core/ChipSettings.h"
#include "platform/Desktop.h"
#include "platform/WidgetAccess.h"

#include <QLabel>
#include <QLineEdit>

#include <limits>

using namespace platform;

namespace {

using K = ControlKind;
using D = CRollDlg;

// Chips of this class hold 16-bit units and are limited to 1 or 2 units.
constexpr int kFamilyWithWideUnits = 10;
// The unit radios, in order of 1 to 4 units; m_nUnitRadio holds their group index 0..3.
const int kUnitRadios[] = {D::IDC_UNITS_1, D::IDC_UNITS_2, D::IDC_UNITS_3, D::IDC_UNITS_4};
// The four value edits, enabled and disabled as one group with the unit radios.
const int kValueEdits[] = {D::IDC_ADDRESS, D::IDC_START_VALUE, D::IDC_END_VALUE, D::IDC_INCREMENT};

DialogLayout RollTemplate()
{
    return {QStringLiteral("滚动码设置"),
            QSize(260, 202),
            QStringLiteral("宋体"),
            9,
            {
                {1221, K::GroupBox, QStringLiteral("滚动码功能"), {7, 7, 246, 26}},
                {D::IDC_ENABLE, K::RadioButton, QStringLiteral("滚动码功能使能"), {15, 18, 90, 10}, GroupStart},
                {D::IDC_DISABLE, K::RadioButton, QStringLiteral("滚动码功能不使能"), {130, 18, 96, 10}},
                {1223, K::GroupBox, QStringLiteral("滚动码地址个数(低字节在低地址)"), {7, 37, 246, 26}},
                {D::IDC_UNITS_1, K::RadioButton, QStringLiteral("1个地址"), {15, 48, 50, 10}, GroupStart},
                {D::IDC_UNITS_2, K::RadioButton, QStringLiteral("2个地址"), {75, 48, 50, 10}},
                {D::IDC_UNITS_3, K::RadioButton, QStringLiteral("3个地址"), {135, 48, 50, 10}},
                {D::IDC_UNITS_4, K::RadioButton, QStringLiteral("4个地址"), {195, 48, 50, 10}},
                {1052, K::Static, QStringLiteral("起始地址"), {10, 72, 36, 8}},
                {-1, K::Static, QStringLiteral("0x"), {50, 72, 10, 8}},
                {D::IDC_ADDRESS, K::Edit, QString(), {60, 70, 70, 12}},
                {D::IDC_ADDRESS_RANGE, K::Static, QString(), {136, 72, 116, 8}},
                {1054, K::Static, QStringLiteral("起始值"), {10, 88, 36, 8}},
                {-1, K::Static, QStringLiteral("0x"), {50, 88, 10, 8}},
                {D::IDC_START_VALUE, K::Edit, QString(), {60, 86, 70, 12}},
                {D::IDC_START_RANGE, K::Static, QString(), {136, 88, 116, 8}},
                {1059, K::Static, QStringLiteral("结束值"), {10, 104, 36, 8}},
                {-1, K::Static, QStringLiteral("0x"), {50, 104, 10, 8}},
                {D::IDC_END_VALUE, K::Edit, QString(), {60, 102, 70, 12}},
                {D::IDC_END_RANGE, K::Static, QString(), {136, 104, 116, 8}},
                {1069, K::Static, QStringLiteral("增量值"), {10, 120, 36, 8}},
                {D::IDC_INCREMENT, K::Edit, QString(), {60, 118, 70, 12}},
                {-1, K::Static, QStringLiteral("范围 -128~+127"), {136, 120, 116, 8}},
                {D::IDC_INFO, K::ListBox, QString(), {7, 136, 246, 40}},
                {D::IDC_OK, K::PushButton, QStringLiteral("确定"), {60, 182, 50, 14}, DefaultButton},
                {D::IDC_CANCEL, K::PushButton, QStringLiteral("取消"), {150, 182, 50, 14}},
            }};
}

// 2^(units × bits) − 1.
std::uint64_t ValueMax(int units, int bits)
{
    // For example, 2 units of 8 bits give width 16 and a result of 0xFFFF. A width of 64 returns
    // the all-ones maximum directly, since a shift by 64 is undefined.
    const int width = units * bits;
    if (width <= 0)
        return 0;
    return width >= 64 ? std::numeric_limits<std::uint64_t>::max() : (std::uint64_t{1} << width) - 1;
}

// Empty text passes, so an empty field goes on to parse as 0.
bool OnlyCharacters(const QString& text, const QString& allowed)
{
    for (const QChar c : text) {
        if (!allowed.contains(c))
            return false;
    }
    return true;
}

// An optional sign, then the digits up to the first other character; no
// digits read 0. Saturates far outside the increment's range.
std::int64_t ParseIncrement(const QString& text)
{
    qsizetype i = 0;
    bool negative = false;
    // Only one leading sign is read; a second sign or any non-digit ends the number, e.g. "+-5"
    // reads 0 and "12-3" reads 12.
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    // Capping at 2^40 keeps value * 10 far from overflow while staying outside -128..127, so a
    // huge input still fails the range check.
    constexpr std::int64_t kLimit = std::int64_t{1} << 40;
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min(value * 10 + (text[i].unicode() - u'0'), kLimit);
    return negative ? -value : value;
}

// Uppercase, with no 0x and no padding, e.g. 255 gives "FF" and 0 gives "0".
QString Hex(std::uint64_t value)
{
    return QString::number(value, 16).toUpper();
}

}  // namespace

std::uint64_t ParseHexU64(const QString& text)
{
    std::uint64_t value = 0;
    for (const QChar c : text) {
        // The position in the digit string is the digit's value; toLower makes A-F count as
        // 10..15.
        const int digit = QStringLiteral("0123456789abcdef").indexOf(c.toLower());
        if (digit < 0)
            continue;  // callers pass digits only
        // A set top nibble means one more digit would overflow 64 bits, so the result saturates at
        // the largest value. Leading zeros never trigger this, since the value stays 0.
        if (value >> 60)
            return std::numeric_limits<std::uint64_t>::max();
        value = value * 16 + std::uint64_t(digit);
    }
    return value;
}

CRollDlg::CRollDlg(QWidget* parent) : TemplateDialog(RollTemplate(), parent)
{
    connect(this, &TemplateDialog::controlClicked, this, [this](int id) {
        switch (id) {
        case IDC_OK: OnOK(); break;
        // Cancel only rejects, leaving g_RollingCode untouched.
        case IDC_CANCEL: reject(); break;
        case IDC_ENABLE: OnRollEnable(); break;
        case IDC_DISABLE: OnRollDisable(); break;
        case IDC_UNITS_1: OnRollUnitsRadio(1); break;
        case IDC_UNITS_2: OnRollUnitsRadio(2); break;
        case IDC_UNITS_3: OnRollUnitsRadio(3); break;
        case IDC_UNITS_4: OnRollUnitsRadio(4); break;
        default: break;
        }
    });
}

int CRollDlg::DoModal()
{
    OnInitDialog();
    return exec();
}

int CRollDlg::unitBits() const
{
    // Depends on m_nUnitMax, which is set in OnInitDialog.
    return m_nUnitMax == 0xFFFF ? 16 : 8;
}

void CRollDlg::OnInitDialog()
{
    const RollingCodeSettings& record = g_RollingCode;
    // Wide-unit chips get a unit maximum of 0xFFFF (16 bits); all others get 0xFF (8 bits).
    m_nUnitMax = g_pChip->m_nClass == kFamilyWithWideUnits ? 0xFFFF : 0xFF;
    // A unit count of 0 in the record means the rolling code is off (radio index 1).
    m_nEnableRadio = record.m_nUnitCount == 0 ? 1 : 0;
    ApplyRollEnableState();
    // A unit count of 0 gives -1, so no unit radio is checked; counts 1..4 give 0..3.
    m_nUnitRadio = int(record.m_nUnitCount) - 1;

    m_nMinAddress = g_pChip->m_nStartAddress;
    // m_nAddressEnd is one past the last ROM address, so the label shows end−1. For example, start
    // 0x0000 with size 0x1000 shows 0x0000~0x0FFF.
    m_nAddressEnd = g_pChip->m_nStartAddress + std::uint32_t(g_pChip->m_nRomSize);
    control<QLabel>(IDC_ADDRESS_RANGE)
        ->setText(QStringLiteral("范围 ") + QString::asprintf("0x%04X", m_nMinAddress) + QStringLiteral("~")
                  + QString::asprintf("0x%04X", m_nAddressEnd - 1));
    m_strAddress = Hex(record.m_nAddress);
    m_strIncrement = QString::number(record.m_nIncrement);

    const int bits = unitBits();
    // With the record off, the unit count of 0 makes ValueMax 0, so the ranges end at 0x0.
    m_nValueMax = ValueMax(record.m_nUnitCount, bits);
    ShowValueRanges();
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    // Packs the units low first, with unit i at bit i*bits. For example, 8-bit units 0x34 and 0x12
    // give 0x1234. Units past the count are added too; records written by Validate hold 0 there.
    for (int i = 0; i < 4; ++i) {
        start += std::uint64_t(record.m_StartUnits[i]) << (i * bits);
        end += std::uint64_t(record.m_EndUnits[i]) << (i * bits);
    }
    m_strStartValue = Hex(start);
    m_strEndValue = Hex(end);
    // Until here the radios and texts were set only in the members; this pushes them to the
    // controls.
    UpdateData(false);
}

void CRollDlg::ShowValueRanges()
{
    const QString range = QStringLiteral("范围 0x00~0x") + Hex(m_nValueMax);
    control<QLabel>(IDC_START_RANGE)->setText(range);
    control<QLabel>(IDC_END_RANGE)->setText(range);
}

void CRollDlg::UpdateData(bool saveAndValidate)
{
    // Binds each edit id to its text member so both directions walk the same table.
    const struct {
        int id;
        QString& member;
    } edits[] = {{IDC_ADDRESS, m_strAddress},
                 {IDC_START_VALUE, m_strStartValue},
                 {IDC_END_VALUE, m_strEndValue},
                 {IDC_INCREMENT, m_strIncrement}};
    if (saveAndValidate) {
        // From these radio groups, the checked index in each group is read back into its member.
        m_nEnableRadio = checkedRadio(IDC_ENABLE);
        m_nUnitRadio = checkedRadio(IDC_UNITS_1);
        for (const auto& edit : edits)
            edit.member = control<QLineEdit>(edit.id)->text();
    } else {
        checkRadio(IDC_ENABLE, m_nEnableRadio);
        checkRadio(IDC_UNITS_1, m_nUnitRadio);
        for (const auto& edit : edits)
            control<QLineEdit>(edit.id)->setText(edit.member);
    }
}

void CRollDlg::ApplyRollEnableState()
{
    // Off disables only the unit radios and value edits; their texts stay as they are.
    if (m_nEnableRadio != 0) {
        EnableRollControls(false);
        return;
    }
    QWidget* info = control(IDC_INFO);
    // Each switch to on appends one width line to the info list and selects it.
    platform::addWidgetLine(info, QStringLiteral("The MCU_OTP Width ") + SelectedMcuText(MCU_InsWidth) + QStringLiteral(" Bit"));
    platform::selectWidgetLine(info, platform::widgetLineCount(info) - 1);
    EnableRollControls(true);
    // Re-disables 3 and 4 units after EnableRollControls turned all radios on.
    if (g_pChip->m_nClass == kFamilyWithWideUnits) {
        control(IDC_UNITS_3)->setEnabled(false);
        control(IDC_UNITS_4)->setEnabled(false);
    }
    // Tests the stored g_RollingCode, not the dialog. When the stored record is off, turning on
    // always resets to 1 unit, even after the user picked another count.
    if (g_RollingCode.m_nUnitCount == 0) {
        m_nUnitRadio = 0;
        UpdateRollUnitCount(1);
    }
}

void CRollDlg::EnableRollControls(bool enable)
{
    for (int id : kUnitRadios)
        control(id)->setEnabled(enable);
    for (int id : kValueEdits)
        control(id)->setEnabled(enable);
}

void CRollDlg::OnRollEnable()
{
    // Saves the controls first, so the toggle keeps typed text and reads the newly checked radio.
    UpdateData(true);
    for (int id : kUnitRadios)
        control(id)->setEnabled(true);
    ApplyRollEnableState();
    // Writes the members back, including m_nUnitRadio when ApplyRollEnableState reset it.
    UpdateData(false);
}

void CRollDlg::OnRollDisable()
{
    // Saving first makes m_nEnableRadio read the now-checked off radio.
    UpdateData(true);
    ApplyRollEnableState();
}

void CRollDlg::OnRollUnitsRadio(int units)
{
    // Saves the edits first, because UpdateRollUnitCount writes the members back to the controls.
    UpdateData(true);
    UpdateRollUnitCount(units);
}

void CRollDlg::UpdateRollUnitCount(int units)
{
    // Also checks the radio itself, for calls that do not come from a click, such as from
    // ApplyRollEnableState.
    checkRadio(IDC_UNITS_1, units - 1);
    for (int id : kValueEdits)
        control(id)->setEnabled(true);
    // The value range follows the new count, e.g. 3 units of 8 bits give 0xFFFFFF. Existing start
    // and end texts are checked only at OK.
    m_nValueMax = ValueMax(units, unitBits());
    ShowValueRanges();
    UpdateData(false);
}

void CRollDlg::OnOK()
{
    UpdateData(true);
    if (m_nEnableRadio != 0) {
        // Off replaces every field with a default-constructed record, without checking the edits.
        g_RollingCode = RollingCodeSettings{};
        accept();
        return;
    }
    RollingCodeSettings record;
    // Validate fills a local record, so a refusal leaves g_RollingCode unchanged and the dialog
    // open.
    if (const char16_t* refusal = Validate(record)) {
        messageBox(QString::fromUtf16(refusal), QStringLiteral("警告"));
        return;
    }
    g_RollingCode = record;
    accept();
}

const char16_t* CRollDlg::Validate(RollingCodeSettings& record) const
{
    // Blanks around each text are ignored; blanks inside fail the character checks below.
    const QString addressText = m_strAddress.trimmed();
    const QString startText = m_strStartValue.trimmed();
    const QString endText = m_strEndValue.trimmed();
    const QString incrementText = m_strIncrement.trimmed();
    const QString hexDigits = QStringLiteral("0123456789abcdefABCDEF");
    // Signs in a hex field are refused here; ParseHexU64 itself would skip them.
    if (!OnlyCharacters(addressText, hexDigits))
        return u"滚动码地址有误！";
    if (!OnlyCharacters(startText, hexDigits) || !OnlyCharacters(endText, hexDigits))
        return u"滚动码数据有误！";
    if (!OnlyCharacters(incrementText, QStringLiteral("-+0123456789")))
        return u"滚动码增量有误！";

    const std::uint64_t address = ParseHexU64(addressText);
    const std::uint64_t start = ParseHexU64(startText);
    const std::uint64_t end = ParseHexU64(endText);
    const std::int64_t increment = ParseIncrement(incrementText);
    const int units = m_nUnitRadio + 1;
    // The address must lie in [m_nMinAddress, m_nAddressEnd] and leave room for every unit. With
    // end 0x1000 and 2 units, 0x0FFE passes (0x1000−0x0FFE = 2) and 0x0FFF fails. The address ≤
    // end test comes first, so the unsigned subtraction cannot wrap.
    if (address < m_nMinAddress || address > m_nAddressEnd || m_nAddressEnd - address < std::uint64_t(units))
        return u"滚动码地址超出范围！";
    // Both values must fit the unit count chosen now, not the count the texts were typed for.
    if (start > m_nValueMax || end > m_nValueMax)
        return u"滚动码数据超出范围！";
    if (increment < -128 || increment > 127)
        return u"滚动码增量超出范围！";
    if (increment == 0)
        return u"滚动码增量不能为0！";
    // The direction must match the increment's sign: a positive step needs start ≤ end, a negative
    // one start ≥ end. Equal values pass either way.
    if ((increment > 0 && start > end) || (increment < 0 && start < end))
        return u"滚动码数据有误！";

    const int bits = unitBits();
    // bits is 8 or 16, so this shift is in range.
    const std::uint64_t unitMask = (std::uint64_t{1} << bits) - 1;
    record.m_nUnitCount = std::uint8_t(units);
    record.m_nAddress = std::uint32_t(address);
    // Splits low unit first, the inverse of OnInitDialog's packing. For example, 0x1234 with 8-bit
    // units gives 0x34, 0x12, 0, 0.
    for (int i = 0; i < 4; ++i) {
        record.m_StartUnits[i] = std::uint32_t((start >> (i * bits)) & unitMask);
        record.m_EndUnits[i] = std::uint32_t((end >> (i * bits)) & unitMask);
    }
    // The narrowing holds because the increment already passed -128..127.
    record.m_nIncrement = std::int8_t(increment);
    return nullptr;
}
