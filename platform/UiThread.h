#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThread>

namespace platform {

// Runs `work` on the thread of `context` (the UI thread for widgets). From
// another thread the caller waits until it has run, like a sent window message.
template <class Work>
void runOnUiThread(QObject* context, Work&& work)
{
    if (QThread::currentThread() == context->thread())
        work();
    else
        QMetaObject::invokeMethod(context, std::forward<Work>(work), Qt::BlockingQueuedConnection);
}

}  // namespace platform
