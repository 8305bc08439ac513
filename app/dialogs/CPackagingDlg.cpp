/*
 * Lets the user pick a chip package from g_FootprintList and shows notes for the chosen package.
 * It also gives model-specific socket hints. OnInitDialog fills the list and preselects the stored
 * package. Selection changes keep g_nPackageIndex and the notes label current. OK copies the
 * package's name and info into g_OfflineSettings. Cancel, Escape and the close box all set
 * g_nPackageIndex to -1.
 */
#include "app/dialogs/CPackagingDlg.h"

#include "chip/catalogue/FootprintList.h"
#include "chip/catalogue/McuTypeCatalog.h"
#include "chip/core/ChipSettings.h"
#include "platform/Desktop.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

using namespace platform;

namespace {

using K = ControlKind;

DialogLayout PackagingTemplate()
{
    return {QStringLiteral("芯片封装选择"),
            QSize(200, 118),
            QStringLiteral("宋体"),
            9,
            {
                {CPackagingDlg::IDC_PACKAGE_LIST, K::ComboBox, QString(), {14, 12, 172, 120}},
                {CPackagingDlg::IDC_PACKAGE_NOTES, K::Static, QString(), {14, 32, 172, 56}},
                {CPackagingDlg::IDC_OK, K::PushButton, QStringLiteral("确定"), {36, 96, 50, 14}, DefaultButton},
                {CPackagingDlg::IDC_CANCEL, K::PushButton, QStringLiteral("取消"), {114, 96, 50, 14}},
            }};
}

}  // namespace

CPackagingDlg::CPackagingDlg(QWidget* parent) : TemplateDialog(PackagingTemplate(), parent)
{
    control<QLabel>(IDC_PACKAGE_NOTES)->setWordWrap(true);
    // Buttons arrive as controlClicked ids, and the package list arrives as selectionChanged.
    connect(this, &TemplateDialog::controlClicked, this, [this](int id) {
        if (id == IDC_OK)
            OnOK();
        else if (id == IDC_CANCEL)
            OnCancel();
    });
    connect(this, &TemplateDialog::selectionChanged, this, [this](int id) {
        if (id == IDC_PACKAGE_LIST)
            OnPackageSelChange();
    });
}

int CPackagingDlg::DoModal()
{
    OnInitDialog();
    return exec();
}

int CPackagingDlg::selectedPackage() const
{
    return control<QComboBox>(IDC_PACKAGE_LIST)->currentIndex();
}

void CPackagingDlg::OnInitDialog()
{
    LoadFootprints();
    auto* list = control<QComboBox>(IDC_PACKAGE_LIST);
    // The list's signals are blocked while it is refilled and preset, so setup emits no change
    // from the list.
    const QSignalBlocker blocker(list);
    list->clear();
    list->addItems(g_FootprintList.m_PackageNames);
    // A single package is always preselected. Otherwise the stored name is matched
    // case-insensitively, and findText gives -1 when it is absent, e.g. for a renamed package,
    // leaving nothing chosen.
    list->setCurrentIndex(list->count() == 1 ? 0 : list->findText(g_OfflineSettings.m_strPackageName,
                                                                   Qt::MatchFixedString));
    g_nPackageIndex = selectedPackage();
    // Notes are shown only for a real choice; with -1 the notes label is left as it is.
    if (g_nPackageIndex >= 0)
        control<QLabel>(IDC_PACKAGE_NOTES)->setText(g_FootprintList.NotesText(g_nPackageIndex));
}

void CPackagingDlg::OnPackageSelChange()
{
    g_nPackageIndex = selectedPackage();
    control<QLabel>(IDC_PACKAGE_NOTES)->setText(g_FootprintList.NotesText(g_nPackageIndex));
}

void CPackagingDlg::OnOK()
{
    g_nPackageIndex = selectedPackage();
    // Nothing chosen: the dialog stays open.
    if (g_nPackageIndex < 0 || g_nPackageIndex >= g_FootprintList.count()) {
        // Normalized to -1 so an out-of-range index is not left in the global.
        g_nPackageIndex = -1;
        messageBox(QStringLiteral("请选择芯片封装！"), QStringLiteral("提示"));
        return;
    }
    g_OfflineSettings.m_strPackageName = g_FootprintList.m_PackageNames[g_nPackageIndex];
    g_OfflineSettings.m_strPackageInfo = g_FootprintList.m_InfoTexts[g_nPackageIndex];
    accept();
}

void CPackagingDlg::OnCancel()
{
    g_nPackageIndex = -1;
    // Calls the base reject directly, because this class's reject override would call OnCancel
    // again.
    TemplateDialog::reject();
}

void CPackagingDlg::reject()
{
    // QDialog routes Escape and the close box through reject, so both also clear the package
    // index.
    OnCancel();
}

void ShowSocketHints()
{
    const int family = SelectedMcuNumber(MCU_Class);
    const int subtype = SelectedMcuNumber(MCU_SubClass);
    // The family and subtype are catalogue numbers of the selected MCU. Family 11 with subtype 1
    // or 3 gives the capacitor hint, family 12 with subtype 4 the socket hint, and any other pair
    // shows nothing.
    if (family == 11 && (subtype == 1 || subtype == 3))
        messageBox(QStringLiteral("若使用机台烧录，需靠近芯片电源地之间加104电容！"), QStringLiteral("提示！"));
    else if (family == 12 && subtype == 4)
        messageBox(QStringLiteral("请使用K204烧录座！"), QStringLiteral("提示！"));
}
