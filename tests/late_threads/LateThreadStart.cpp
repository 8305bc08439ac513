// Preloaded into a test program (LD_PRELOAD), it makes every new thread wait
// before it runs its function, as on a machine so busy that a new thread
// waits for a processor. The environment sets the delay:
//   LATE_THREAD_START_MS=N       every thread starts N ms late
//   LATE_THREAD_START_MAX_MS=N   every thread starts 0..N ms late, at random
// Neither set: threads start at once.
#include <dlfcn.h>
#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace {

using CreateFunction = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

struct LateStart {
    void* (*function)(void*);
    void* argument;
    unsigned delayMs;
};

long EnvironmentMs(const char* name)
{
    const char* text = std::getenv(name);
    if (!text || !*text)
        return -1;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return (*end == '\0' && value >= 0) ? value : -1;
}

// splitmix64 over a shared counter: a different delay for each thread, no lock.
std::uint64_t NextRandom()
{
    static std::atomic<std::uint64_t> state{static_cast<std::uint64_t>(getpid()) * 0x9E3779B97F4A7C15ull
                                            ^ static_cast<std::uint64_t>(time(nullptr))};
    std::uint64_t z = state.fetch_add(0x9E3779B97F4A7C15ull) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

unsigned NextDelayMs()
{
    static const long fixedMs = EnvironmentMs("LATE_THREAD_START_MS");
    static const long maxMs = EnvironmentMs("LATE_THREAD_START_MAX_MS");
    if (fixedMs >= 0)
        return static_cast<unsigned>(fixedMs);
    if (maxMs > 0)
        return static_cast<unsigned>(NextRandom() % static_cast<std::uint64_t>(maxMs + 1));
    return 0;
}

void* StartLate(void* raw)
{
    const LateStart start = *static_cast<LateStart*>(raw);
    delete static_cast<LateStart*>(raw);
    timespec asked{static_cast<time_t>(start.delayMs / 1000), static_cast<long>(start.delayMs % 1000) * 1000000L};
    timespec left{};
    while (nanosleep(&asked, &left) != 0)
        asked = left;
    return start.function(start.argument);
}

}  // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*function)(void*),
                              void* argument)
{
    static const auto realCreate = reinterpret_cast<CreateFunction>(dlsym(RTLD_NEXT, "pthread_create"));
    const unsigned delayMs = NextDelayMs();
    if (delayMs == 0)
        return realCreate(thread, attributes, function, argument);
    auto* start = new LateStart{function, argument, delayMs};
    const int result = realCreate(thread, attributes, StartLate, start);
    if (result != 0)
        delete start;
    return result;
}
