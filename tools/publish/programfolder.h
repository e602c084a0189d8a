// What a release takes from the program folder that `cmake --install` lays: every regular
// file directly in it, but no folders, hidden files or files the program writes as it runs.
#pragma once

#include "settings/versioninfo.h"

#include <QList>
#include <QString>

#include <optional>

struct ProgramFile
{
    QString name;
    QString path;
    qint64 size = 0; // as listed; the copy measures again
    bool executable = false;
};

struct SkippedEntry
{
    QString name;
    QString why;
};

struct ProgramFolder
{
    QList<ProgramFile> files;    // by name
    QList<SkippedEntry> skipped; // by name
};

// Lists dir. Empty on success, else why not (no such folder, an entry that cannot be named).
QString scanProgramFolder(const QString &dir, ProgramFolder *folder);

// The version the folder's program (the file "Orvanta") was built as, read from the stamp in
// its bytes; nothing when it has none or is not there.
std::optional<FileVersion> programVersion(const ProgramFolder &folder);
