// Appending to a log that lies where others may write (the documents folder): never through
// a link the user cannot vouch for, never into anything but a regular file, and never waiting.
#pragma once

#include <QByteArray>
#include <QString>

namespace orvanta::io {

// Appends bytes to the regular file at path, creating it when missing. A file past maxBytes
// first loses its older half, whole lines, through saveAtomically. Nothing is written, and
// false returned, when path is a link the user cannot vouch for (see isTrustedLink), a FIFO,
// socket, device or folder, or cannot be written.
bool appendToLog(const QString &path, const QByteArray &bytes, qint64 maxBytes);

} // namespace orvanta::io
