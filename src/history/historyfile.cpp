// Composition and safe saving of the history file.
#include "history/historyfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>
#include <QTableWidget>

#include <stdexcept>

namespace {

bool needsQuotes(const QString &cell)
{
    for (const QChar c : cell) {
        const char16_t u = c.unicode();
        if (u == u'"' || u == u',' || (u >= 0x0001 && u <= 0x0020))
            return true;
    }
    return false;
}

QString cellText(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? item->text() : QString();
}

[[noreturn]] void throwSaveError(const QString &fileName, const QString &reason)
{
    const QString path = QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath());
    const QString text = QCoreApplication::translate(
        "HistoryFile", "Cannot save the history to \"%1\": %2").arg(path, reason);
    throw std::runtime_error(text.toStdString());
}

} // namespace

QString historyField(const QString &cell)
{
    if (!needsQuotes(cell))
        return cell;
    QString quoted = cell;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString historyFileText(const QTableWidget *grid, const QString &rowsWord,
                        const QString &columnsWord)
{
    const QString lineEnd = QStringLiteral("\r\n");
    const int rows = grid ? grid->rowCount() : 0;
    const int columns = grid ? grid->columnCount() : 0;

    QString text = QString::number(rows) + u' ' + rowsWord + lineEnd
        + QString::number(columns) + u' ' + columnsWord + lineEnd;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (column > 0)
                text += u',';
            text += historyField(cellText(grid, row, column));
        }
        text += lineEnd;
    }
    return text;
}

QByteArray historyFileBytes(const QTableWidget *grid, const QString &rowsWord,
                            const QString &columnsWord, const HistoryEncoding &encoding)
{
    return encoding.preamble() + encoding.encode(historyFileText(grid, rowsWord, columnsWord));
}

void SaveHistoryFile(const QString &fileName, const QTableWidget *grid, const QString &rowsWord,
                     const QString &columnsWord, const HistoryEncoding &encoding)
{
    // Composed before the disk is touched: an encoding failure must not cost the old file.
    QByteArray bytes;
    try {
        bytes = historyFileBytes(grid, rowsWord, columnsWord, encoding);
    } catch (const std::runtime_error &error) {
        throwSaveError(fileName, QString::fromUtf8(error.what()));
    }

    QSaveFile file(fileName);
    // A writable file in a folder that is not (a shared folder, a file made writable for a
    // group) cannot be replaced through a temporary file; it is overwritten in place there.
    file.setDirectWriteFallback(true);
    // Unbuffered, so that a short write shows here: Qt 6.4's commit() ignores a failed final
    // flush and would put a truncated file in place of the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throwSaveError(fileName, file.errorString());
    qint64 written = 0;
    while (written < bytes.size()) {
        // After a partial write (disk full, size limit) the next attempt reports the reason.
        const qint64 chunk = file.write(bytes.constData() + written, bytes.size() - written);
        if (chunk <= 0) {
            const QString reason = file.errorString();
            file.cancelWriting();
            throwSaveError(fileName, reason);
        }
        written += chunk;
    }
    if (!file.commit())
        throwSaveError(fileName, file.errorString());
}
