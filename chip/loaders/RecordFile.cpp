/*
 * Splits loaded text into lines and passes each one, with a 1-based line number, to a record
 * reader until it reports the end or a refusal. ReadRecordLines works on raw bytes and re-encodes
 * only non-ASCII lines through RecordLineBytes. ReadRecordText decodes every line as UTF-8, and
 * ReadRecordFile reads a whole file and hands it to ReadRecordText. Only RecordEnd, from a line or
 * from the final empty call, yields RecordEnd.
 */
#include "RecordFile.h"

#include "RecordReaders.h"

#include <QFile>

#include <cstring>
#include <string>

namespace {

bool isAscii(const char* bytes, std::size_t size)
{
    // ORs every byte together; the result is below 0x80 only if no byte has its high bit set.
    unsigned char high = 0;
    for (std::size_t i = 0; i < size; ++i)
        high |= static_cast<unsigned char>(bytes[i]);
    return high < 0x80;
}

}  // namespace

int ReadRecordLines(const QByteArray& text, const std::function<int(std::string_view line, int lineNumber)>& readLine)
{
    const char* const begin = text.constData();
    const char* const end = begin + text.size();
    // A whole-text check first lets an all-ASCII file skip the per-line test.
    const bool allAscii = isAscii(begin, std::size_t(text.size()));
    std::string decoded;
    int lineNumber = 0;
    for (const char* start = begin; start < end;) {
        const auto* newline = static_cast<const char*>(std::memchr(start, '\n', std::size_t(end - start)));
        const char* next = newline ? newline + 1 : end;
        std::size_t length = std::size_t((newline ? newline : end) - start);
        // Strips one '\r' only before a '\n', so both CRLF and LF lines work; a last line without
        // a newline keeps any '\r'.
        if (newline && length > 0 && start[length - 1] == '\r')
            --length;
        std::string_view line(start, length);
        if (!allAscii && !isAscii(start, length)) {
            // line points into the reused decoded buffer, so it stays valid only until the next
            // non-ASCII line is decoded.
            decoded = RecordLineBytes(QString::fromUtf8(start, qsizetype(length)));
            line = decoded;
        }
        const int code = readLine(line, ++lineNumber);
        // Other codes, such as RecordConsumed, go on to the next line.
        if (code == RecordEnd || code == RecordRefused)
            return code;
        start = next;
    }
    // Past the end the readers see an empty line, which ends every load.
    const int code = readLine(std::string_view(), ++lineNumber);
    return code == RecordEnd ? RecordEnd : RecordRefused;
}

int ReadRecordText(const QByteArray& text, const std::function<int(const QString& line, int lineNumber)>& readLine)
{
    int lineNumber = 0;
    qsizetype start = 0;
    while (start < text.size()) {
        // Same line split as ReadRecordLines: the next start skips the '\n', and one '\r' before
        // it is dropped.
        qsizetype end = text.indexOf('\n', start);
        const qsizetype next = end < 0 ? text.size() : end + 1;
        if (end < 0)
            end = text.size();
        else if (end > start && text.at(end - 1) == '\r')
            --end;
        const int code = readLine(QString::fromUtf8(text.constData() + start, end - start), ++lineNumber);
        if (code == RecordEnd || code == RecordRefused)
            return code;
        start = next;
    }
    // Past the end the readers see an empty line, which ends every load.
    const int code = readLine(QString(), ++lineNumber);
    return code == RecordEnd ? RecordEnd : RecordRefused;
}

int ReadRecordFile(const QString& path, const std::function<int(const QString& line, int lineNumber)>& readLine)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return RecordFileUnreadable;
    const QByteArray text = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return RecordFileUnreadable;
    return ReadRecordText(text, readLine);
}
