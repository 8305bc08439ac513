#pragma once

#include <atomic>
#include <functional>

class QObject;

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
