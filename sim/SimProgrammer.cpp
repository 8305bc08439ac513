/*
 * Simulates the programmer's side of the HID traffic. hostWrite() records each request and
 * dispatches it under m_mutex. A pending DataCollector swallows reports as data; otherwise the
 * handler for the report's class and code runs with a SimExchange, whose replies are queued as
 * input and may be altered or held by an injected fault. hostRead() waits on m_arrived for input
 * on the reader's connection. Deferred actions run after m_mutex is released, since they may
 * detach the programmer, which locks it again. On a detach the replies already sent stay readable
 * on the old connection.
 */
#include "SimProgrammer.h"

#include "SimBus.h"
#include "SimCommands.h"

#include "platform/Settings.h"

#include <algorithm>
#include <chrono>
#include <iterator>

namespace sim {

SimExchange::SimExchange(SimProgrammer& programmer, const WireReport& request, std::optional<Fault> fault)
    : m_programmer(programmer), m_request(request), m_fault(std::move(fault))
{
}

SimState& SimExchange::state()
{
    // No lock: handlers run inside dispatch() with m_mutex already held.
    return m_programmer.m_state;
}

WireReport SimExchange::replyHeader() const
{
    // Byte 0 stays zero; deliverReply() sends only bytes 1 onward.
    WireReport report{};
    report[1] = protocol::replyClass(m_request[1]);
    report[2] = m_request[2];
    return report;
}

void SimExchange::reply(const WireReport& report)
{
    // m_replies numbers this exchange's replies for faults that act on the first one or on the
    // first few.
    m_programmer.deliverReply(m_fault, m_replies++, report);
}

void SimExchange::expectData(int count, DataHandler then)
{
    // Zero or fewer reports run the callback at once with none.
    if (count <= 0) {
        then(*this, {});
        return;
    }
    // Replaces any collection in progress and carries this exchange's fault and request into the
    // exchange that completes it.
    m_programmer.m_collector = SimProgrammer::DataCollector{count, {}, std::move(then), m_fault, m_request};
}

void SimExchange::afterExchange(std::function<void()> action)
{
    m_after.push_back(std::move(action));
}

void SimExchange::afterRepliesRead(std::function<void()> action)
{
    // finish() decides when these run: after the host reads the last queued reply, or at once when
    // none is queued.
    m_afterRead.push_back(std::move(action));
}

SimProgrammer::SimProgrammer()
    : m_vendorId(platform::settings().usbVendorId), m_productId(protocol::kProductId)
{
    InstallCommandHandlers(*this);
}

std::uint16_t SimProgrammer::vendorId() const
{
    std::lock_guard lock(m_mutex);
    return m_vendorId;
}

std::uint16_t SimProgrammer::productId() const
{
    std::lock_guard lock(m_mutex);
    return m_productId;
}

void SimProgrammer::setIds(std::uint16_t vendorId, std::uint16_t productId)
{
    std::lock_guard lock(m_mutex);
    m_vendorId = vendorId;
    m_productId = productId;
}

SimState SimProgrammer::state() const
{
    std::lock_guard lock(m_mutex);
    return m_state;
}

void SimProgrammer::setState(const SimState& state)
{
    std::lock_guard lock(m_mutex);
    m_state = state;
}

void SimProgrammer::setHandler(CommandId command, CommandHandler handler)
{
    std::lock_guard lock(m_mutex);
    m_handlers[{command.commandClass, command.code}] = std::move(handler);
}

void SimProgrammer::injectFault(const Fault& fault)
{
    std::lock_guard lock(m_mutex);
    m_faults.push_back(fault);
}

void SimProgrammer::releaseHeldReplies()
{
    std::lock_guard lock(m_mutex);
    // Held replies become readable where they already stand in the queue.
    for (Pending& pending : m_input)
        pending.held = false;
    m_arrived.notify_all();
}

void SimProgrammer::queueStaleReport(const WireReport& report)
{
    std::lock_guard lock(m_mutex);
    // Queued unheld and untraced until the host reads it, as if left over from an earlier
    // exchange.
    queueReply(QByteArray(reinterpret_cast<const char*>(report.data() + 1), protocol::kReportDataLength), false);
}

void SimProgrammer::setOpenFails(bool fails)
{
    std::lock_guard lock(m_mutex);
    m_openFails = fails;
}

bool SimProgrammer::openFails() const
{
    std::lock_guard lock(m_mutex);
    return m_openFails;
}

QList<TraceEntry> SimProgrammer::trace() const
{
    std::lock_guard lock(m_mutex);
    return m_trace;
}

QList<QByteArray> SimProgrammer::requests() const
{
    std::lock_guard lock(m_mutex);
    QList<QByteArray> written;
    for (const TraceEntry& entry : m_trace) {
        if (entry.direction == TraceEntry::Direction::ToDevice)
            written.append(entry.bytes);
    }
    return written;
}

void SimProgrammer::clearTrace()
{
    std::lock_guard lock(m_mutex);
    m_trace.clear();
}

void SimProgrammer::setTraceLimit(int reports)
{
    std::lock_guard lock(m_mutex);
    // A negative limit counts as 0, which turns recording off; the oldest entries beyond the limit
    // are dropped at once.
    m_traceLimit = std::max(reports, 0);
    while (m_trace.size() > m_traceLimit)
        m_trace.removeFirst();
}

void SimProgrammer::record(TraceEntry entry)
{
    // Caller holds m_mutex; at the limit the oldest entry makes room.
    if (m_traceLimit == 0)
        return;
    if (m_trace.size() == m_traceLimit)
        m_trace.removeFirst();
    m_trace.append(std::move(entry));
}

int SimProgrammer::closesDuringRead() const
{
    std::lock_guard lock(m_mutex);
    return m_closesDuringRead;
}

int SimProgrammer::readsWaiting() const
{
    std::lock_guard lock(m_mutex);
    return m_readsWaiting;
}

std::shared_ptr<SimBus> SimProgrammer::bus() const
{
    std::lock_guard lock(m_mutex);
    return m_bus.lock();
}

void SimProgrammer::detach()
{
    // bus() releases the lock before detach(), which calls disconnect() and so locks m_mutex
    // again.
    if (const auto attachedTo = bus())
        attachedTo->detach(shared_from_this());
}

std::uint64_t SimProgrammer::connection() const
{
    std::lock_guard lock(m_mutex);
    return m_connection;
}

bool SimProgrammer::hostWrite(std::uint64_t connection, const std::uint8_t* report)
{
    std::vector<std::function<void()>> after;
    {
        std::lock_guard lock(m_mutex);
        // Writes on a stale or zero connection fail, so old handles cannot reach a new attachment.
        if (connection == 0 || connection != m_connection)
            return false;
        WireReport request;
        std::copy_n(report, request.size(), request.begin());
        record({TraceEntry::Direction::ToDevice,
                QByteArray(reinterpret_cast<const char*>(request.data()), int(request.size()))});
        after = dispatch(request);
    }
    for (const auto& action : after)
        action();
    return true;
}

// Returns the byte count, 0 after the timeout with nothing readable, or -1 when cancelled or when
// the connection is gone and holds nothing more.
int SimProgrammer::hostRead(std::uint64_t connection, std::uint8_t* buffer, int timeoutMs,
                            const std::atomic<bool>& cancelled)
{
    std::unique_lock lock(m_mutex);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool timedOut = false;
    for (;;) {
        if (cancelled || connection == 0)
            return -1;
        std::deque<Pending>* input = sentOn(connection);
        // A held reply at the front blocks everything behind it.
        if (input && !input->empty() && !input->front().held) {
            const QByteArray bytes = input->front().bytes;
            input->pop_front();
            record({TraceEntry::Direction::ToHost, bytes});
            const int count = std::min(int(bytes.size()), protocol::kReportDataLength);
            std::copy_n(bytes.constData(), count, buffer);
            std::vector<std::function<void()>> afterRead;
            // Read actions fire only when the live queue empties, and they run outside the lock.
            if (input == &m_input && m_input.empty())
                afterRead.swap(m_afterRead);
            lock.unlock();
            for (const auto& action : afterRead)
                action();
            return count;
        }
        // A departed connection whose leftovers have been read returns -1 at once rather than
        // waiting.
        if (connection != m_connection)
            return -1;
        // Checked after one more look at the queue, so a reply that arrived as the wait expired is
        // still returned.
        if (timedOut)
            return 0;
        // A removal-in-exchange fault takes effect only once the host waits for the answer; the
        // detach is scheduled because m_mutex is held here.
        if (m_leaveWhenRead) {
            m_leaveWhenRead = false;
            if (const auto attachedTo = m_bus.lock())
                attachedTo->detachLater(shared_from_this(), 0);
        }
        ++m_readsWaiting;
        timedOut = m_arrived.wait_until(lock, deadline) == std::cv_status::timeout;
        --m_readsWaiting;
    }
}

std::deque<SimProgrammer::Pending>* SimProgrammer::sentOn(std::uint64_t connection)
{
    if (connection == m_connection)
        return &m_input;
    if (connection == m_departedConnection)
        return &m_departedInput;
    return nullptr;
}

void SimProgrammer::hostFlush(std::uint64_t connection)
{
    std::lock_guard lock(m_mutex);
    if (connection == 0 || connection != m_connection)
        return;
    // Only unheld replies go; held ones wait for releaseHeldReplies().
    std::erase_if(m_input, [](const Pending& pending) { return !pending.held; });
}

void SimProgrammer::wakeReaders()
{
    std::lock_guard lock(m_mutex);
    m_arrived.notify_all();
}

void SimProgrammer::noteCloseDuringRead()
{
    std::lock_guard lock(m_mutex);
    ++m_closesDuringRead;
}

void SimProgrammer::connectTo(const std::shared_ptr<SimBus>& bus, std::uint64_t connection)
{
    std::lock_guard lock(m_mutex);
    m_bus = bus;
    m_connection = connection;
    // Input left on the departed connection is kept, so old handles can still drain it.
    m_input.clear();
    m_afterRead.clear();
    m_collector.reset();
    m_leaveWhenRead = false;
}

void SimProgrammer::disconnect()
{
    std::lock_guard lock(m_mutex);
    m_bus.reset();
    // What was sent stays with the host; what was held back never leaves.
    m_departedConnection = m_connection;
    m_departedInput = std::move(m_input);
    m_input.clear();
    std::erase_if(m_departedInput, [](const Pending& pending) { return pending.held; });
    m_afterRead.clear();
    m_connection = 0;
    m_collector.reset();
    m_leaveWhenRead = false;
    // Wakes waiting readers so they see the connection change.
    m_arrived.notify_all();
}

std::optional<Fault> SimProgrammer::takeFault(CommandId command)
{
    // Takes the first queued fault with no command or with this one, so faults fire once each, in
    // injection order.
    const auto match = std::find_if(m_faults.begin(), m_faults.end(), [command](const Fault& fault) {
        return !fault.command || *fault.command == command;
    });
    if (match == m_faults.end())
        return std::nullopt;
    Fault fault = *match;
    m_faults.erase(match);
    return fault;
}

void SimProgrammer::queueReply(QByteArray bytes, bool held)
{
    m_input.push_back({std::move(bytes), held});
    m_arrived.notify_all();
}

void SimProgrammer::deliverReply(const std::optional<Fault>& fault, int index, const WireReport& report)
{
    QByteArray bytes(reinterpret_cast<const char*>(report.data() + 1), protocol::kReportDataLength);
    bool held = false;
    // Most faults change only the first reply. NoReply drops every reply, HeldReply holds every
    // one, and MissingReports keeps the first `length`; e.g. length 2 with three replies delivers
    // indexes 0 and 1.
    if (fault) {
        const bool first = index == 0;
        switch (fault->kind) {
        case FaultKind::NoReply: return;
        case FaultKind::HeldReply: held = true; break;
        case FaultKind::WrongClass:
            if (first)
                bytes[0] = char(bytes[0] ^ 0x01);
            break;
        case FaultKind::WrongCode:
            if (first)
                bytes[1] = char(bytes[1] ^ 0x01);
            break;
        case FaultKind::WrongChecksum:
            // bytes[4] is report byte 5, as the data start at report byte 1.
            if (first)
                bytes[4] = char(bytes[4] ^ 0xFF);
            break;
        case FaultKind::ShortReport:
            if (first)
                bytes.truncate(fault->length);
            break;
        case FaultKind::MissingReports:
            if (index >= fault->length)
                return;
            break;
        case FaultKind::RemovalInExchange:
        // These act in dispatch(), not on replies.
        case FaultKind::RemovalInData: break;
        }
    }
    queueReply(std::move(bytes), held);
}

std::vector<std::function<void()>> SimProgrammer::dispatch(const WireReport& report)
{
    if (m_collector) {
        m_collector->reports.push_back(report);
        const std::optional<Fault>& fault = m_collector->fault;
        // The `length`-th data report of the area ends the collection and detaches afterwards, so
        // the callback never runs.
        if (fault && fault->kind == FaultKind::RemovalInData && int(m_collector->reports.size()) == fault->length) {
            m_collector.reset();
            return {[self = weak_from_this()] {
                if (const auto programmer = self.lock())
                    programmer->detach();
            }};
        }
        // The last data report runs the callback in a new exchange with the original request and
        // fault.
        if (--m_collector->remaining > 0)
            return {};
        DataCollector done = std::move(*m_collector);
        m_collector.reset();
        SimExchange exchange(*this, done.request, done.fault);
        done.then(exchange, done.reports);
        return finish(exchange);
    }

    const CommandId command{report[1], report[2]};
    const std::optional<Fault> fault = takeFault(command);
    if (fault && fault->kind == FaultKind::RemovalInExchange) {
        // The request gets no reply; hostRead() then detaches.
        m_leaveWhenRead = true;
        return {};
    }

    const auto handler = m_handlers.find({command.commandClass, command.code});
    // Commands with no handler get no reply.
    if (handler == m_handlers.end())
        return {};
    SimExchange exchange(*this, report, fault);
    handler->second(exchange);
    return finish(exchange);
}

std::vector<std::function<void()>> SimProgrammer::finish(SimExchange& exchange)
{
    std::vector<std::function<void()>> now = std::move(exchange.m_after);
    // With an empty queue, e.g. under NoReply, read actions join the immediate ones, since no
    // queued reply's read would run them.
    std::vector<std::function<void()>>& afterRead = m_input.empty() ? now : m_afterRead;
    std::move(exchange.m_afterRead.begin(), exchange.m_afterRead.end(), std::back_inserter(afterRead));
    return now;
}

}  // namespace sim
