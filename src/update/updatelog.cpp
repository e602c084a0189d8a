// The updater's log: lines kept on one line each, the file kept within its bound, and never
// written through what someone else planted in the documents folder.
#include "update/updatelog.h"

#include "io/appendlog.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Beyond this the log loses its older half before the next line, so years of checks
// cannot fill a disk.
constexpr qint64 kLogMaxBytes = 1024 * 1024;

} // namespace

QString UpdateLog::path() const
{
    if (m_fileName.isEmpty())
        return {};
    if (QDir::isAbsolutePath(m_fileName) || m_fileName.contains(u'/'))
        return m_fileName;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        return {};
    return documents + u'/' + m_fileName;
}

void UpdateLog::write(const QString &line) const
{
    const QString file = path();
    if (file.isEmpty() || !QFileInfo(file).dir().exists())
        return;
    QString text = line;
    text.replace(u'\r', u' ').replace(u'\n', u' ');
    // Someone else may write the documents folder: a planted link or FIFO is left alone.
    orvanta::io::appendToLog(file, (QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + u' ' + text + u'\n').toUtf8(),
                             kLogMaxBytes);
}
