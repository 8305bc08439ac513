/*
 * Reads a file only when it fits under a byte limit, and reports oversized reads apart from failed
 * ones.
 */
#include "CappedFileRead.h"

CappedRead ReadFileUpTo(QFile& file, qint64 limit, QByteArray& bytes)
{
    bytes.clear();
    if (file.size() > limit)
        return CappedRead::TooLarge;
    // Asking for one byte past the limit shows whether the file grew after size() was taken.
    QByteArray read = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError)
        return CappedRead::Failed;
    if (read.size() > limit)
        return CappedRead::TooLarge;
    bytes = std::move(read);
    return CappedRead::Read;
}
