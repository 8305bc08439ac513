/*
 * Edits the offline programming settings in g_OfflineSettings and the chip's step flags in
 * g_pChip. The constructor fills the fixed lists. OnInitDialog then restores list choices, the
 * package, the checkbox members and the step boxes from the settings, the chip, the programmer
 * status and g_RollingCode; UpdateData writes the members to the controls. Each list handler
 * except the package list's writes into g_OfflineSettings as soon as its choice changes. OK checks
 * the package and the limit count, folds the checkbox members and steps into the flags word, and
 * last checks the four required lists.
 */
#include "app/dialogs/CWriterConfigDlg.h"

#include "chip/catalogue/FootprintList.h"
#include "chip/core/BaseChip.h"
#include "chip/core/ChipSettings.h"
#include "chip/core/WorkbenchState.h"
#include "link/ProgrammerStatus.h"
#include "platform/Desktop.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

using namespace platform;

namespace {

using K = ControlKind;
using D = CWriterConfigDlg;

// Modes are recognized by these item texts, in OnInitDialog and OnModeSelChange, not by index.
const QString kAutomatic = QStringLiteral("自动烧录");
const QString kMachineOrManual = QStringLiteral("机台/手动烧录");
// The mode codes stored in m_nMode for automatic and for machine/manual.
constexpr std::uint32_t kAutomaticMode = 0x55;
constexpr std::uint32_t kMachineMode = 0xAA;
// Bits of m_wOfflineFlags. The limit is on when bit 0 is set; upload and read-out are allowed when
// their bits are set. The dialog's no-upload and no-read-out boxes are therefore the inverses of
// their bits.
constexpr std::uint16_t kLimitOn = 1u << 0;
constexpr std::uint16_t kUploadAllowed = 1u << 8;
constexpr std::uint16_t kReadOutAllowed = 1u << 10;
// Read from the programmer's image flags, but written into the offline flags.
constexpr std::uint16_t kBeeperOn = 1u << 11;
// Bits 1..7 are cleared by this mask and refilled from the seven step boxes.
constexpr std::uint16_t kKeptBits = 0xFF01;  // limit and bits 8..15 around the steps
// The limit count forced for protected projects.
constexpr std::uint32_t kProtectedLimit = 10;

// Step box k (counting from 0) stands for step bit k+1.
const char* const kStepTexts[] = {"检查ID", "擦除", "查空", "烧录", "校验", "滚动码", "锁芯片"};

DialogLayout WriterConfigTemplate()
{
    QList<ControlRow> rows{
        {-1, K::GroupBox, QStringLiteral("烧录器设置"), {7, 7, 160, 82}},
        {D::IDC_LIMIT, K::CheckBox, QStringLiteral("限制烧录次数"), {15, 21, 64, 10}},
        {D::IDC_LIMIT_COUNT, K::Edit, QString(), {82, 20, 44, 12}},
        {-1, K::Static, QStringLiteral("(十进制)"), {129, 22, 34, 8}},
        {D::IDC_NO_UPLOAD, K::CheckBox, QStringLiteral("禁止上传"), {15, 38, 70, 10}},
        {D::IDC_NO_READ_OUT, K::CheckBox, QStringLiteral("禁止读出"), {15, 54, 70, 10}},
        {D::IDC_BEEPER, K::CheckBox, QStringLiteral("开启蜂鸣器"), {15, 70, 70, 10}},
        {-1, K::GroupBox, QStringLiteral("烧录步骤设置"), {7, 94, 160, 70}},
    };
    // Lays the seven step boxes out in two columns 74 apart and rows 14 apart, e.g. k=3 sits at
    // x=89, y=121.
    for (int k = 0; k < 7; ++k)
        rows.append({D::IDC_FIRST_STEP + k, K::CheckBox, QString::fromUtf8(kStepTexts[k]),
                     {15 + 74 * (k % 2), 107 + 14 * (k / 2), 64, 10}});
    rows += {
        {-1, K::GroupBox, QStringLiteral("芯片封装选择"), {174, 7, 150, 92}},
        {D::IDC_PACKAGE_LIST, K::ComboBox, QString(), {182, 20, 134, 120}},
        {D::IDC_PACKAGE_NOTES, K::Static, QString(), {182, 38, 134, 56}},
        {-1, K::GroupBox, QStringLiteral("镜像号"), {174, 102, 150, 30}},
        {D::IDC_IMAGE_NUMBER, K::ComboBox, QString(), {182, 114, 134, 120}},
        {-1, K::GroupBox, QStringLiteral("烧录条件配置"), {174, 136, 150, 74}},
        {-1, K::Static, QStringLiteral("烧录方式"), {182, 150, 36, 8}},
        {D::IDC_MODE, K::ComboBox, QString(), {222, 148, 94, 60}},
        {-1, K::Static, QStringLiteral("通道个数"), {182, 164, 36, 8}},
        {D::IDC_CHANNELS, K::ComboBox, QString(), {222, 162, 94, 60}},
        {-1, K::Static, QStringLiteral("烧录电压"), {182, 178, 36, 8}},
        {D::IDC_VOLTAGE, K::ComboBox, QString(), {222, 176, 94, 60}},
        {-1, K::Static, QStringLiteral("烧录速度"), {182, 192, 36, 8}},
        {D::IDC_SPEED, K::ComboBox, QString(), {222, 190, 94, 60}},
        {1, K::PushButton, QStringLiteral("确定"), {90, 216, 50, 14}, DefaultButton},
        {2, K::PushButton, QStringLiteral("取消"), {190, 216, 50, 14}},
    };
    return {QStringLiteral("脱机烧录设置"), QSize(331, 238), QStringLiteral("宋体"), 9, rows};
}

// The items each list has in the template.
void FillTemplateItems(TemplateDialog& dialog)
{
    QStringList images;
    for (int i = 0; i < 16; ++i)
        images << QString::number(i);
    const struct {
        int id;
        QStringList items;
    } lists[] = {
        {D::IDC_IMAGE_NUMBER, images},
        {D::IDC_MODE, {kAutomatic, kMachineOrManual}},
        {D::IDC_CHANNELS, {"1", "2", "3", "4"}},
        {D::IDC_VOLTAGE, {"5v", "3.3v"}},
        {D::IDC_SPEED, {"正常", "低速"}},
    };
    for (const auto& list : lists) {
        dialog.addChoices(list.id, list.items);
        // Every list starts with no choice, so a list not restored from the settings stays
        // unchosen until the user picks.
        dialog.setChoice(list.id, -1);
    }
}

// An unsigned decimal number of 32 bits, blanks around it allowed.
bool ParseLimitCount(const QString& text, std::uint32_t& value)
{
    // Only digits are allowed after trimming, so signs, inner blanks and empty text are refused.
    // For example, " 42 " gives 42, and "4294967296" fails the 32-bit check.
    const QString digits = text.trimmed();
    if (digits.isEmpty())
        return false;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return false;
    }
    bool ok = false;
    const qulonglong parsed = digits.toULongLong(&ok);
    // ok is false when the digits exceed 64 bits. value is written only on success.
    if (!ok || parsed > 0xFFFFFFFFull)
        return false;
    value = std::uint32_t(parsed);
    return true;
}

}  // namespace

CWriterConfigDlg::CWriterConfigDlg(QWidget* parent) : TemplateDialog(WriterConfigTemplate(), parent)
{
    FillTemplateItems(*this);
    control<QLabel>(IDC_PACKAGE_NOTES)->setWordWrap(true);
    // This dialog filters the mode list's events; see eventFilter for its focus loss.
    control(IDC_MODE)->installEventFilter(this);
    connect(this, &TemplateDialog::controlClicked, this, [this](int id) {
        // Ids 1 and 2 are the template's OK and Cancel buttons.
        if (id == 1)
            OnOK();
        else if (id == 2)
            reject();
        else if (id == IDC_LIMIT)
            OnLimitCheck();
    });
    connect(this, &TemplateDialog::selectionChanged, this, [this](int id) {
        switch (id) {
        case IDC_PACKAGE_LIST: OnPackageSelChange(); break;
        case IDC_IMAGE_NUMBER: OnImageNumberSelChange(); break;
        case IDC_MODE: OnModeSelChange(); break;
        case IDC_CHANNELS: OnChannelSelChange(); break;
        case IDC_VOLTAGE: OnVoltageSelChange(); break;
        case IDC_SPEED: OnSpeedSelChange(); break;
        default: break;
        }
    });
}

int CWriterConfigDlg::DoModal()
{
    OnInitDialog();
    return exec();
}

int CWriterConfigDlg::selection(int id) const
{
    return control<QComboBox>(id)->currentIndex();
}

QString CWriterConfigDlg::selectedText(int id) const
{
    return control<QComboBox>(id)->currentText();
}

void CWriterConfigDlg::select(int id, int index)
{
    auto* combo = control<QComboBox>(id);
    // Choices made in code block the combo's signals, so they do not run the selection handlers.
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(index);
}

void CWriterConfigDlg::showNotes(int package)
{
    control<QLabel>(IDC_PACKAGE_NOTES)->setText(g_FootprintList.NotesText(package));
}

void CWriterConfigDlg::OnInitDialog()
{
    OfflineSettings& settings = g_OfflineSettings;
    // Voltage and speed default to their first items, but through select(), so m_nVoltage and
    // m_nSpeed are not written. A stored index below overrides them.
    select(IDC_VOLTAGE, 0);
    select(IDC_SPEED, 0);
    LoadFootprints();

    // Image numbers of 16 and above leave no image chosen.
    select(IDC_IMAGE_NUMBER, settings.m_nImageNumber < 16 ? int(settings.m_nImageNumber) : -1);
    const struct {
        int id;
        int index;
    } restored[] = {{IDC_MODE, settings.m_nModeIndex},
                    {IDC_CHANNELS, settings.m_nChannelIndex},
                    {IDC_VOLTAGE, settings.m_nVoltageIndex},
                    {IDC_SPEED, settings.m_nSpeedIndex}};
    for (const auto& list : restored) {
        // An index of -1 in the settings marks a list never chosen; it leaves the template's
        // choice in place.
        if (list.index != -1)
            select(list.id, list.index);
    }

    auto* packages = control<QComboBox>(IDC_PACKAGE_LIST);
    {
        // Adding items to an empty combo makes the first one current; blocking keeps that from
        // emitting a change.
        const QSignalBlocker blocker(packages);
        packages->addItems(g_FootprintList.m_PackageNames);
    }
    select(IDC_PACKAGE_LIST,
           packages->count() == 1 ? 0 : packages->findText(settings.m_strPackageName, Qt::MatchFixedString));
    g_nPackageIndex = selection(IDC_PACKAGE_LIST);
    if (g_nPackageIndex != -1)
        showNotes(g_nPackageIndex);

    // The channel count applies only to automatic mode, so the list is enabled only for that
    // choice.
    if (settings.m_nModeIndex != -1)
        control(IDC_CHANNELS)->setEnabled(selectedText(IDC_MODE) == kAutomatic);

    // A protected project forces the limit on at 10 and forbids upload and read-out, with those
    // controls disabled. The stored flags are not read for these members.
    if (g_bProtectedProject) {
        for (int id : {IDC_LIMIT, IDC_NO_UPLOAD, IDC_NO_READ_OUT, IDC_LIMIT_COUNT})
            control(id)->setEnabled(false);
        m_bLimit = true;
        m_nLimitCount = kProtectedLimit;
        m_bNoUpload = true;
        m_bNoReadOut = true;
    } else {
        m_bLimit = settings.m_wOfflineFlags & kLimitOn;
        control(IDC_LIMIT_COUNT)->setEnabled(m_bLimit);
        m_nLimitCount = settings.m_nLimitCount;
        m_bNoUpload = !(settings.m_wOfflineFlags & kUploadAllowed);
        m_bNoReadOut = !(settings.m_wOfflineFlags & kReadOutAllowed);
    }
    // The beeper box follows the programmer's current image flags, not the stored offline flags.
    m_bBeeper = CurrentProgrammerStatus().m_wImageFlags & kBeeperOn;

    // m_wStepMask marks the steps the chip offers. A step not offered gets a disabled box, which
    // may still show checked.
    const StepFlags offered = g_pChip->m_wStepMask;
    StepFlags selected = g_pChip->GetStepFlags();
    // The rolling-code step follows g_RollingCode: it is set only when the rolling code has units.
    selected = g_RollingCode.m_nUnitCount != 0 ? StepFlags(selected | StepRollingCode)
                                               : StepFlags(selected & ~StepRollingCode);
    // Box k-1 shows bit k, e.g. k=4 shows bit 4, mask 0x10.
    for (int k = 1; k <= 7; ++k) {
        auto* box = control<QCheckBox>(IDC_FIRST_STEP + k - 1);
        box->setEnabled(offered & (1u << k));
        box->setChecked(selected & (1u << k));
    }
    // Writes the checkbox members and the limit count; the step boxes were set directly above.
    UpdateData(false);
}

bool CWriterConfigDlg::UpdateData(bool saveAndValidate)
{
    const struct {
        int id;
        bool& member;
    } boxes[] = {{IDC_LIMIT, m_bLimit}, {IDC_NO_UPLOAD, m_bNoUpload}, {IDC_NO_READ_OUT, m_bNoReadOut},
                 {IDC_BEEPER, m_bBeeper}};
    auto* limitText = control<QLineEdit>(IDC_LIMIT_COUNT);
    // Writing to the controls returns true without any check.
    if (!saveAndValidate) {
        for (const auto& box : boxes)
            control<QCheckBox>(box.id)->setChecked(box.member);
        limitText->setText(QString::number(m_nLimitCount));
        return true;
    }
    for (const auto& box : boxes)
        box.member = control<QCheckBox>(box.id)->isChecked();
    // The count is parsed even with the limit off, so an emptied edit also refuses. The boxes are
    // already saved then, and m_nLimitCount keeps its earlier value.
    if (!ParseLimitCount(limitText->text(), m_nLimitCount)) {
        messageBox(QStringLiteral("请输入一个正整数。"));
        limitText->setFocus();
        return false;
    }
    return true;
}

void CWriterConfigDlg::OnOK()
{
    OfflineSettings& settings = g_OfflineSettings;
    // The package is checked first; a refusal here stores nothing.
    const int package = selection(IDC_PACKAGE_LIST);
    if (package < 0 || package >= g_FootprintList.count()) {
        messageBox(QStringLiteral("请选择芯片封装！"), QStringLiteral("提示"));
        return;
    }
    g_nPackageIndex = package;
    settings.m_strPackageName = g_FootprintList.m_PackageNames[package];
    settings.m_strPackageInfo = g_FootprintList.m_InfoTexts[package];
    // The package name and info are already stored when a bad limit count stops OK here.
    if (!UpdateData(true))
        return;

    std::uint16_t flags = settings.m_wOfflineFlags;
    if (m_bLimit) {
        flags |= kLimitOn;
        // The count is stored only with the limit on; turning the limit off keeps the old stored
        // count.
        settings.m_nLimitCount = m_nLimitCount;
    } else {
        flags &= ~kLimitOn;
    }
    // Each box clears or sets its bit, inverted for upload and read-out.
    flags = m_bNoUpload ? (flags & ~kUploadAllowed) : (flags | kUploadAllowed);
    flags = m_bNoReadOut ? (flags & ~kReadOutAllowed) : (flags | kReadOutAllowed);
    flags = m_bBeeper ? (flags | kBeeperOn) : (flags & ~kBeeperOn);

    StepFlags steps = 0;
    for (int k = 1; k <= 7; ++k) {
        if (control<QCheckBox>(IDC_FIRST_STEP + k - 1)->isChecked())
            steps |= StepFlags(1u << k);
    }
    // The chip keeps bits 0 and 8..15 of its current step flags and takes bits 1..7 from the
    // boxes. For example, current 0x0107 with the boxes for bits 2 and 4 checked gives 0x0101 |
    // 0x0014 = 0x0115.
    g_pChip->m_wSteps = StepFlags((g_pChip->GetStepFlags() & kKeptBits) | steps);
    // The offline flags keep their own bits 0 and 8..15, and all of m_wSteps is ORed in, including
    // its bits 0 and 8..15.
    settings.m_wOfflineFlags = std::uint16_t((flags & kKeptBits) | g_pChip->m_wSteps);

    // These checks run after the package, flags and steps are stored. A refusal keeps the dialog
    // open with those already written.
    const struct {
        bool missing;
        const char16_t* message;
    } refusals[] = {
        {selection(IDC_MODE) < 0, u"请选择烧录方式！"},
        {selection(IDC_CHANNELS) < 0 && selection(IDC_MODE) == 0, u"请选择自动烧录的通道个数！"},
        {selection(IDC_VOLTAGE) < 0, u"请选择烧录电压！"},
        {selection(IDC_SPEED) < 0, u"请选择烧录速度！"},
    };
    for (const auto& refusal : refusals) {
        if (refusal.missing) {
            messageBox(QString::fromUtf16(refusal.message), QStringLiteral("提示"));
            return;
        }
    }
    accept();
}

void CWriterConfigDlg::OnLimitCheck()
{
    UpdateData(true);
    control(IDC_LIMIT_COUNT)->setEnabled(m_bLimit);
}

void CWriterConfigDlg::OnPackageSelChange()
{
    g_nPackageIndex = selection(IDC_PACKAGE_LIST);
    showNotes(g_nPackageIndex);
}

void CWriterConfigDlg::OnImageNumberSelChange()
{
    // Converts the item text with toUInt; the items are "0".."15", so text and index agree.
    if (selection(IDC_IMAGE_NUMBER) >= 0)
        g_OfflineSettings.m_nImageNumber = selectedText(IDC_IMAGE_NUMBER).toUInt();
}

void CWriterConfigDlg::OnModeSelChange()
{
    // The index is stored even when it is -1. The mode code and the channel list change only for
    // the two known texts.
    g_OfflineSettings.m_nModeIndex = selection(IDC_MODE);
    if (g_OfflineSettings.m_nModeIndex < 0)
        return;
    const bool automatic = selectedText(IDC_MODE) == kAutomatic;
    if (automatic || selectedText(IDC_MODE) == kMachineOrManual) {
        g_OfflineSettings.m_nMode = automatic ? kAutomaticMode : kMachineMode;
        control(IDC_CHANNELS)->setEnabled(automatic);
    }
}

void CWriterConfigDlg::OnChannelSelChange()
{
    g_OfflineSettings.m_nChannelIndex = selection(IDC_CHANNELS);
    // Converts the chosen item text "1".."4" into the channel count.
    if (g_OfflineSettings.m_nChannelIndex >= 0)
        g_OfflineSettings.m_nChannelCount = selectedText(IDC_CHANNELS).toUInt();
}

void CWriterConfigDlg::OnVoltageSelChange()
{
    // The index is stored first. Any text other than the two known ones, such as the empty text of
    // no choice, leaves m_nVoltage unchanged.
    g_OfflineSettings.m_nVoltageIndex = selection(IDC_VOLTAGE);
    if (selectedText(IDC_VOLTAGE) == QStringLiteral("5v"))
        g_OfflineSettings.m_nVoltage = 0;
    else if (selectedText(IDC_VOLTAGE) == QStringLiteral("3.3v"))
        g_OfflineSettings.m_nVoltage = 1;
}

void CWriterConfigDlg::OnSpeedSelChange()
{
    // Works like the voltage handler: a text other than the two known ones leaves m_nSpeed
    // unchanged.
    g_OfflineSettings.m_nSpeedIndex = selection(IDC_SPEED);
    if (selectedText(IDC_SPEED) == QStringLiteral("正常"))
        g_OfflineSettings.m_nSpeed = 0;
    else if (selectedText(IDC_SPEED) == QStringLiteral("低速"))
        g_OfflineSettings.m_nSpeed = 1;
}

bool CWriterConfigDlg::eventFilter(QObject* watched, QEvent* event)
{
    // When the mode list loses focus, the current mode is applied again, including a choice set in
    // code with signals blocked, such as the one restored in OnInitDialog.
    if (watched == control(IDC_MODE) && event->type() == QEvent::FocusOut)
        OnModeSelChange();
    // Always passes the event on, so the list still handles its own focus loss.
    return TemplateDialog::eventFilter(watched, event);
}
