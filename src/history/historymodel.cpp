// The history table's rows of texts, as a table model.
#include "history/historymodel.h"

// Holds the table as a list of text rows, each exactly m_columns long, so that a checked row and
// column index straight into it. Cell edits, from setData() and setTitles() too, end in
// setCellText(), which stores the text and tells the views. Changes of shape go through
// appendRow(), setRowCount() and setColumnCount(), which bracket them with the begin and end calls
// Qt requires. Row 0 is ordinary data that headerData() also serves as the column titles.
HistoryModel::HistoryModel(QObject *parent)
    : QAbstractTableModel(parent), m_rows{QStringList(kColumns, QString())}
{
}

int HistoryModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells of a table have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int HistoryModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant HistoryModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)
        || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return m_rows.at(index.row()).at(index.column());
}

bool HistoryModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)
        || (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    setCellText(index.column(), index.row(), value.toString());
    return true;
}

QVariant HistoryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // After setRowCount(0) there is no title row to read, so the header text is empty.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns)
        return m_rows.isEmpty() ? QString() : m_rows.first().at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags HistoryModel::flags(const QModelIndex &index) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void HistoryModel::setTitles(const QStringList &titles)
{
    // Runs over kColumns, not m_columns: in a narrower table setCellText() drops the surplus, in a
    // wider one the extra columns keep their text.
    for (int column = 0; column < kColumns; ++column)
        setCellText(column, 0, titles.value(column));
}

QString HistoryModel::cellText(int col, int row) const
{
    if (row < 0 || row >= m_rows.size() || col < 0 || col >= m_columns)
        return {};
    return m_rows.at(row).at(col);
}

void HistoryModel::setCellText(int col, int row, const QString &text)
{
    if (row < 0 || row >= m_rows.size() || col < 0 || col >= m_columns)
        return;
    QString &cell = m_rows[row][col];
    // Unchanged text sends no signal, which spares the views a needless update.
    if (cell == text)
        return;
    cell = text;
    const QModelIndex changed = index(row, col);
    emit dataChanged(changed, changed, {Qt::DisplayRole, Qt::EditRole});
    if (row == 0)
        emit headerDataChanged(Qt::Horizontal, col, col);
}

void HistoryModel::appendRow(const QStringList &values)
{
    QStringList row = values.mid(0, m_columns);
    // mid() has cut surplus values and this pads missing ones: with four columns, six values keep
    // the first four, two gain two empty texts.
    row.resize(m_columns);
    const int at = int(m_rows.size());
    beginInsertRows({}, at, at);
    m_rows.append(row);
    endInsertRows();
}

void HistoryModel::setRowCount(int rows)
{
    const int now = int(m_rows.size());
    if (rows < 0 || rows == now)
        return;
    if (rows > now) {
        // The range is inclusive and uses the new indexes: growing from 3 rows to 5 announces 3 to
        // 4.
        beginInsertRows({}, now, rows - 1);
        m_rows.insert(now, rows - now, QStringList(m_columns, QString()));
        endInsertRows();
    } else {
        beginRemoveRows({}, rows, now - 1);
        m_rows.resize(rows);
        endRemoveRows();
    }
}

void HistoryModel::setColumnCount(int columns)
{
    if (columns < 0 || columns == m_columns)
        return;
    if (columns > m_columns)
        beginInsertColumns({}, m_columns, columns - 1);
    else
        beginRemoveColumns({}, columns, m_columns - 1);
    // Compared before m_columns is overwritten, because the end call below must match the begin
    // call above.
    const bool growing = columns > m_columns;
    for (QStringList &row : m_rows)
        row.resize(columns);
    m_columns = columns;
    if (growing)
        endInsertColumns();
    else
        endRemoveColumns();
}

QList<QStringList> HistoryModel::rows() const
{
    return m_rows;
}
