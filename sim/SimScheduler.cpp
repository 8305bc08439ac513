#include "SimScheduler.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>

namespace sim {

using Clock = std::chrono::steady_clock;

// Shared with the thread, so that the scheduler may be destroyed from inside
// one of its own actions.
struct SimScheduler::Queue {
    std::mutex mutex;
    std::condition_variable changed;
    std::multimap<Clock::time_point, std::function<void()>> actions;
    bool stopping = false;
};

SimScheduler::SimScheduler() : m_queue(std::make_shared<Queue>()), m_thread(run, m_queue) {}

SimScheduler::~SimScheduler()
{
    {
        std::lock_guard lock(m_queue->mutex);
        m_queue->stopping = true;
        m_queue->actions.clear();
    }
    m_queue->changed.notify_all();
    if (m_thread.get_id() == std::this_thread::get_id())
        m_thread.detach();
    else
        m_thread.join();
}

void SimScheduler::schedule(int delayMs, std::function<void()> action)
{
    // Once the lock is released the action may run and destroy this
    // scheduler: the notification goes through a queue of our own.
    const std::shared_ptr<Queue> queue = m_queue;
    {
        std::lock_guard lock(queue->mutex);
        queue->actions.emplace(Clock::now() + std::chrono::milliseconds(delayMs), std::move(action));
    }
    queue->changed.notify_all();
}

void SimScheduler::run(const std::shared_ptr<Queue>& queue)
{
    std::unique_lock lock(queue->mutex);
    while (!queue->stopping) {
        if (queue->actions.empty()) {
            queue->changed.wait(lock);
            continue;
        }
        const auto next = queue->actions.begin();
        // A copy: the entry may be gone when the wait wakes (destruction clears the map).
        const Clock::time_point deadline = next->first;
        if (deadline > Clock::now()) {
            queue->changed.wait_until(lock, deadline);
            continue;
        }
        auto action = std::move(next->second);
        queue->actions.erase(next);
        lock.unlock();
        action();
        action = nullptr;
        lock.lock();
    }
}

}  // namespace sim
