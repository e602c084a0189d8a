// Qt's own item views over as many rows as a listing to 10^9 leaves: why the prime list is a
// widget of its own. One view per run, so that each peak is its own.
#include "measure.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QListView>
#include <QTableView>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Rows worked out when asked, as the list's own model does: the view's memory is its own.
class RowNumbers : public QAbstractListModel
{
public:
    explicit RowNumbers(int rows) : m_rows(rows) {}
    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : m_rows; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(QString::number(index.row())) : QVariant();
    }

private:
    int m_rows;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const bool table = argc > 1 && std::strcmp(argv[1], "--table") == 0;
    const int rows = argc > 1 + int(table) ? std::atoi(argv[1 + int(table)]) : 50'847'534;

    std::unique_ptr<QAbstractItemView> view;
    if (table) {
        view = std::make_unique<QTableView>();
    } else {
        auto list = std::make_unique<QListView>();
        list->setUniformItemSizes(true); // its fastest layout
        view = std::move(list);
    }
    view->resize(300, 400);
    view->show();
    QCoreApplication::processEvents();
    const double before = bench::peakResidentMiB();

    RowNumbers model(rows);
    const auto start = bench::Clock::now();
    view->setModel(&model);
    view->repaint();
    view->scrollToBottom();
    view->repaint();
    QCoreApplication::processEvents();
    const double ms = bench::msSince(start);

    std::printf("%s over %d rows: shown and scrolled to the end in %.0f ms; peak memory %.1f MiB "
                "(%.1f MiB before the model)\n",
                table ? "QTableView" : "QListView", rows, ms, bench::peakResidentMiB(), before);
    return 0;
}
