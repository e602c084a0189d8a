// The journal of an update's swap: what the next start needs to finish or undo a swap that a
// crash cut short. Written whole and renamed into place; read strictly, since anyone able to
// write the program folder could have left it.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace orvanta::update {

// Where a new journal is written before it is renamed over the old one.
inline const QString kJournalTempName = QStringLiteral(".orvanta-update.journal.new");

struct JournalEntry
{
    QString name;
    bool hadOld = false; // an old file was there, kept in the backup folder
    qint64 size = 0;     // the new file's, so that recovery knows it
    QByteArray sha256;
};

struct Journal
{
    bool done = false; // every new file is in
    QList<JournalEntry> entries;
};

QByteArray journalBytes(bool done, const QList<JournalEntry> &entries);
// Temp file, fsync, rename over the journal, fsync the folder: the journal on disk is always
// either the old one or the new one, whole.
bool writeJournal(const QString &folder, const QByteArray &bytes, QString *error);

enum class JournalState { Absent, Readable, Unreadable };
// Unreadable: not a regular file, over its bound, or breaking any rule of the format.
JournalState readJournal(const QString &folder, Journal *journal);

} // namespace orvanta::update
