/*
 * Keeps the simulated programmers plugged into the bus, gives each attachment a new connection
 * number and path, opens host handles on them and reports arrivals and removals to listeners.
 * attach() and detach() change the list under m_mutex and call the listeners only after releasing
 * it. A SimHandle keeps the connection number it was opened with. After a detach the programmer
 * refuses that handle's writes and flushes, and lets it read only replies already sent.
 */
#include "SimBus.h"

#include "SimProgrammer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace sim {

namespace {

constexpr std::chrono::milliseconds kCancelledReadReturnDelay{20};

// A host's open handle on one attachment of a simulated programmer.
class SimHandle : public platform::HidHandle {
public:
    SimHandle(std::shared_ptr<SimProgrammer> programmer, std::uint64_t connection)
        : m_programmer(std::move(programmer)), m_connection(connection)
    {
    }

    // A handle destroyed while read64() is still running is only counted by the programmer.
    ~SimHandle() override
    {
        if (m_activeReads > 0)
            m_programmer->noteCloseDuringRead();
    }

    // Also fails once the programmer has been detached or reattached, as the handle's connection
    // number then no longer matches.
    bool write65(const std::uint8_t* report) override
    {
        return !m_cancelled && m_programmer->hostWrite(m_connection, report);
    }

    // m_activeReads covers the whole read, cancel pause included, so the destructor can see a read
    // in flight.
    int read64(std::uint8_t* buffer, int timeoutMs) override
    {
        ++m_activeReads;
        const int count = m_programmer->hostRead(m_connection, buffer, timeoutMs, m_cancelled);
        // A cancelled read takes a moment to come back, as a driver's does:
        // a host that destroys the handle meanwhile is caught in the act.
        if (m_cancelled)
            std::this_thread::sleep_for(kCancelledReadReturnDelay);
        --m_activeReads;
        return count;
    }

    void flush() override
    {
        if (!m_cancelled)
            m_programmer->hostFlush(m_connection);
    }

    void cancel() override
    {
        // Set before the wake-up so every woken hostRead() sees it on its next pass and returns
        // -1.
        m_cancelled = true;
        m_programmer->wakeReaders();
    }

private:
    std::shared_ptr<SimProgrammer> m_programmer;
    std::uint64_t m_connection;
    std::atomic<bool> m_cancelled{false};
    std::atomic<int> m_activeReads{0};
};

}  // namespace

std::shared_ptr<SimBus> SimBus::create()
{
    return std::shared_ptr<SimBus>(new SimBus);
}

// Returns an empty string for a programmer already attached. Connection numbers only grow, so
// attaching, detaching and attaching again gives /dev/simhid1 then /dev/simhid2, and old handles
// stay on the old number.
QString SimBus::attach(const std::shared_ptr<SimProgrammer>& programmer)
{
    QString path;
    {
        std::lock_guard lock(m_mutex);
        const bool attached = std::any_of(m_attached.begin(), m_attached.end(),
                                          [&](const Attached& entry) { return entry.programmer == programmer; });
        if (attached)
            return QString();
        const std::uint64_t connection = m_nextConnection++;
        path = QStringLiteral("/dev/simhid%1").arg(connection);
        m_attached.push_back({path, programmer});
        // Done under the bus lock, so open() never finds the entry before the programmer knows its
        // connection.
        programmer->connectTo(shared_from_this(), connection);
    }
    notify(true, path, programmer);
    return path;
}

// Does nothing for a programmer that is not attached; the entry goes first so enumerate() and
// open() stop finding it.
void SimBus::detach(const std::shared_ptr<SimProgrammer>& programmer)
{
    QString path;
    {
        std::lock_guard lock(m_mutex);
        const auto entry = std::find_if(m_attached.begin(), m_attached.end(),
                                        [&](const Attached& a) { return a.programmer == programmer; });
        if (entry == m_attached.end())
            return;
        path = entry->path;
        m_attached.erase(entry);
    }
    programmer->disconnect();
    notify(false, path, programmer);
}

void SimBus::detachLater(const std::shared_ptr<SimProgrammer>& programmer, int delayMs)
{
    // Weak pointers make the action do nothing if the bus or the programmer is gone by then.
    schedule(delayMs, [bus = weak_from_this(), device = std::weak_ptr<SimProgrammer>(programmer)] {
        const auto self = bus.lock();
        const auto target = device.lock();
        if (self && target)
            self->detach(target);
    });
}

void SimBus::schedule(int delayMs, std::function<void()> action)
{
    m_scheduler.schedule(delayMs, std::move(action));
}

QString SimBus::pathOf(const std::shared_ptr<SimProgrammer>& programmer) const
{
    std::lock_guard lock(m_mutex);
    for (const Attached& entry : m_attached) {
        if (entry.programmer == programmer)
            return entry.path;
    }
    return QString();
}

QStringList SimBus::enumerate(std::uint16_t vendorId, std::uint16_t productId) const
{
    std::lock_guard lock(m_mutex);
    QStringList paths;
    for (const Attached& entry : m_attached) {
        // Ids are read at call time, so setIds() on an attached programmer changes which
        // enumerations list it.
        if (entry.programmer->vendorId() == vendorId && entry.programmer->productId() == productId)
            paths.append(entry.path);
    }
    return paths;
}

std::unique_ptr<platform::HidHandle> SimBus::open(const QString& path) const
{
    std::lock_guard lock(m_mutex);
    for (const Attached& entry : m_attached) {
        // Null for an unknown path or while the programmer is set to fail opens.
        if (entry.path == path && !entry.programmer->openFails())
            return std::make_unique<SimHandle>(entry.programmer, entry.programmer->connection());
    }
    return nullptr;
}

int SimBus::addListener(Listener listener)
{
    std::lock_guard lock(m_listenerMutex);
    m_listeners.emplace(m_nextListener, std::move(listener));
    // Ids start at 1 and are never reused, so 0 can stand for no listener.
    return m_nextListener++;
}

void SimBus::removeListener(int id)
{
    std::lock_guard lock(m_listenerMutex);
    m_listeners.erase(id);
}

void SimBus::setNotificationsAvailable(bool available)
{
    std::lock_guard lock(m_mutex);
    m_notificationsAvailable = available;
}

bool SimBus::notificationsAvailable() const
{
    std::lock_guard lock(m_mutex);
    return m_notificationsAvailable;
}

void SimBus::notify(bool arrived, const QString& path, const std::shared_ptr<SimProgrammer>& programmer)
{
    const std::uint16_t vendorId = programmer->vendorId();
    const std::uint16_t productId = programmer->productId();
    // Held while the listeners run, so removeListener() waits for them.
    std::lock_guard lock(m_listenerMutex);
    // Every listener gets every event; any filtering by ids is up to the listener.
    for (const auto& [id, listener] : m_listeners)
        listener(arrived, path, vendorId, productId);
}

}  // namespace sim
