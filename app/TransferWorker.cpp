#include "TransferWorker.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

TransferWorker::~TransferWorker()
{
    finish();
}

bool TransferWorker::start(std::function<void(std::stop_token)> work)
{
    if (m_running)
        return false;
    if (m_thread.joinable())
        m_thread.join();
    m_running = true;
    m_thread = std::jthread([this, work = std::move(work)](std::stop_token stop) {
        work(stop);
        m_running = false;
        // finish() may be waiting for events on the UI thread.
        if (QCoreApplication* application = QCoreApplication::instance()) {
            if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(application->thread()))
                dispatcher->wakeUp();
        }
    });
    return true;
}

void TransferWorker::finish()
{
    if (!m_thread.joinable())
        return;
    m_thread.request_stop();
    // The work may be waiting for the UI thread to carry out one of its calls.
    while (m_running)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    m_thread.join();
}
