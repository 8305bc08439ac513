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

    int lineNumber = 0;
    while (!file.atEnd()) {
        const int code = readLine(withoutLineEnd(file.readLine()), ++lineNumber);
        if (code == RecordEnd || code == RecordRefused)
            return code;
    }
    // Past the end the readers see an empty line, which ends every load.
    const int code = readLine(QString(), ++lineNumber);
    return code == RecordEnd ? RecordEnd : RecordRefused;
}
