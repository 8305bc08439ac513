/*
 * Turns a file's length into the number of bytes to read, using the reach's limit and its rule for
 * longer files.
 */
#include "ProgramFile.h"

qint64 ProgramFileReach::BytesToRead(qint64 length) const
{
    if (length <= bytes)
        return length;
    switch (beyond) {
    case Beyond::NotRead:
        return 0;
    case Beyond::Prefix:
        return bytes;
    case Beyond::Refused:
        break;
    }
    return -1;
}
