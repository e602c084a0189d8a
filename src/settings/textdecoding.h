// Decoding the bytes of text files written by this program (UTF-8) or by older Windows
// programs (Windows-1252).
#pragma once

#include <QByteArrayView>
#include <QString>

// Strict UTF-8: overlong forms, surrogates and points beyond Unicode count as invalid.
bool isValidUtf8(QByteArrayView bytes);
// Every byte one character; the five bytes unassigned in Windows-1252 keep the C1 control of
// the same number.
QString fromWindows1252(QByteArrayView bytes);
