/*
 * Backs a list box whose rows come from a text function plus appended lines, shown by a view that
 * formats only the rows it paints. RowListModel answers row counts and display text. RowListView
 * owns one model, sizes rows uniformly and paints each with PlainRowDelegate, which draws the text
 * in a single call at its baseline. setRows resets the whole list, while appendLine inserts after
 * the existing rows.
 */
#include "RowListView.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>
#include <QStyledItemDelegate>

namespace platform {

namespace {

// Draws a row's text in one call, without the layout and elision passes of
// the general item drawing; background, text and focus frame in the style's
// order and places, so a row looks as a stored line of a list box does.
class PlainRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Drawing order matters: the panel goes first so the selection fill lies under the text, and
    // the focus frame goes last so it sits on top.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QWidget* widget = item.widget;
        const QStyle* style = widget ? widget->style() : QApplication::style();
        const bool enabled = item.state & QStyle::State_Enabled;
        const bool selected = item.state & QStyle::State_Selected;

        painter->save();
        // Clipping keeps overlong text inside the row, since drawText at a point does no elision.
        painter->setClipRect(item.rect);
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &item, painter, widget);

        // One pixel beyond the focus frame margin on each side keeps the text clear of the frame.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect textRect =
            style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget).adjusted(margin, 0, -margin, 0);
        const QFontMetricsF metrics(item.font);
        // The line height rounds up: ascent 11.6 plus descent 3.2 gives 14.8, so 15 pixels.
        // alignedRect then places that line in the text area by the item's alignment.
        const QSize lineSize(textRect.width(), qCeil(metrics.ascent() + metrics.descent()));
        const QRect lineRect = QStyle::alignedRect(item.direction, item.displayAlignment, lineSize, textRect);
        // Disabled wins; otherwise an item in an active window uses Normal colours and any other
        // item uses Inactive ones.
        const QPalette::ColorGroup group = !enabled                                ? QPalette::Disabled
            : (item.state & QStyle::State_Active)                                  ? QPalette::Normal
                                                                                   : QPalette::Inactive;
        painter->setFont(item.font);
        painter->setPen(item.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        // The y coordinate is the baseline, one ascent below the line's top.
        painter->drawText(QPointF(lineRect.left(), lineRect.top() + metrics.ascent()), item.text);

        if (item.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            // Copies the common QStyleOption fields, such as state, palette, direction and rect,
            // from the item option.
            focus.QStyleOption::operator=(item);
            focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &item, widget);
            focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
            // The colour behind the frame lets the style draw a frame that contrasts with the
            // selection or window fill.
            focus.backgroundColor = item.palette.color(enabled ? QPalette::Normal : QPalette::Disabled,
                                                       selected ? QPalette::Highlight : QPalette::Window);
            style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
        }
        painter->restore();
    }
};

}  // namespace

void RowListModel::setRows(int rowCount, RowText rowText)
{
    beginResetModel();
    // A null function means no formatted rows whatever the count, and a negative count becomes 0.
    m_formattedRows = rowText ? std::max(rowCount, 0) : 0;
    m_rowText = std::move(rowText);
    // Lines appended earlier belong to the old list and are dropped with it.
    m_addedLines.clear();
    endResetModel();
}

void RowListModel::appendLine(const QString& line)
{
    // Appended lines follow all formatted rows: with 3 formatted rows and 1 added line, the new
    // line becomes row 4.
    const int row = rowCount();
    beginInsertRows(QModelIndex(), row, row);
    m_addedLines.append(line);
    endInsertRows();
}

void RowListModel::clear()
{
    setRows(0, nullptr);
}

QString RowListModel::lineText(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    // With 3 formatted rows and 2 added lines, row 4 reads m_addedLines[1].
    return row < m_formattedRows ? m_rowText(row) : m_addedLines.at(row - m_formattedRows);
}

int RowListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: only the invisible root has children.
    return parent.isValid() ? 0 : m_formattedRows + int(m_addedLines.size());
}

QVariant RowListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return lineText(index.row());
}

RowListView::RowListView(QWidget* parent)
    : QListView(parent), m_rows(new RowListModel(this))
{
    // Uniform sizes let the view measure one row instead of formatting every row to find its size.
    setUniformItemSizes(true);
    setItemDelegate(new PlainRowDelegate(this));
    setModel(m_rows);
    // This is connected after setModel, which replaces the selection model; an earlier connection
    // would watch the discarded one.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { emit currentRowChanged(current.isValid() ? current.row() : -1); });
}

int RowListView::currentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void RowListView::setCurrentRow(int row)
{
    const QModelIndex index = m_rows->index(row, 0);
    // An out-of-range row gives an invalid index, which clears the current row.
    setCurrentIndex(index);
    if (index.isValid())
        scrollTo(index);
}

}  // namespace platform
