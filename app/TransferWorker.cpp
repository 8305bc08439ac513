/*
 * Runs one piece of work at a time on its own std::thread, with an atomic flag that the thread
 * clears when the work returns. wait() pumps Qt events until then and joins.
 */
#include "TransferWorker.h"

#include <QCoreApplication>
#include <QEventLoop>

TransferWorker::~TransferWorker()
{
    wait();
}

bool TransferWorker::start(std::function<void()> work)
{
    if (m_running)
        return false;
    // Joins a finished earlier thread first, because assigning over a joinable std::thread calls
    // std::terminate.
    if (m_thread.joinable())
        m_thread.join();
    m_running = true;
    m_thread = std::thread([this, work = std::move(work)] {
        work();
        m_running = false;
    });
    return true;
}

void TransferWorker::wait()
{
    constexpr int kPumpMs = 10;
    while (m_running)
        QCoreApplication::processEvents(QEventLoop::AllEvents, kPumpMs);
    if (m_thread.joinable())
        m_thread.join();
}
