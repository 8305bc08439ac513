/*
 * Runs the table-style option editor. The constructor copies the chip's option units into a
 * working array and shows them as hex text. It then builds a two-column table with one row per
 * option item, shows each item's decoded choice, and lets the chip fill its entries. A left-button
 * release on the table's viewport opens a hidden combo box over that row's choice cell. Moving to
 * another row or clicking below the rows writes the combo's text back into the cell, and scrolling
 * moves the box with its cell. A pick in the combo goes to OnOptionControlChange.
 */
#include "CCfgListDlg.h"

#include "ItemTableOptions.h"
#include "OptionControlChange.h"
#include "chip/core/BaseChip.h"
#include "platform/WidgetAccess.h"

#include <QComboBox>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>

#include <algorithm>

using namespace platform;

namespace {

using K = ControlKind;

DialogLayout CfgListTemplate()
{
    return DialogLayout{
        QStringLiteral("选项配置"),
        QSize(285, 217),
        QStringLiteral("宋体"),
        9,
        {
            {1, K::PushButton, "确定", {173, 194, 49, 16}, DefaultButton},
            {2, K::PushButton, "取消", {229, 194, 49, 16}},
            {CCfgListDlg::kOptionTextId, K::Edit, "", {64, 7, 214, 28}, ReadOnly | Multiline},
            {CCfgListDlg::kCaptionId, K::Static, "Static \r\nLine", {11, 13, 51, 16}, AlignCentre},
        },
    };
}

// Without a chip the table is empty, so the list gets no rows and is never resized.
std::span<const OptionItem> ItemTable(const BaseChip* chip)
{
    return chip ? OptionItemTable(*chip) : std::span<const OptionItem>();
}

// The entry to select for a cell's text: the label itself, else the first
// label that begins with it; none for an empty cell.
int ChoiceForCell(const QComboBox* box, const QString& text)
{
    // An empty cell selects no entry. Otherwise an exact, case-sensitive label wins, then the
    // first label the text begins with, ignoring case: "dis" selects "Disable".
    if (text.isEmpty())
        return -1;
    const int exact = box->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    return exact >= 0 ? exact : box->findText(text, Qt::MatchStartsWith);
}

}  // namespace

CCfgListDlg::CCfgListDlg(QWidget* parent)
    : TemplateDialog(CfgListTemplate(), parent),
      m_comboChoice(new QComboBox(clientArea())),
      m_listItems(new QTableWidget(clientArea()))
{
    dispatchEdits(1, 2);

    BaseChip* chip = g_pChip.get();
    if (chip) {
        m_nUnitBytes = OptionUnitBytes(chip->m_nInsWidth);
        const std::span<const std::uint8_t> source = ItemTableUnits(*chip);
        std::copy(source.begin(), source.end(), m_abWorkBytes.begin());
        // Example: six loaded bytes with 2-byte units make 3 units. A unit width of 0 loads none,
        // and FillRows then leaves the table empty.
        m_nLoadedUnits = m_nUnitBytes ? int(source.size()) / m_nUnitBytes : 0;
        ShowOptionText(m_nLoadedUnits, LoadedBytes());
        setWidgetText(control(kCaptionId), chip->m_strModel + QStringLiteral("\r\nOption"));
    }

    // Named by its id, as the item list is in CreateItemList.
    m_comboChoice->setObjectName(QString::number(kChoiceBoxId));
    m_comboChoice->hide();
    // activated fires only on a user pick, so the box's refilling in OnClickList does not reach
    // the chip.
    connect(m_comboChoice, &QComboBox::activated, this, [this] { OnOptionControlChange(this); });

    // The list is sized before its rows are filled, and the chip fills its entries only once the
    // rows exist.
    CreateItemList();
    FillRows();
    if (chip)
        chip->FillOptionEntries(this);
}

int CCfgListDlg::SelectedChoice() const
{
    return m_comboChoice->currentIndex();
}

std::span<const std::uint8_t> CCfgListDlg::LoadedBytes() const
{
    // Only units times unit bytes of the working array count as loaded; the rest of the array is
    // outside this span.
    return std::span(m_abWorkBytes).first(std::size_t(m_nLoadedUnits) * m_nUnitBytes);
}

void CCfgListDlg::ShowOptionText(int count, std::span<const std::uint8_t> bytes)
{
    // Without a chip, the text is formatted for a width of 8.
    const int width = g_pChip ? g_pChip->m_nInsWidth : 8;
    setWidgetText(control(kOptionTextId), CfgListOptionText(bytes, count, width));
}

void CCfgListDlg::CreateItemList()
{
    // The list fills the client area less 10 at each side, 65 at the top and 50 at the bottom.
    const QRect place = clientArea()->rect().adjusted(10, 65, -10, -50);
    m_listItems->setObjectName(QString::number(kItemListId));
    m_listItems->setGeometry(place);
    m_listItems->setColumnCount(2);
    m_listItems->setHorizontalHeaderLabels({QStringLiteral("配置名称"), QStringLiteral("配置选项")});
    m_listItems->horizontalHeaderItem(0)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_listItems->horizontalHeaderItem(1)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_listItems->horizontalHeader()->setHighlightSections(false);
    m_listItems->verticalHeader()->hide();
    // Rows as tall as a report list's: the text and a small margin.
    m_listItems->verticalHeader()->setMinimumSectionSize(1);
    m_listItems->verticalHeader()->setDefaultSectionSize(m_listItems->fontMetrics().height() + 4);
    m_listItems->setShowGrid(true);
    m_listItems->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listItems->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Cells are never edited directly; a choice changes only through the combo box.
    m_listItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The item column takes a third of the width and the choice column two thirds.
    m_listItems->setColumnWidth(0, place.width() / 3);
    m_listItems->setColumnWidth(1, 2 * (place.width() / 3));
    // Mouse releases on the viewport are caught here to drive the combo box.
    m_listItems->viewport()->installEventFilter(this);
    connect(m_listItems->verticalScrollBar(), &QScrollBar::valueChanged, this, &CCfgListDlg::OnScrollList);
    connect(m_listItems->horizontalScrollBar(), &QScrollBar::valueChanged, this, &CCfgListDlg::OnScrollList);
    FitListToItems(int(ItemTable(g_pChip.get()).size()));
}

// A table with more rows than the list shows makes the dialog and the list
// taller and moves OK and Cancel down by the same amount.
void CCfgListDlg::FitListToItems(int itemCount)
{
    // A temporary row is added to measure the row height and then removed. The minimum of 1 keeps
    // the division below from dividing by zero.
    m_listItems->insertRow(0);
    const int rowHeight = std::max(m_listItems->rowHeight(0), 1);
    m_listItems->setRowCount(0);

    const int height = m_listItems->height();
    // One row's height is held back. Example: a 200-pixel list with 20-pixel rows holds 9 items.
    // With 12 items, newHeight is (12+2)*20 = 280, so the client area grows by 80 and OK and
    // Cancel move 80 down.
    if (height / rowHeight - 1 >= itemCount)
        return;
    const int newHeight = (itemCount + 2) * rowHeight;
    const int delta = newHeight - height;
    clientArea()->setFixedHeight(clientArea()->height() + delta);
    adjustSize();
    for (int id : {1, 2})
        control(id)->move(control(id)->pos() + QPoint(0, delta));
    m_listItems->resize(m_listItems->width(), newHeight);
}

void CCfgListDlg::FillRows()
{
    const std::span<const OptionItem> items = ItemTable(g_pChip.get());
    if (m_nUnitBytes == 0)
        return;
    m_listItems->setRowCount(int(items.size()));
    for (std::size_t row = 0; row < items.size(); ++row) {
        const OptionItem& item = items[row];
        // A choice of -1, meaning the loaded bytes match no choice, leaves the cell blank.
        const int choice = ChoiceInUnits(item, LoadedBytes(), m_nUnitBytes);
        const QString label = choice >= 0 ? ItemChoices(item)[choice].m_strLabel : QString();
        m_listItems->setItem(int(row), 0, new QTableWidgetItem(item.m_strName));
        m_listItems->setItem(int(row), 1, new QTableWidgetItem(label));
    }
}

bool CCfgListDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_listItems->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            const QModelIndex index = m_listItems->indexAt(mouse->position().toPoint());
            // A release outside any row passes -1. The event still goes on to the base filter, so
            // the table keeps its own row selection.
            OnClickList(index.isValid() ? index.row() : -1);
        }
    }
    return TemplateDialog::eventFilter(watched, event);
}

// A click on a row opens the choice box over its choice cell, or moves it
// there from the row it was open on; a click below the rows closes it.
void CCfgListDlg::OnClickList(int row)
{
    if (row < 0) {
        if (m_bComboShown) {
            CommitCell();
            m_comboChoice->hide();
            m_bComboShown = false;
        }
        return;
    }
    if (m_bComboShown) {
        // A second click on the row being edited leaves the box as it is.
        if (row == m_nCurrentRow)
            return;
        CommitCell();
    }
    m_bComboShown = true;
    // The cell text is read before the box is refilled, so the box can select the entry that
    // matches it.
    const QString cellText = m_listItems->item(row, 1)->text();
    {
        const QSignalBlocker blocker(m_comboChoice);
        m_comboChoice->clear();
        // Row numbers index the chip's item table directly, so rows must stay in table order.
        for (const OptionChoice& choice : ItemChoices(ItemTable(g_pChip.get())[row]))
            m_comboChoice->addItem(choice.m_strLabel);
        m_comboChoice->setCurrentIndex(ChoiceForCell(m_comboChoice, cellText));
    }
    // The row is set only after the box is filled, since PlaceChoiceBox uses it to find the cell.
    m_nCurrentRow = row;
    PlaceChoiceBox();
}

void CCfgListDlg::OnScrollList()
{
    if (m_bComboShown)
        PlaceChoiceBox();
}

// The choice box's text goes into the choice cell of the row it edits, and the
// box is emptied.
void CCfgListDlg::CommitCell()
{
    // With no entry selected, the cell is emptied.
    const QString text = m_comboChoice->currentIndex() >= 0 ? m_comboChoice->currentText() : QString();
    m_listItems->item(m_nCurrentRow, 1)->setText(text);
    // Clearing the box with signals blocked keeps it from reporting a change of entry.
    const QSignalBlocker blocker(m_comboChoice);
    m_comboChoice->clear();
}

// Over the choice cell of the current row while that row is in view.
void CCfgListDlg::PlaceChoiceBox()
{
    const QRect cell = m_listItems->visualRect(m_listItems->model()->index(m_nCurrentRow, 1));
    const QWidget* viewport = m_listItems->viewport();
    // A cell even partly outside the viewport hides the box. m_bComboShown stays true, so
    // OnScrollList shows it again once the cell scrolls back into view.
    if (cell.top() < 0 || cell.bottom() >= viewport->height()) {
        m_comboChoice->hide();
        return;
    }
    // The box belongs to the client area, so the cell's viewport position is mapped into
    // client-area coordinates.
    m_comboChoice->setGeometry(QRect(viewport->mapTo(clientArea(), cell.topLeft()), cell.size()));
    m_comboChoice->raise();
    m_comboChoice->show();
}
