// The updater's log, WUPDATE.LOG: one time-stamped line for each step of a check, a download,
// an install and a recovery, in the user's documents folder unless it is given a folder.
#pragma once

#include <QString>

class UpdateLog
{
public:
    static inline const QString kFileName = QStringLiteral("WUPDATE.LOG");

    explicit UpdateLog(const QString &fileName = kFileName) : m_fileName(fileName) {}

    // As set: a bare name lies in the documents folder, a name with a folder where it says.
    QString fileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }
    // The log's full path; empty when the name is empty or there is no documents folder.
    QString path() const;

    // One time-stamped line; quietly nothing when it cannot be written.
    void write(const QString &line) const;

private:
    QString m_fileName;
};
