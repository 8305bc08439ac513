#pragma once

#include "platform/TemplateDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <functional>

// A user's click: on the indicator of a check box or radio, in the middle of a push button.
inline void ClickControl(QWidget* control)
{
    QVERIFY2(control, "no such control");
    const bool indicator = qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control);
    const QPoint at = indicator ? QPoint(6, control->height() / 2) : control->rect().center();
    QTest::mouseClick(control, Qt::LeftButton, {}, at);
}

// A user's choice of entry `index` in a drop-down list, by keyboard.
inline void ChooseEntry(QComboBox* list, int index)
{
    QVERIFY2(list, "no such list");
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(list, Qt::Key_Down);
}

// Runs `act` on the modal dialog once it is up.
inline void WhenModal(std::function<void(platform::TemplateDialog&)> act)
{
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<platform::TemplateDialog*>(QApplication::activeModalWidget());
        if (dialog)
            act(*dialog);
        else
            WhenModal(act);
    });
}

inline void SaveScreenshot(QWidget& widget, const QString& name)
{
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    QVERIFY(widget.grab().save(QStringLiteral(SCREENSHOT_DIR "/") + name));
}
