#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>

namespace platform {

// Runs `work` on the thread of `context` (the UI thread for widgets; the
// application object when `context` is null). From another thread the caller
// waits until it has run, like a sent window message. A worker thread whose
// stop was requested does not wait: its calls that have not started yet are
// dropped. Returns whether `work` ran.
bool runOnUiThread(QObject* context, const std::function<void()>& work);

// Whether the calling thread is the application's UI thread (true when there
// is no application object, so that code without one runs directly).
bool onUiThread();

// Hands values from any thread to `show`, run on the thread of `context`,
// without waiting for it. Values posted before that thread gets to them
// replace each other: only the latest is shown. From the context's own
// thread a value is shown at once. Calls queued by it are dropped with
// `context`, and they use this object: it lives exactly as long as `context`
// (a member of it).
template <class Value>
class LatestValuePost {
public:
    LatestValuePost(QObject* context, std::function<void(const Value&)> show)
        : m_context(context), m_show(std::move(show))
    {
    }

    void post(Value value)
    {
        bool queue = false;
        {
            std::lock_guard lock(m_mutex);
            queue = !m_latest.has_value();
            m_latest = std::move(value);
        }
        if (QThread::currentThread() == m_context->thread())
            showLatest();
        else if (queue)
            QMetaObject::invokeMethod(m_context, [this] { showLatest(); }, Qt::QueuedConnection);
    }

private:
    void showLatest()
    {
        std::optional<Value> latest;
        {
            std::lock_guard lock(m_mutex);
            latest.swap(m_latest);
        }
        if (latest)
            m_show(*latest);
    }

    QObject* m_context;
    std::function<void(const Value&)> m_show;
    std::mutex m_mutex;
    std::optional<Value> m_latest;  // posted, not shown yet
};

// A worker thread's stop request. Bound to its thread, it makes that thread's
// waiting and future calls to the UI thread return at once without running,
// and the programmer link ends the thread's exchange at its next read.
class StopRequest {
public:
    void request();  // any thread
    bool isRequested() const { return m_requested; }
    // Withdraws the request; only while no thread bound to it runs.
    void reset() { m_requested = false; }

private:
    std::atomic<bool> m_requested{false};
};

// Binds `request` to the calling thread until it is bound again (nullptr
// unbinds); it must outlive the binding.
void bindStopRequest(const StopRequest* request);
// Whether the calling thread's stop was requested; false for threads without one.
bool stopRequested();

}  // namespace platform
