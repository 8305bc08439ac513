#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <QStringList>

#include <functional>

namespace platform {

// Lines of a list: rowCount rows whose texts a function gives when asked,
// then lines added one at a time. Nothing is kept per row.
class RowListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using RowText = std::function<QString(int row)>;

    using QAbstractListModel::QAbstractListModel;

    void setRows(int rowCount, RowText rowText);
    void appendLine(const QString& line);
    void clear();
    // Empty for a row outside the list.
    QString lineText(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    int m_formattedRows = 0;
    RowText m_rowText;
    QStringList m_addedLines;
};

// A list box over a RowListModel: rows are formatted only when shown, all
// rows take the size of the first, and each row is drawn as one plain line.
class RowListView : public QListView {
    Q_OBJECT
public:
    explicit RowListView(QWidget* parent = nullptr);

    RowListModel* rows() const { return m_rows; }
    // -1: none.
    int currentRow() const;
    // -1 or a row outside the list: none. Brings the row into view.
    void setCurrentRow(int row);

signals:
    void currentRowChanged(int row);

private:
    RowListModel* m_rows;
};

}  // namespace platform
