#pragma once

#include <QFont>
#include <QString>

#include <functional>

namespace platform {

// The main window's controls, reached by identifier. Chip objects and the
// programmer link write through this and never touch widgets; calls made on a
// worker thread are carried out on the UI thread while the worker waits,
// except postProgress.
class Controls {
public:
    virtual ~Controls() = default;

    virtual void setText(int id, const QString& text) = 0;
    virtual QString text(int id) const = 0;
    virtual void clearList(int id) = 0;
    virtual void addLine(int id, const QString& line) = 0;
    // Replaces a list's lines by rowCount rows whose texts rowText gives on
    // demand, on the UI thread, until the list is cleared or filled again; it
    // must own what it reads.
    virtual void setListRows(int id, int rowCount, std::function<QString(int row)> rowText) = 0;
    virtual int lineCount(int id) const = 0;
    virtual void selectLine(int id, int index) = 0;  // -1 selects nothing; no change notification
    virtual int selectedLine(int id) const = 0;
    virtual void setEnabled(int id, bool enabled) = 0;
    virtual void setVisible(int id, bool visible) = 0;
    virtual void setChecked(int id, bool checked) = 0;
    virtual bool isChecked(int id) const = 0;
    // Progress bar `barId` at `position` and `text` in control `textId`. A
    // worker does not wait for the window: a pair the window has not shown
    // yet is replaced by a later one, and calls made after it find it shown.
    virtual void postProgress(int barId, int position, int textId, const QString& text) = 0;
    virtual void setFont(int id, const QFont& font) = 0;

    virtual void appendStatusLine(const QString& line) = 0;
    virtual void enableToolbarCommand(int command, bool enabled) = 0;
    virtual void enableMenuCommand(int command, bool enabled) = 0;
};

}  // namespace platform
