#pragma once

#include <QByteArray>
#include <QFile>

enum class CappedRead { Read, TooLarge, Failed };

// Reads an open file whole when it holds at most `limit` bytes. A file larger
// than that is not read (or, grown since its size was taken, only up to one
// byte past the limit) and leaves `bytes` empty.
CappedRead ReadFileUpTo(QFile& file, qint64 limit, QByteArray& bytes);
