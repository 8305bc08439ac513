/*
 * Shows g_strSoftwareVersion beside a caption inside a group box with an OK button. DoModal sets
 * the group box font and the text, then runs the dialog modally.
 */
#include "app/dialogs/CversionDlg.h"

#include "app/window/CbenchhostApp.h"

#include "platform/Fonts.h"

#include <QLabel>

using namespace platform;

namespace {

using K = ControlKind;

constexpr int kOkButton = 1;
// The caption label has id -1 and is never looked up through control().
constexpr int kVersionCaption = -1;

DialogLayout VersionDialogTemplate()
{
    return {QStringLiteral("版本信息"),
            QSize(180, 84),
            QStringLiteral("宋体"),
            9,
            {
                {CversionDlg::IDC_SOFTWARE_GROUP, K::GroupBox, QStringLiteral("软件信息"), {8, 7, 164, 46}},
                {kVersionCaption, K::Static, QStringLiteral("软件版本："), {20, 28, 44, 10}},
                {CversionDlg::IDC_VERSION_TEXT, K::Static, QString(), {66, 28, 98, 10}},
                {kOkButton, K::PushButton, QStringLiteral("确定"), {65, 62, 50, 14}, DefaultButton},
            }};
}

}  // namespace

CversionDlg::CversionDlg(QWidget* parent) : TemplateDialog(VersionDialogTemplate(), parent)
{
    connect(this, &TemplateDialog::controlClicked, this, [this](int id) {
        // Any other id is ignored here.
        if (id == kOkButton)
            accept();
    });
}

int CversionDlg::DoModal()
{
    OnInitDialog();
    return exec();
}

bool CversionDlg::OnInitDialog()
{
    // The group box keeps its own copy of the font.
    control(IDC_SOFTWARE_GROUP)->setFont(makeFont(QStringLiteral("幼圆"), 16, 600));
    // Also kept in m_strVersion, so the shown text stays available on the dialog object after it
    // closes.
    m_strVersion = g_strSoftwareVersion;
    control<QLabel>(IDC_VERSION_TEXT)->setText(m_strVersion);
    return true;
}
