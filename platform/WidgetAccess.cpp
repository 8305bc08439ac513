/*
 * Reads and writes controls through one set of functions. Each picks the control's kind with
 * qobject_cast and ignores kinds it does not handle. Most writers block the widget's signals while
 * they change it, so handlers connected to the control do not run for these changes. The list
 * functions cover QListWidget, RowListView (through its rows() object) and QComboBox. Readers
 * return an empty string, 0, -1 or false for other kinds and for null, since qobject_cast of null
 * gives null.
 */
#include "WidgetAccess.h"

#include "RowListView.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSignalBlocker>

namespace platform {

// A combo box takes text by selecting the item with that text. findText gives -1 when nothing
// matches, which leaves no item selected.
void setWidgetText(QWidget* widget, const QString& text)
{
    const QSignalBlocker blocker(widget);
    // The casts run in this order and stop at the first match. QAbstractButton covers push
    // buttons, check boxes and radio buttons alike.
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        plain->setPlainText(text);
    else if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(widget))
        group->setTitle(text);
    else if (auto* combo = qobject_cast<QComboBox*>(widget))
        combo->setCurrentIndex(combo->findText(text));
}

QString widgetText(const QWidget* widget)
{
    if (auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->text();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return plain->toPlainText();
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (auto* group = qobject_cast<const QGroupBox*>(widget))
        return group->title();
    if (auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->currentText();
    // A list widget with no current item reads as empty.
    if (auto* list = qobject_cast<const QListWidget*>(widget))
        return list->currentItem() ? list->currentItem()->text() : QString();
    if (auto* list = qobject_cast<const RowListView*>(widget))
        return list->rows()->lineText(list->currentRow());
    return {};
}

void clearWidgetList(QWidget* widget)
{
    const QSignalBlocker blocker(widget);
    if (auto* list = qobject_cast<QListWidget*>(widget))
        list->clear();
    else if (auto* rows = qobject_cast<RowListView*>(widget))
        rows->rows()->clear();
    else if (auto* combo = qobject_cast<QComboBox*>(widget))
        combo->clear();
}

void addWidgetLine(QWidget* widget, const QString& line)
{
    const QSignalBlocker blocker(widget);
    if (auto* list = qobject_cast<QListWidget*>(widget))
        list->addItem(line);
    else if (auto* rows = qobject_cast<RowListView*>(widget))
        rows->rows()->appendLine(line);
    else if (auto* combo = qobject_cast<QComboBox*>(widget))
        combo->addItem(line);
}

void addCappedWidgetLine(QWidget* widget, int limit, const QString& line)
{
    // Take a limit of 100: with 100 lines, the new line makes 101. The next call finds 101 > 100,
    // empties the list and leaves it holding one line.
    if (widgetLineCount(widget) > limit)
        clearWidgetList(widget);
    addWidgetLine(widget, line);
}

void setWidgetRows(QWidget* widget, int rowCount, const std::function<QString(int)>& rowText)
{
    // RowListView keeps rowText and the row count. Every other kind is emptied and then filled by
    // calling rowText once per row, rows 0..rowCount-1 in order.
    if (auto* rows = qobject_cast<RowListView*>(widget)) {
        const QSignalBlocker blocker(widget);
        rows->rows()->setRows(rowCount, rowText);
        return;
    }
    clearWidgetList(widget);
    for (int row = 0; row < rowCount; ++row)
        addWidgetLine(widget, rowText(row));
}

int widgetLineCount(const QWidget* widget)
{
    if (auto* list = qobject_cast<const QListWidget*>(widget))
        return list->count();
    if (auto* list = qobject_cast<const RowListView*>(widget))
        return list->rows()->rowCount();
    if (auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->count();
    return 0;
}

void selectWidgetLine(QWidget* widget, int index)
{
    const QSignalBlocker blocker(widget);
    if (auto* list = qobject_cast<QListWidget*>(widget)) {
        list->setCurrentRow(index);
        // An index that is out of range, such as -1, clears the current row and does not scroll.
        if (index >= 0 && index < list->count())
            list->scrollToItem(list->item(index));
    } else if (auto* rows = qobject_cast<RowListView*>(widget)) {
        rows->setCurrentRow(index);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        combo->setCurrentIndex(index);
    }
}

int selectedWidgetLine(const QWidget* widget)
{
    if (auto* list = qobject_cast<const QListWidget*>(widget))
        return list->currentRow();
    if (auto* list = qobject_cast<const RowListView*>(widget))
        return list->currentRow();
    if (auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->currentIndex();
    return -1;
}

void setWidgetChecked(QWidget* widget, bool checked)
{
    const QSignalBlocker blocker(widget);
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setChecked(checked);
}

bool widgetChecked(const QWidget* widget)
{
    auto* button = qobject_cast<const QAbstractButton*>(widget);
    return button && button->isChecked();
}

// This writer does not block signals, so the bar's valueChanged still fires.
void setWidgetProgress(QWidget* widget, int position)
{
    if (auto* bar = qobject_cast<QProgressBar*>(widget))
        bar->setValue(position);
}

}  // namespace platform
