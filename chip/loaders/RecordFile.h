#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <string_view>

// The file cannot be opened; nothing is shown, the caller reports it.
constexpr int RecordFileUnreadable = -1;

// Reads the text line by line (line ends \n or \r\n stripped; after the last line an
// empty line follows, as the record readers expect) and hands each line with its 1-based
// number to readLine until it returns RecordEnd or RecordRefused. Returns that code.
// Should readLine consume even the empty line after the last, the result is RecordRefused.
// The lines come in their byte form (RecordLineBytes): a line of UTF-8 text with
// characters beyond ASCII is decoded first, so that positions count characters.
int ReadRecordLines(const QByteArray& text, const std::function<int(std::string_view line, int lineNumber)>& readLine);
// The same with the lines as text.
int ReadRecordText(const QByteArray& text, const std::function<int(const QString& line, int lineNumber)>& readLine);
// The same over a file; RecordFileUnreadable when it cannot be read.
int ReadRecordFile(const QString& path, const std::function<int(const QString& line, int lineNumber)>& readLine);
