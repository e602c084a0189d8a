// Composition and safe saving of the history file.
#include "history/historyfile.h"

#include "io/atomicsave.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>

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

QString historyFileText(const QList<QStringList> &rows, int columnCount, const QString &rowsWord,
                        const QString &columnsWord)
{
    const QString lineEnd = QStringLiteral("\r\n");
    // Like a table, which ignores a negative column count, the file has none then.
    const int columns = qMax(0, columnCount);

    QString text = QString::number(rows.size()) + u' ' + rowsWord + lineEnd
        + QString::number(columns) + u' ' + columnsWord + lineEnd;
    for (const QStringList &row : rows) {
        for (int column = 0; column < columns; ++column) {
            if (column > 0)
                text += u',';
            text += historyField(row.value(column));
        }
        text += lineEnd;
    }
    return text;
}

QByteArray historyFileBytes(const QList<QStringList> &rows, int columnCount,
                            const QString &rowsWord, const QString &columnsWord,
                            const HistoryEncoding &encoding)
{
    return encoding.preamble()
        + encoding.encode(historyFileText(rows, columnCount, rowsWord, columnsWord));
}

void SaveHistoryFile(const QString &fileName, const QList<QStringList> &rows, int columnCount,
                     const QString &rowsWord, const QString &columnsWord,
                     const HistoryEncoding &encoding)
{
    // Composed before the disk is touched: an encoding failure must not cost the old file.
    QByteArray bytes;
    try {
        bytes = historyFileBytes(rows, columnCount, rowsWord, columnsWord, encoding);
    } catch (const std::runtime_error &error) {
        throwSaveError(fileName, QString::fromUtf8(error.what()));
    }

    // A writable file in a folder that is not (a shared folder, a file made writable for a
    // group) cannot be replaced through a temporary file; it is overwritten in place there.
    QString reason;
    if (!saveAtomically(fileName, bytes, &reason, InPlace::WhenFolderForbids))
        throwSaveError(fileName, reason);
}
