/*
 * Records each control's writes in a hash of per-id State, so tests can read back text, lines,
 * flags, progress, selection and font. Status lines and command enablement are kept in their own
 * records, and each call takes effect at once.
 */
#pragma once

#include "Controls.h"

#include <QHash>
#include <QStringList>

namespace platform {

// Controls kept in memory, for tests: what was written where.
class MemoryControls : public Controls {
public:
    // These defaults are what an id that was never written reads as: enabled, visible, unchecked
    // and nothing selected (-1).
    struct State {
        QString text;
        QStringList lines;
        bool enabled = true;
        bool visible = true;
        bool checked = false;
        int progress = 0;
        int selected = -1;
        QFont font;
    };

    void setText(int id, const QString& text) override { m_state[id].text = text; }
    // Getters use value(), which returns a default State for an unknown id without adding it.
    // Setters use operator[], which adds one.
    QString text(int id) const override { return m_state.value(id).text; }
    void clearList(int id) override { m_state[id].lines.clear(); }
    void addLine(int id, const QString& line) override { m_state[id].lines.append(line); }
    void setListRows(int id, int rowCount, std::function<QString(int)> rowText) override
    {
        // rowText is asked for every row at once, so a test sees all the texts immediately rather
        // than on demand.
        QStringList& lines = m_state[id].lines;
        lines.clear();
        for (int row = 0; row < rowCount; ++row)
            lines.append(rowText(row));
    }
    // The index is stored as given, with no check against the lines, and clearing the list leaves
    // it in place.
    void selectLine(int id, int index) override { m_state[id].selected = index; }
    int selectedLine(int id) const override { return m_state.value(id).selected; }
    int lineCount(int id) const override { return int(m_state.value(id).lines.size()); }
    void setEnabled(int id, bool enabled) override { m_state[id].enabled = enabled; }
    void setVisible(int id, bool visible) override { m_state[id].visible = visible; }
    void setChecked(int id, bool checked) override { m_state[id].checked = checked; }
    bool isChecked(int id) const override { return m_state.value(id).checked; }
    void postProgress(int barId, int position, int textId, const QString& text) override
    {
        m_state[barId].progress = position;
        m_state[textId].text = text;
    }
    void setFont(int id, const QFont& font) override { m_state[id].font = font; }

    void appendStatusLine(const QString& line) override { m_statusLines.append(line); }
    void enableToolbarCommand(int command, bool enabled) override { m_toolbar[command] = enabled; }
    void enableMenuCommand(int command, bool enabled) override { m_menu[command] = enabled; }

    State state(int id) const { return m_state.value(id); }
    QStringList lines(int id) const { return m_state.value(id).lines; }
    const QStringList& statusLines() const { return m_statusLines; }
    // A command that was never set reads as enabled.
    bool toolbarEnabled(int command) const { return m_toolbar.value(command, true); }
    bool menuEnabled(int command) const { return m_menu.value(command, true); }

private:
    QHash<int, State> m_state;
    QStringList m_statusLines;
    QHash<int, bool> m_toolbar;
    QHash<int, bool> m_menu;
};

}  // namespace platform
