#pragma once

#include <QString>

#include <functional>

class QWidget;

// Generic reads and writes of a control, whatever its kind (edit, label,
// button, list, combo box, progress bar). A null widget is ignored.
namespace platform {

void setWidgetText(QWidget* widget, const QString& text);
QString widgetText(const QWidget* widget);
void clearWidgetList(QWidget* widget);
void addWidgetLine(QWidget* widget, const QString& line);
// Adds a line to a list that is emptied first when it holds more than `limit` lines.
void addCappedWidgetLine(QWidget* widget, int limit, const QString& line);
// Replaces the lines by rowCount rows; a list that formats on demand keeps
// rowText and asks it when a row is shown, any other list takes every text now.
void setWidgetRows(QWidget* widget, int rowCount, const std::function<QString(int)>& rowText);
int widgetLineCount(const QWidget* widget);
void selectWidgetLine(QWidget* widget, int index);
int selectedWidgetLine(const QWidget* widget);
void setWidgetChecked(QWidget* widget, bool checked);
bool widgetChecked(const QWidget* widget);
void setWidgetProgress(QWidget* widget, int position);

}  // namespace platform
