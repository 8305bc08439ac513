/*
 * Installs a delegate that gives every row of a QListView the size hint of its widest row,
 * measuring each row's text once with the list's font metrics. The delegate keeps the widest row
 * and its advance, and updates them from the model's insert, remove and data-change signals for
 * top-level rows. It measures every row again on a reset, a layout change, a font change, or when
 * the widest row itself changes or is removed. setUniformItemSizes lets the view treat every row
 * as that one size.
 */
#include "UniformLines.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QFontMetrics>
#include <QListView>
#include <QStyledItemDelegate>

namespace platform {

namespace {

// Sizes every row as the widest line; follows the list's rows and font.
class UniformLineDelegate : public QStyledItemDelegate {
public:
    // The model is kept: it may still signal while the list is being destroyed,
    // when the list is no longer a view.
    explicit UniformLineDelegate(QListView* list) : QStyledItemDelegate(list), m_list(list), m_model(list->model())
    {
        QAbstractItemModel* model = m_model;
        connect(model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex& parent, int first, int last) {
                    if (!parent.isValid())
                        inserted(first, last);
                });
        connect(model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex& parent, int first, int last) {
            if (!parent.isValid())
                removed(first, last);
        });
        connect(model, &QAbstractItemModel::modelReset, this, &UniformLineDelegate::measureAll);
        connect(model, &QAbstractItemModel::layoutChanged, this, &UniformLineDelegate::measureAll);
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                    if (!topLeft.parent().isValid())
                        changed(topLeft.row(), bottomRight.row());
                });
        list->installEventFilter(this);
        list->setUniformItemSizes(true);
        measureAll();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Before anything is measured the row is -1, the index is invalid, and the row being asked
        // about is measured instead.
        const QModelIndex widest = m_model->index(m_widestRow, 0);
        return QStyledItemDelegate::sizeHint(option, widest.isValid() ? widest : index);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_list && event->type() == QEvent::FontChange)
            measureAll();
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    int advance(int row) const
    {
        return m_list->fontMetrics().horizontalAdvance(m_model->index(row, 0).data().toString());
    }

    // Takes the widest of rows first..last when it is wider than the widest so far.
    void consider(int first, int last)
    {
        for (int row = first; row <= last; ++row) {
            const int width = advance(row);
            if (m_widestRow < 0 || width > m_widestAdvance) {
                m_widestRow = row;
                m_widestAdvance = width;
            }
        }
    }

    void inserted(int first, int last)
    {
        // Rows at or after the insertion point move down. For example, if row 5 is widest and rows
        // 2..4 are inserted, it becomes row 8 before the new rows are measured.
        if (m_widestRow >= first)
            m_widestRow += last - first + 1;
        consider(first, last);
    }

    void changed(int first, int last)
    {
        // The widest row's new text may be narrower, so no other width is known to be smaller;
        // every row is measured again.
        if (m_widestRow >= first && m_widestRow <= last)
            measureAll();
        else
            consider(first, last);
    }

    void removed(int first, int last)
    {
        // A widest row after the removed block only moves up. One inside the block is gone, so
        // every remaining row is measured.
        if (m_widestRow > last)
            m_widestRow -= last - first + 1;
        else if (m_widestRow >= first)
            measureAll();
    }

    void measureAll()
    {
        m_widestRow = -1;
        m_widestAdvance = 0;
        // With an empty model the range is 0..-1, nothing is measured, and the row stays -1.
        consider(0, m_model->rowCount() - 1);
    }

    QListView* m_list;
    QAbstractItemModel* m_model;
    int m_widestRow = -1;
    int m_widestAdvance = 0;
};

}  // namespace

void KeepUniformLines(QListView* list)
{
    list->setItemDelegate(new UniformLineDelegate(list));
}

}  // namespace platform
