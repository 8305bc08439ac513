#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// The file cannot be opened; nothing is shown, the caller reports it.
constexpr int RecordFileUnreadable = -1;

// Reads the text file line by line (line ends \n or \r\n stripped; after the last line an
// empty line follows, as the record readers expect) and hands each line with its 1-based
// number to readLine until it returns RecordEnd or RecordRefused. Returns that code, or
// RecordFileUnreadable. Should readLine consume even the empty line after the last,
// the result is RecordRefused.
int ReadRecordFile(const QString& path, const std::function<int(const QString& line, int lineNumber)>& readLine);
// The same over text already in memory (never RecordFileUnreadable).
int ReadRecordText(const QByteArray& text, const std::function<int(const QString& line, int lineNumber)>& readLine);
