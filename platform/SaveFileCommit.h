#pragma once

#include <QSaveFile>
#include <QString>

// Puts a save file's written bytes in place: the buffered rest is flushed
// first, since commit() does not fail when its own last flush does. On a
// failure the writing is cancelled, the existing file stays as it was, and
// the reason is returned; empty on success.
QString CommitSaveFile(QSaveFile& file);
