// Making a release folder: <to>/wuOrvanta with a copy of each release file, Orvanta.INF and
// its detached signature Orvanta.INF.sig, laid out as the update component fetches them.
#pragma once

#include "update/updateinfo.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

class QTextStream;

inline const QString kReleaseFolderName = QStringLiteral("wuOrvanta");
inline const QString kInfoFileName = QStringLiteral("Orvanta.INF");
inline const QString kSignatureFileName = QStringLiteral("Orvanta.INF.sig");

struct ReleaseRequest
{
    QByteArray secretKey; // 64 raw bytes
    QByteArray publicKey; // 32 raw bytes, belonging to secretKey
    QList<QByteArray> giveaways; // forms of the secret key that no published file may hold
    FileVersion version;
    QDate date;
    QDate expires;
    QString notes;
    QString from; // the program folder
    QString to;   // gets the release folder
    QDate today;  // what the release is checked against
};

// Makes the release whole or not at all: on failure nothing is left under request.to (a
// folder it had to create is removed again). A file holding one of the giveaways is refused,
// and no byte of one is ever written. The result is checked the way the update component
// checks it, against a running version 0.0.0.0, before it is put in place.
// Reports skipped entries and files on out. Empty on success, else why not.
QString makeRelease(const ReleaseRequest &request, QTextStream &out);
