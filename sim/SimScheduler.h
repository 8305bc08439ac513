#pragma once

#include <functional>
#include <memory>
#include <thread>

namespace sim {

// Runs actions after a delay on one thread of its own (the simulated
// programmer acting by itself: leaving the bus, coming back).
class SimScheduler {
public:
    SimScheduler();
    ~SimScheduler();  // drops the actions not run yet
    SimScheduler(const SimScheduler&) = delete;
    SimScheduler& operator=(const SimScheduler&) = delete;

    void schedule(int delayMs, std::function<void()> action);

private:
    struct Queue;
    static void run(const std::shared_ptr<Queue>& queue);

    std::shared_ptr<Queue> m_queue;
    std::thread m_thread;
};

}  // namespace sim
