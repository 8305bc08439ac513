#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>

namespace bench {

inline double wallMs(const std::function<void()>& run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// CPU time of the calling thread while `run` runs, in milliseconds.
inline double threadCpuMs(const std::function<void()>& run)
{
    timespec start{}, end{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
    run();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
    return double(end.tv_sec - start.tv_sec) * 1e3 + double(end.tv_nsec - start.tv_nsec) / 1e6;
}

// CPU time of the whole process (every thread), in microseconds.
inline double processCpuUs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

// The fastest of `runs` timings, in milliseconds.
inline double bestOf(int runs, const std::function<double()>& timeOnce)
{
    double best = timeOnce();
    for (int i = 1; i < runs; ++i)
        best = std::min(best, timeOnce());
    return best;
}

// One line per figure: what, value, reference, ratio, goal.
inline void report(const char* what, double value, const char* unit, double reference, const char* referenceName,
                   const char* goal)
{
    std::printf("%-34s %10.2f %-8s %-26s %10.2f %-8s ratio %6.2f   goal %s\n", what, value, unit, referenceName,
                reference, unit, value / reference, goal);
}

}  // namespace bench
