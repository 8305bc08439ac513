/*
 * Shows the sixteen image numbers with none selected. Picking one stores it in the shared
 * g_nDeleteImageNo. The delete button hands that number to m_worker, which runs DeleteStoredImage
 * in the background and returns an ending that lists the outcome and re-enables the button. The
 * close button, id 2, rejects the dialog.
 */
#include "app/dialogs/ChooseDelete.h"

#include "link/ImageCommands.h"
#include "platform/Desktop.h"

#include <QComboBox>
#include <QListWidget>

using namespace platform;

std::uint8_t g_nDeleteImageNo = 0;

namespace {

using K = ControlKind;
using D = ChooseDelete;

DialogLayout DeleteTemplate()
{
    return {QStringLiteral("删除程序"),
            QSize(200, 132),
            QStringLiteral("宋体"),
            9,
            {
                {-1, K::Static, QStringLiteral("镜像号"), {12, 12, 30, 8}},
                {D::IDC_IMAGE_NUMBER, K::ComboBox, QString(), {46, 10, 60, 120}},
                {D::IDC_DELETE, K::PushButton, QStringLiteral("删除"), {128, 9, 50, 14}},
                {-1, K::GroupBox, QStringLiteral("信息区"), {7, 30, 186, 74}},
                {D::IDC_INFO, K::ListBox, QString(), {14, 42, 172, 56}},
                {2, K::PushButton, QStringLiteral("关闭"), {75, 110, 50, 14}},
            }};
}

}  // namespace

ChooseDelete::ChooseDelete(QWidget* parent) : TemplateDialog(DeleteTemplate(), parent)
{
    QStringList images;
    for (int i = 0; i < 16; ++i)
        images << QString::number(i);
    addChoices(IDC_IMAGE_NUMBER, images);
    // Index -1 leaves nothing selected, so a delete is refused with the prompt until the user
    // picks a number.
    setChoice(IDC_IMAGE_NUMBER, -1);
    connect(this, &TemplateDialog::controlClicked, this, [this](int id) {
        if (id == IDC_DELETE)
            OnDeleteImage();
        else if (id == 2)
            reject();
    });
    connect(this, &TemplateDialog::selectionChanged, this, [this](int id) {
        if (id == IDC_IMAGE_NUMBER)
            OnDeleteImageSelChange();
    });
}

void ChooseDelete::OnDeleteImageSelChange()
{
    auto* images = control<QComboBox>(IDC_IMAGE_NUMBER);
    // With no selection currentIndex is -1, and the global keeps its previous value.
    if (images->currentIndex() >= 0)
        g_nDeleteImageNo = std::uint8_t(images->currentText().toUInt());
}

void ChooseDelete::OnDeleteImage()
{
    control<QListWidget>(IDC_INFO)->addItem(QStringLiteral("正在删除..."));
    if (control<QComboBox>(IDC_IMAGE_NUMBER)->currentIndex() < 0) {
        messageBox(QStringLiteral("请选择要删除的镜像号！"), QStringLiteral("提示"));
        return;
    }
    control(IDC_DELETE)->setEnabled(false);
    // The number is captured when the job starts, so a later pick in this or another dialog does
    // not change the running deletion. If start refuses the job, the button is enabled again at
    // once.
    if (!m_worker.start([this, imageNumber = g_nDeleteImageNo] { return DeleteImageWorker(imageNumber); }))
        control(IDC_DELETE)->setEnabled(true);
}

TransferEnding ChooseDelete::DeleteImageWorker(std::uint8_t imageNumber)
{
    const bool deleted = DeleteStoredImage(imageNumber);
    const QString line = QStringLiteral("删除镜像号") + QString::number(imageNumber)
                         + (deleted ? QStringLiteral("程序区成功") : QStringLiteral("程序区失败"));
    return [this, line] {
        control<QListWidget>(IDC_INFO)->addItem(line);
        control(IDC_DELETE)->setEnabled(true);
    };
}
