#pragma once

#include <QString>

class QWidget;

// Generic reads and writes of a control, whatever its kind (edit, label,
// button, list, combo box, progress bar). A null widget is ignored.
namespace platform {

void setWidgetText(QWidget* widget, const QString& text);
QString widgetText(const QWidget* widget);
void clearWidgetList(QWidget* widget);
void addWidgetLine(QWidget* widget, const QString& line);
int widgetLineCount(const QWidget* widget);
void selectWidgetLine(QWidget* widget, int index);
int selectedWidgetLine(const QWidget* widget);
void setWidgetChecked(QWidget* widget, bool checked);
bool widgetChecked(const QWidget* widget);
void setWidgetProgress(QWidget* widget, int position);

}  // namespace platform
