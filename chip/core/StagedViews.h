#pragma once

#include "platform/Controls.h"

#include <QHash>
#include <QString>

#include <functional>
#include <vector>

// The main window as a load sees it. What the load writes into the image
// views (program listing, option word list, option and data pages, checksum
// panel) is held back until its outcome is known: Commit writes all of it in
// order; Discard writes only the emptying of the views the load left empty,
// so the views go on showing the images a refused load leaves behind. Every
// other control is reached at once.
class StagedViews final : public platform::Controls {
public:
    explicit StagedViews(platform::Controls& window);

    void Commit();
    void Discard();

    void setText(int id, const QString& text) override;
    QString text(int id) const override;
    void clearList(int id) override;
    void addLine(int id, const QString& line) override;
    void setListRows(int id, int rowCount, std::function<QString(int row)> rowText) override;
    int lineCount(int id) const override;
    void selectLine(int id, int index) override;
    int selectedLine(int id) const override;
    void setEnabled(int id, bool enabled) override;
    void setVisible(int id, bool visible) override;
    void setChecked(int id, bool checked) override;
    bool isChecked(int id) const override;
    void postProgress(int barId, int position, int textId, const QString& text) override;
    void setFont(int id, const QFont& font) override;
    void appendStatusLine(const QString& line) override;
    void enableToolbarCommand(int command, bool enabled) override;
    void enableMenuCommand(int command, bool enabled) override;

private:
    // A view as the load left it so far.
    struct View {
        QString text;
        int lines = 0;
        bool list = false;
    };

    static bool IsImageView(int id);

    platform::Controls& m_window;
    std::vector<std::function<void(platform::Controls&)>> m_writes;
    QHash<int, View> m_views;
};
