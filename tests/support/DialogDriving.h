#pragma once

#include "platform/TemplateDialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <functional>

// A user's click: on the indicator of a check box or radio (on the right of
// one that shows its text on the left), in the middle of a push button.
inline void ClickControl(QWidget* control)
{
    QVERIFY2(control, "no such control");
    const bool indicator = qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control);
    const int indicatorX = control->layoutDirection() == Qt::RightToLeft ? control->width() - 6 : 6;
    const QPoint at = indicator ? QPoint(indicatorX, control->height() / 2) : control->rect().center();
    QTest::mouseClick(control, Qt::LeftButton, {}, at);
}

// A user's choice of entry `index` in a drop-down list: a click on the entry
// in the opened list, which chooses it again when it is already shown.
inline void ChooseEntry(QComboBox* list, int index)
{
    QVERIFY2(list, "no such list");
    QVERIFY2(index >= 0 && index < list->count(), "no such entry");
    list->showPopup();
    QAbstractItemView* view = list->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    const QModelIndex entry = view->model()->index(index, list->modelColumn(), list->rootModelIndex());
    view->scrollTo(entry);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(entry).center());
    QVERIFY2(!view->window()->isVisible(), "the list stayed open");
}

// The test function and data row running now.
inline QByteArray CurrentTestRow()
{
    return QByteArray(QTest::currentTestFunction()) + '/' + QByteArray(QTest::currentDataTag());
}

// After a failed check the dialog is closed, so that the test ends instead of
// waiting for a dialog that nothing closes any more.
inline void RejectOpenDialogOnFailure(platform::TemplateDialog* dialog)
{
    if (dialog && dialog->isVisible() && QTest::currentTestFailed())
        dialog->reject();
}

// Runs `act` on the modal dialog once it is up, within the test row that
// asked for it: the watch ends with its row.
inline void WhenModal(std::function<void(platform::TemplateDialog&)> act, const QByteArray& row = CurrentTestRow())
{
    QTimer::singleShot(0, [act, row] {
        if (CurrentTestRow() != row)
            return;
        QPointer dialog = qobject_cast<platform::TemplateDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            WhenModal(act, row);
            return;
        }
        act(*dialog);
        RejectOpenDialogOnFailure(dialog);
    });
}

// Runs `act` on the modal dialog once it is up, then closes it by Cancel when
// `act` left it open.
inline void WhenModalThenCancel(std::function<void(platform::TemplateDialog&)> act)
{
    WhenModal([act](platform::TemplateDialog& dialog) {
        act(dialog);
        if (dialog.isVisible())
            dialog.reject();
    });
}

// Opens a Dialog by its DoModal and lets `act` drive it; the dialog's result.
template <class Dialog>
int RunDialog(std::function<void(platform::TemplateDialog&)> act)
{
    Dialog dialog;
    WhenModalThenCancel(std::move(act));
    return dialog.DoModal();
}

inline void SaveScreenshot(QWidget& widget, const QString& name)
{
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    QVERIFY(widget.grab().save(QStringLiteral(SCREENSHOT_DIR "/") + name));
}
