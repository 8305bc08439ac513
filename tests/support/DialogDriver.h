#pragma once

#include "platform/TemplateDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <functional>

// Drives dialogs as a user would, offscreen.

// Runs `act` on the next modal template dialog once it is up.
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

inline void Click(QWidget* control)
{
    QVERIFY2(control, "no such control");
    const bool indicator = qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control);
    const QPoint at = indicator ? QPoint(6, control->height() / 2) : control->rect().center();
    QTest::mouseClick(control, Qt::LeftButton, {}, at);
}

// Chooses entry `index` of a drop-down list, as the user's pick does.
inline void Choose(QWidget* control, int index)
{
    auto* combo = qobject_cast<QComboBox*>(control);
    QVERIFY2(combo, "no such list");
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

inline void Type(QWidget* control, const QString& text)
{
    auto* edit = qobject_cast<QLineEdit*>(control);
    QVERIFY2(edit, "no such edit");
    edit->setText(text);
}

inline void SaveScreenshot(QWidget& widget, const QString& name)
{
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    QVERIFY(widget.grab().save(QStringLiteral(SCREENSHOT_DIR "/") + name));
}
