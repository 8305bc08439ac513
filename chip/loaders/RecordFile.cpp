#include "RecordFile.h"

#include "RecordReaders.h"

#include <QFile>

namespace {

QString withoutLineEnd(QByteArray bytes)
{
    if (bytes.endsWith('\n')) {
        bytes.chop(1);
        if (bytes.endsWith('\r'))
            bytes.chop(1);
    }
    return QString::fromUtf8(bytes);
}

}  // namespace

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

int ReadRecordText(const QByteArray& text, const std::function<int(const QString& line, int lineNumber)>& readLine)
{
    int lineNumber = 0;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        end = end < 0 ? text.size() : end + 1;
        const int code = readLine(withoutLineEnd(text.mid(start, end - start)), ++lineNumber);
        if (code == RecordEnd || code == RecordRefused)
            return code;
        start = end;
    }
    // Past the end the readers see an empty line, which ends every load.
    const int code = readLine(QString(), ++lineNumber);
    return code == RecordEnd ? RecordEnd : RecordRefused;
}
