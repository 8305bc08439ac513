/*
 * Runs each transfer body on a thread of its own under g_TransferLock and hands its end back to
 * the UI thread. startBody creates the thread, takes the lock in that thread's name and only then
 * lets the body run. finish releases the lock and posts the ending, which clears m_running. Every
 * worker registers in g_workers so that EndTransferWorkers can reach all of them at exit.
 */
#include "TransferWorker.h"

#include "HidDevice.h"
#include "TransferLock.h"

#include <QCoreApplication>

#include <algorithm>
#include <future>
#include <mutex>
#include <vector>

namespace {

std::mutex g_workersMutex;
std::vector<TransferWorker*> g_workers;

std::vector<TransferWorker*> liveWorkers()
{
    std::lock_guard lock(g_workersMutex);
    // Returns a copy, so callers can stop and join workers without holding g_workersMutex.
    return g_workers;
}

}  // namespace

TransferWorker::TransferWorker()
{
    std::lock_guard lock(g_workersMutex);
    g_workers.push_back(this);
}

TransferWorker::~TransferWorker()
{
    stop();
    std::lock_guard lock(g_workersMutex);
    g_workers.erase(std::find(g_workers.begin(), g_workers.end(), this));
}

bool TransferWorker::startBody(std::function<TransferEnding()> body)
{
    if (m_running || g_TransferLock.refusesCommands()) {
        ShowTransferBusy();
        return false;
    }
    join();
    m_stop.reset();

    // The thread waits until the lock is its own, or learns it is not.
    std::promise<bool> lockTaken;
    std::future<bool> go = lockTaken.get_future();
    m_running = true;
    // The thread must exist before the lock can be taken for its id, so it blocks on `go` until
    // the UI thread knows whether the lock is its own. If it was refused, the thread returns
    // without running the body.
    m_thread = std::thread([this, body = std::move(body), go = std::move(go)]() mutable {
        if (!go.get())
            return;
        platform::bindStopRequest(&m_stop);
        TransferEnding ending = body();
        platform::bindStopRequest(nullptr);
        finish(std::move(ending));
    });
    const bool taken = g_TransferLock.tryAcquireFor(m_thread.get_id());
    lockTaken.set_value(taken);
    if (!taken) {
        join();
        m_running = false;
        ShowTransferBusy();
    }
    return taken;
}

// Posted once the lock is free, and before its release is announced: the
// window learns of the end before what waited for the lock runs.
void TransferWorker::finish(TransferEnding ending)
{
    g_TransferLock.releaseAll([&] {
        QMetaObject::invokeMethod(
            &m_endings,
            [this, ending = std::move(ending)] {
                m_running = false;
                if (ending)
                    ending();
            },
            Qt::QueuedConnection);
    });
}

void TransferWorker::requestStop()
{
    m_stop.request();
}

void TransferWorker::stop()
{
    requestStop();
    join();
    QCoreApplication::removePostedEvents(&m_endings);
    m_running = false;
}

void TransferWorker::join()
{
    if (m_thread.joinable())
        m_thread.join();
}

void EndTransferWorkers()
{
    const std::vector<TransferWorker*> workers = liveWorkers();
    bool anyRunning = false;
    for (TransferWorker* worker : workers) {
        anyRunning = anyRunning || worker->isRunning();
        worker->requestStop();
    }
    // Every stop is requested before any join so the workers wind down together. The device is
    // closed only when one of them runs, so that a blocked read wakes.
    if (anyRunning)
        g_HidDevice.close();
    for (TransferWorker* worker : workers)
        worker->stop();
}
