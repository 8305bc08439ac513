#pragma once

#include <QByteArray>
#include <QFileInfo>
#include <QString>

// A program file as a chip reads it: its whole contents, and the path that
// names it (the extension picks the reader; messages name the file).
struct ProgramFile {
    QString path;
    QByteArray bytes;

    // The extension in lower case, "" when there is none.
    QString suffix() const { return QFileInfo(path).suffix().toLower(); }
};
