/*
 * Runs the list-style option editor. The chip fills an entry list and, for the selected entry,
 * shows a name, a choice list and up to eight bit check boxes with digit labels. m_bFilling is set
 * while the chip or the dialog fills controls, so the selection handlers ignore those changes.
 * User changes to a check box, a choice selection or a repeated click on the selected choice all
 * go to OnOptionControlChange. The constructor fills entries, shows entry 1 and then the option
 * text, in that order.
 */
#include "CConfigDlg.h"

#include "OptionCodec.h"
#include "OptionControlChange.h"
#include "chip/core/BaseChip.h"
#include "platform/WidgetAccess.h"

#include <QEvent>
#include <QListWidget>
#include <QScopedValueRollback>
#include <QSignalBlocker>

using namespace platform;

namespace {

using K = ControlKind;

DialogLayout ConfigTemplate()
{
    DialogLayout layout{
        QStringLiteral("选项配置"),
        QSize(305, 149),
        QStringLiteral("宋体"),
        9,
        {
            {1, K::PushButton, "确定", {147, 128, 50, 15}, DefaultButton},
            {2, K::PushButton, "取消", {208, 128, 50, 15}},
            {CConfigDlg::kCaptionId, K::Static, "Static", {7, 7, 92, 8}},
            {CConfigDlg::kEntryListId, K::ListBox, "", {7, 19, 92, 124}},
            {-1, K::Static, "选项值：", {107, 7, 65, 8}},
            {CConfigDlg::kOptionTextId, K::Edit, "", {107, 19, 190, 21}, ReadOnly | Multiline},
            {CConfigDlg::kEntryNameId, K::Static, "Static", {108, 46, 131, 12}, Hidden},
            {CConfigDlg::kChoiceListId, K::ListBox, "", {107, 58, 190, 50}, Hidden},
        },
    };
    // Eight check boxes 16 units apart. The labels above them read 7 down to 0 from left to right.
    for (int id = 1375; id <= 1382; ++id)
        layout.controls.append({id, K::CheckBox, "", {110 + 16 * (id - 1375), 67, 8, 10}, Hidden});
    for (int id = 1383; id <= 1390; ++id)
        layout.controls.append({id, K::Static, QString::number(1390 - id), {111 + 16 * (id - 1383), 59, 8, 8}, Hidden});
    return layout;
}

bool ValidBit(int bit)
{
    return bit >= 0 && bit < 8;
}

bool ValidBox(int box)
{
    // Bit 7's box has the lowest id and bit 0's box the highest.
    return box >= CConfigDlg::BitCheckId(7) && box <= CConfigDlg::BitCheckId(0);
}

// The offset from a box's id to its label's id, taken at bit 0 and used for every bit.
constexpr int kBoxToLabel = CConfigDlg::BitLabelId(0) - CConfigDlg::BitCheckId(0);

}  // namespace

CConfigDlg::CConfigDlg(QWidget* parent)
    : TemplateDialog(ConfigTemplate(), parent)
{
    dispatchEdits(1, 2);
    // Selection changes of the two lists, by mouse or keyboard; the chip's own
    // filling is ignored.
    connect(List(kEntryListId)->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection&, const QItemSelection& deselected) { OnSelChangeEntryList(deselected); });
    connect(List(kChoiceListId)->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CConfigDlg::OnChoiceSelectionChanged);
    // The choice selection is recorded at each press, before the click changes it.
    List(kChoiceListId)->viewport()->installEventFilter(this);
    connect(List(kChoiceListId), &QAbstractItemView::clicked, this, &CConfigDlg::OnChoiceClicked);

    BaseChip* chip = g_pChip.get();
    // Without a chip, the caption, lists and option text keep their template contents.
    if (!chip)
        return;
    setWidgetText(control(kCaptionId), chip->m_strModel + QStringLiteral(" Option"));
    {
        // The flag is set for the chip's filling and restored when the scope ends, so none of the
        // chip's own selection changes count as user input.
        const QScopedValueRollback filling(m_bFilling, true);
        chip->FillOptionEntries(this);
        chip->OnOptionEntryChange(this, 1);
    }
    ShowOptionText(chip->GetOptionBuffer());
}

QListWidget* CConfigDlg::List(int id) const
{
    return control<QListWidget>(id);
}

void CConfigDlg::AddEntry(const QString& name)
{
    addWidgetLine(List(kEntryListId), name);
}

int CConfigDlg::SelectedEntry() const
{
    const QList<QListWidgetItem*> selected = List(kEntryListId)->selectedItems();
    // The row of the first selected item, or -1 when none is selected.
    return selected.isEmpty() ? -1 : List(kEntryListId)->row(selected.first());
}

QString CConfigDlg::EntryName(int entry) const
{
    const QListWidgetItem* item = List(kEntryListId)->item(entry);
    // A row that is out of range gives empty text.
    return item ? item->text() : QString();
}

void CConfigDlg::ShowEntryName(const QString& name)
{
    setWidgetText(control(kEntryNameId), name);
    control(kEntryNameId)->show();
}

void CConfigDlg::ShowChoices(const QStringList& labels, int selected)
{
    const QScopedValueRollback filling(m_bFilling, true);
    QListWidget* list = List(kChoiceListId);
    const QSignalBlocker blocker(list);
    list->clear();
    list->addItems(labels);
    // A selected index outside the labels, such as 3 for three labels, leaves nothing selected.
    if (selected >= 0 && selected < list->count())
        list->setCurrentRow(selected);
    list->show();
}

int CConfigDlg::SelectedChoice() const
{
    const QList<QListWidgetItem*> selected = List(kChoiceListId)->selectedItems();
    return selected.isEmpty() ? -1 : List(kChoiceListId)->row(selected.first());
}

void CConfigDlg::ShowBit(int bit, bool checked)
{
    if (ValidBit(bit))
        ShowBox(BitCheckId(bit), checked);
}

bool CConfigDlg::IsBitChecked(int bit) const
{
    return ValidBit(bit) && IsBoxChecked(BitCheckId(bit));
}

void CConfigDlg::ShowBox(int box, bool checked)
{
    if (!ValidBox(box))
        return;
    setWidgetChecked(control(box), checked);
    control(box)->show();
    // Each shown box also shows its digit label.
    control(box + kBoxToLabel)->show();
}

bool CConfigDlg::IsBoxChecked(int box) const
{
    return ValidBox(box) && widgetChecked(control(box));
}

void CConfigDlg::ShowOptionText(std::span<const std::uint8_t> bytes)
{
    const BaseChip* chip = g_pChip.get();
    // Without a chip, the option text is emptied.
    const QString text = chip ? ConfigOptionText(bytes, chip->m_nOptionSize, chip->m_nInsWidth) : QString();
    setWidgetText(control(kOptionTextId), text);
}

// Another entry was selected: all per-entry controls are hidden and the
// choice list emptied before the chip shows those of the new entry. Once an
// entry is selected the user cannot empty the list: a click below the
// entries or a Ctrl+click leaves the entry selected.
void CConfigDlg::OnSelChangeEntryList(const QItemSelection& deselected)
{
    if (m_bFilling)
        return;
    if (SelectedEntry() < 0) {
        if (!deselected.isEmpty()) {
            // The lost selection is put back while filling is set, so the reselect does not run
            // this handler again.
            const QScopedValueRollback filling(m_bFilling, true);
            List(kEntryListId)->selectionModel()->select(deselected, QItemSelectionModel::Select);
        }
        return;
    }
    // All eight boxes and labels are hidden, and the chip shows again those the new entry uses.
    for (int bit = 0; bit < 8; ++bit) {
        control(BitLabelId(bit))->hide();
        control(BitCheckId(bit))->hide();
    }
    {
        const QScopedValueRollback filling(m_bFilling, true);
        QListWidget* choices = List(kChoiceListId);
        choices->hide();
        clearWidgetList(choices);
        // The choice list is hidden and cleared with filling set, so its lost selection is not
        // reported as a pick.
        if (g_pChip)
            g_pChip->OnOptionEntryChange(this, 1);
    }
}

// The bit check boxes; the two lists report through their selection models.
void CConfigDlg::OnControlChange(int id)
{
    // Only the bit check box ids are forwarded here.
    if (ValidBox(id))
        OnOptionControlChange(this);
}

void CConfigDlg::OnChoiceSelectionChanged()
{
    // Clearing the choice list also changes its selection; a change that leaves nothing selected
    // is not forwarded.
    if (!m_bFilling && SelectedChoice() >= 0)
        OnOptionControlChange(this);
}

bool CConfigDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && watched == List(kChoiceListId)->viewport())
        m_nChoiceAtPress = SelectedChoice();
    return TemplateDialog::eventFilter(watched, event);
}

// A click on the choice already selected picks it again: the chip encodes it,
// as it does a choice that changed the selection.
void CConfigDlg::OnChoiceClicked()
{
    const int choice = SelectedChoice();
    // Only a click that left the selection as it was at the press is forwarded. A changed
    // selection was already forwarded by OnChoiceSelectionChanged, so each click is reported once.
    if (!m_bFilling && choice >= 0 && choice == m_nChoiceAtPress)
        OnOptionControlChange(this);
}
