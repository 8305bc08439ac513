/*
 * commit() runs only after flush() succeeds; errorString is saved before cancelWriting.
 */
#include "SaveFileCommit.h"

QString CommitSaveFile(QSaveFile& file)
{
    if (file.flush() && file.commit())
        return {};
    const QString reason = file.errorString();
    file.cancelWriting();
    return reason;
}
