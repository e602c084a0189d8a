// What the IniFile test classes share: a file's bytes in and out, and the defaults their
// reads fall back to.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include "testkit/core/files.h"

// Bytes from a literal, NUL bytes included.
template <qsizetype N>
QByteArray bytes(const char (&literal)[N])
{
    return QByteArray(literal, N - 1);
}

using testkit::readAll;
using testkit::writeFile;

inline const QString kDefault = QStringLiteral("<default>");

// Not a value any row expects, so that a default is told from a value.
constexpr int kDefaultNumber = -12345;
