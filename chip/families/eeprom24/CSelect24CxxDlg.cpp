/*
 * Dialog that picks a 24Cxx size from a combo box and records it in the catalogue row at
 * g_nMcuIndex. Select24CxxModel shows it modally on the UI thread. OK with nothing chosen leaves
 * the dialog open.
 */
#include "CSelect24CxxDlg.h"

#include "chip/catalogue/McuTypeCatalog.h"
#include "platform/UiThread.h"

#include <QApplication>
#include <QComboBox>

using namespace platform;

namespace {

using K = ControlKind;

DialogLayout Select24CxxTemplate()
{
    return {QStringLiteral("型号选择"),
            QSize(150, 62),
            QStringLiteral("宋体"),
            9,
            {
                {CSelect24CxxDlg::kSizeListId, K::ComboBox, QString(), {25, 14, 100, 120}},
                {1, K::PushButton, QStringLiteral("确定"), {18, 40, 50, 14}, DefaultButton},
                {2, K::PushButton, QStringLiteral("取消"), {82, 40, 50, 14}},
            }};
}

}  // namespace

CSelect24CxxDlg::CSelect24CxxDlg(QWidget* parent)
    : TemplateDialog(Select24CxxTemplate(), parent)
    , m_sizeList(control<QComboBox>(kSizeListId))
{
    // Entry i is the device of 128 << i bytes.
    addChoices(kSizeListId, {"24C01", "24C02", "24C04", "24C08", "24C16", "24C32", "24C64", "24C128", "24C256"});
    // No entry starts selected, so OK stays inert until the user picks one.
    setChoice(kSizeListId, -1);
    // Ids 1 and 2 are the template's OK and Cancel buttons; clicks on any other control are
    // ignored.
    connect(this, &TemplateDialog::controlClicked, this, [this](int id) {
        if (id == 1)
            OnOK();
        else if (id == 2)
            reject();
    });
}

void CSelect24CxxDlg::OnOK()
{
    const int i = m_sizeList->currentIndex();
    if (i < 0)
        return;
    g_McuTypeCatalog.setText(MCU_Model, g_nMcuIndex, m_sizeList->itemText(i));
    // The byte count follows from the list index: index 1 (24C02) gives 128 << 1 = 256, and index
    // 8 (24C256) gives 32768.
    g_McuTypeCatalog.setText(ROM_Size, g_nMcuIndex, QString::number(128 << i));
    accept();
}

void Select24CxxModel()
{
    runOnUiThread(qApp, [] {
        CSelect24CxxDlg dialog(QApplication::activeWindow());
        dialog.exec();
    });
}
