// The history table as data: rows of cell texts, the title row (row 0) first, every row as
// wide as the table. Views show it; the history file is written from its rows().
#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

class HistoryModel : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY(HistoryModel)

public:
    static constexpr int kColumns = 4;

    // Four columns and one row, the title row, with every cell empty.
    explicit HistoryModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // A column's header is its title (row 0), for screen readers, which name cells by it.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Cells can be selected but never edited: the table is a record.
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Row 0 gets titles[i] in column i, the empty text where there are fewer titles.
    void setTitles(const QStringList &titles);

    // Column first, as in the grid's cell addressing; empty outside the table. Writing
    // outside the table does nothing.
    QString cellText(int col, int row) const;
    void setCellText(int col, int row, const QString &text);

    // Adds a row at the bottom holding the values, one a column (the empty text where there are
    // fewer; values past the last column are dropped): views hear of it (rowsInserted) filled.
    void appendRow(const QStringList &values);

    // New rows and columns are empty; negative counts are ignored.
    void setRowCount(int rows);
    void setColumnCount(int columns);

    // Every row's cell texts, row 0 (the titles) first, each with columnCount() texts.
    QList<QStringList> rows() const;

private:
    QList<QStringList> m_rows;
    int m_columns = kColumns;
};
