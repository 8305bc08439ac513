/*
 * Wraps the main window so that a load's writes to the image views are queued as replayable
 * closures. A per-view record tracks the text and line count the load has left so far. Reads of
 * those views answer from the record, so the load sees its own pending writes, while every other
 * control call goes straight to the window. Commit replays the queue in order, and Discard only
 * empties the views the load left blank. Both then drop the queue and the records, which leaves
 * the object ready for the next load.
 */
#include "StagedViews.h"

#include "resources/ControlIds.h"

#include <utility>

StagedViews::StagedViews(platform::Controls& window) : m_window(window) {}

bool StagedViews::IsImageView(int id)
{
    switch (id) {
    case IDC_PROGRAM_LIST:
    case IDC_OPTION_WORD_LIST:
    case IDC_OPTION_TEXT:
    case IDC_DATA_TEXT:
    case IDC_PROGRAM_CHECKSUM:
    case IDC_PROGRAM_CHECKSUM_LABEL:
    case IDC_OPTION_CHECKSUM:
    case IDC_OPTION_CHECKSUM_LABEL:
    case IDC_TOTAL_CHECKSUM:
    case IDC_TOTAL_CHECKSUM_LABEL:
    case IDC_CHECK_CODE:
    case IDC_CHECK_CODE_LABEL:
    case IDC_DATA_CHECKSUM:
    case IDC_DATA_CHECKSUM_LABEL:
    case IDC_MODE_CHECKSUM:
    case IDC_MODE_CHECKSUM_LABEL:
    case IDC_MODE_CHECK_CODE:
    case IDC_MODE_CHECK_CODE_LABEL:
        return true;
    default:
        return false;
    }
}

void StagedViews::Commit()
{
    for (const auto& write : m_writes)
        write(m_window);
    // Clearing m_views as well makes later reads fall back to the window, which now shows the
    // replayed content.
    m_writes.clear();
    m_views.clear();
}

void StagedViews::Discard()
{
    for (auto view = m_views.cbegin(); view != m_views.cend(); ++view) {
        // A list is emptied only when its staged count is 0, and a text view only when its staged
        // text is empty; views the load filled keep what the window already shows.
        if (view->list && view->lines == 0)
            m_window.clearList(view.key());
        else if (!view->list && view->text.isEmpty())
            m_window.setText(view.key(), QString());
    }
    m_writes.clear();
    m_views.clear();
}

void StagedViews::setText(int id, const QString& text)
{
    if (!IsImageView(id)) {
        m_window.setText(id, text);
        return;
    }
    // The record lets text() return the staged value before Commit, and the closure keeps its own
    // copy of the text for the replay.
    m_views[id].text = text;
    m_writes.push_back([id, text](platform::Controls& window) { window.setText(id, text); });
}

QString StagedViews::text(int id) const
{
    const auto view = m_views.constFind(id);
    return view == m_views.cend() ? m_window.text(id) : view->text;
}

void StagedViews::clearList(int id)
{
    if (!IsImageView(id)) {
        m_window.clearList(id);
        return;
    }
    View& view = m_views[id];
    view.list = true;
    view.lines = 0;
    // Recording a count of 0 means a later Discard still empties this list.
    m_writes.push_back([id](platform::Controls& window) { window.clearList(id); });
}

void StagedViews::addLine(int id, const QString& line)
{
    if (!IsImageView(id)) {
        m_window.addLine(id, line);
        return;
    }
    // A view not yet staged starts from the window's current count, so two addLine calls on a list
    // of 5 give 7; after that the staged count is used.
    const bool known = m_views.contains(id);
    View& view = m_views[id];
    view.list = true;
    view.lines = (known ? view.lines : m_window.lineCount(id)) + 1;
    m_writes.push_back([id, line](platform::Controls& window) { window.addLine(id, line); });
}

void StagedViews::setListRows(int id, int rowCount, std::function<QString(int row)> rowText)
{
    if (!IsImageView(id)) {
        m_window.setListRows(id, rowCount, std::move(rowText));
        return;
    }
    View& view = m_views[id];
    view.list = true;
    // The count is set rather than added to, since the list is replaced by rowCount rows.
    view.lines = rowCount;
    // rowText is moved into the closure, so the caller's function is consumed and still alive when
    // Commit runs.
    m_writes.push_back([id, rowCount, rowText = std::move(rowText)](platform::Controls& window) {
        window.setListRows(id, rowCount, rowText);
    });
}

int StagedViews::lineCount(int id) const
{
    const auto view = m_views.constFind(id);
    return view == m_views.cend() ? m_window.lineCount(id) : view->lines;
}

// Selection, enabling, visibility, check state, progress, fonts, the status line and commands are
// never staged, even for image views.
void StagedViews::selectLine(int id, int index)
{
    m_window.selectLine(id, index);
}

int StagedViews::selectedLine(int id) const
{
    return m_window.selectedLine(id);
}

void StagedViews::setEnabled(int id, bool enabled)
{
    m_window.setEnabled(id, enabled);
}

void StagedViews::setVisible(int id, bool visible)
{
    m_window.setVisible(id, visible);
}

void StagedViews::setChecked(int id, bool checked)
{
    m_window.setChecked(id, checked);
}

bool StagedViews::isChecked(int id) const
{
    return m_window.isChecked(id);
}

void StagedViews::postProgress(int barId, int position, int textId, const QString& text)
{
    m_window.postProgress(barId, position, textId, text);
}

void StagedViews::setFont(int id, const QFont& font)
{
    m_window.setFont(id, font);
}

void StagedViews::appendStatusLine(const QString& line)
{
    m_window.appendStatusLine(line);
}

void StagedViews::enableToolbarCommand(int command, bool enabled)
{
    m_window.enableToolbarCommand(command, enabled);
}

void StagedViews::enableMenuCommand(int command, bool enabled)
{
    m_window.enableMenuCommand(command, enabled);
}
