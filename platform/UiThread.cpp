#include "UiThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace platform {

namespace {

// Every waiting caller sleeps on this; a finished call and a stop request wake them all.
std::mutex g_callMutex;
std::condition_variable g_callDone;

thread_local const StopRequest* t_stopRequest = nullptr;

// One call handed to the UI thread. Only the UI thread runs or drops it;
// the caller stops waiting when it is done or when the caller's stop is requested.
struct PendingCall {
    std::function<void()> work;
    bool started = false;
    bool done = false;
};

// Held by the queued function: when Qt destroys it without running it (its
// context object was deleted), the waiting caller is released.
class CallTicket {
public:
    explicit CallTicket(std::shared_ptr<PendingCall> call) : m_call(std::move(call)) {}
    ~CallTicket() { finish(); }

    void run()
    {
        {
            std::lock_guard lock(g_callMutex);
            // A caller that stopped waiting has left; its work may refer to its stack.
            if (m_call->done)
                return;
            m_call->started = true;
        }
        m_call->work();
        finish();
    }

private:
    void finish()
    {
        {
            std::lock_guard lock(g_callMutex);
            m_call->done = true;
        }
        g_callDone.notify_all();
    }

    std::shared_ptr<PendingCall> m_call;
};

}  // namespace

bool onUiThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return !application || QThread::currentThread() == application->thread();
}

bool runOnUiThread(QObject* context, const std::function<void()>& work)
{
    if (!context)
        context = QCoreApplication::instance();
    if (!context || QThread::currentThread() == context->thread()) {
        work();
        return true;
    }
    if (stopRequested())
        return false;

    auto call = std::make_shared<PendingCall>();
    call->work = work;
    auto ticket = std::make_shared<CallTicket>(call);
    QMetaObject::invokeMethod(context, [ticket] { ticket->run(); }, Qt::QueuedConnection);
    ticket.reset();

    std::unique_lock lock(g_callMutex);
    g_callDone.wait(lock, [&] { return call->done || (!call->started && stopRequested()); });
    if (call->done)
        return call->started;
    // Dropped before it started: the UI thread will find it done and skip it.
    call->done = true;
    return false;
}

void StopRequest::request()
{
    {
        std::lock_guard lock(g_callMutex);
        m_requested = true;
    }
    g_callDone.notify_all();
}

void bindStopRequest(const StopRequest* request)
{
    t_stopRequest = request;
}

bool stopRequested()
{
    return t_stopRequest && t_stopRequest->isRequested();
}

}  // namespace platform
