#pragma once

#include <QByteArray>
#include <QFileInfo>
#include <QString>

#include <algorithm>

// Caps on the text forms of the largest program image the factory accepts
// (256 KiB): record files (Intel HEX, S-records), read line by line, and
// listings, which their readers hold as lines of text (some ten bytes of
// memory a byte of file).
inline constexpr qint64 kLargestRecordFile = qint64(32) << 20;
inline constexpr qint64 kLargestListing = qint64(8) << 20;

// A program file as a chip reads it: the path that names it (the extension
// picks the reader; messages name the file), its length, and its bytes as far
// as the chip reads them (ProgramFileReach).
struct ProgramFile {
    QString path;
    QByteArray bytes;
    // The file's length when `bytes` holds only a part of it.
    qint64 size = 0;

    qint64 length() const { return std::max<qint64>(size, bytes.size()); }
    // The extension in lower case, "" when there is none.
    QString suffix() const { return QFileInfo(path).suffix().toLower(); }
};

// How much of a program file a chip reads: the whole file up to `bytes`
// bytes, and what becomes of a longer one.
struct ProgramFileReach {
    enum class Beyond {
        NotRead,  // not read: the chip refuses it by its length
        Prefix,   // its first `bytes` bytes are read
        Refused,  // refused before it is read, as too large for any image
    };
    qint64 bytes = 0;
    Beyond beyond = Beyond::Refused;

    static ProgramFileReach Whole(qint64 bytes) { return {bytes, Beyond::NotRead}; }
    static ProgramFileReach Prefix(qint64 bytes) { return {bytes, Beyond::Prefix}; }
    static ProgramFileReach RecordFile() { return {kLargestRecordFile, Beyond::Refused}; }
    static ProgramFileReach Listing() { return {kLargestListing, Beyond::Refused}; }

    // Bytes read of a file of `length` bytes; -1 when it is refused unread.
    qint64 BytesToRead(qint64 length) const;
};
