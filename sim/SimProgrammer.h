#pragma once

#include "SimState.h"
#include "SimTypes.h"

#include <QList>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace sim {

class SimBus;
class SimProgrammer;

// One request as its command handler sees it. Handlers run on the writing
// thread with the programmer locked; work that needs the bus (leaving,
// coming back) goes to afterExchange() or afterRepliesRead().
class SimExchange {
public:
    using DataHandler = std::function<void(SimExchange&, const std::vector<WireReport>&)>;

    const WireReport& request() const { return m_request; }
    SimState& state();
    SimProgrammer& programmer() { return m_programmer; }

    // A reply with the header of this request: class minus 0x10, same code.
    WireReport replyHeader() const;
    // Queues bytes 1..64 of `report` for the host.
    void reply(const WireReport& report);
    // The next `count` reports written are this request's data; `then` runs
    // once they have all arrived.
    void expectData(int count, DataHandler then);
    // Runs on the writing thread once the programmer is unlocked.
    void afterExchange(std::function<void()> action);
    // Runs once the host has read every reply sent so far, on the reading
    // thread with the programmer unlocked; at once when none waits: what the
    // programmer does after its answer was taken.
    void afterRepliesRead(std::function<void()> action);

private:
    friend class SimProgrammer;
    SimExchange(SimProgrammer& programmer, const WireReport& request, std::optional<Fault> fault);

    SimProgrammer& m_programmer;
    WireReport m_request;
    std::optional<Fault> m_fault;
    int m_replies = 0;
    std::vector<std::function<void()>> m_after;
    std::vector<std::function<void()>> m_afterRead;
};

// The simulated programmer: the device side of the report protocol.
// Thread-safe; its host side is reached through SimBus handles.
class SimProgrammer : public std::enable_shared_from_this<SimProgrammer> {
public:
    using CommandHandler = std::function<void(SimExchange&)>;

    SimProgrammer();

    std::uint16_t vendorId() const;
    std::uint16_t productId() const;
    void setIds(std::uint16_t vendorId, std::uint16_t productId);

    SimState state() const;
    void setState(const SimState& state);

    // Command handlers by class and code; a request without one is not answered.
    void setHandler(CommandId command, CommandHandler handler);

    void injectFault(const Fault& fault);
    // The replies a HeldReply fault kept back become readable, in order.
    void releaseHeldReplies();
    // A report waiting in the input queue before the next request.
    void queueStaleReport(const WireReport& report);
    // Opening the device fails while set.
    void setOpenFails(bool fails);
    bool openFails() const;

    // The last reports exchanged, at most the trace limit, oldest first.
    QList<TraceEntry> trace() const;
    // The requests written (65 bytes each) among them, in order.
    QList<QByteArray> requests() const;
    void clearTrace();
    // How many reports the trace keeps (kDefaultTraceLimit; 0 keeps none).
    void setTraceLimit(int reports);
    static constexpr int kDefaultTraceLimit = 8192;
    // Handles closed while a read was still running on them.
    int closesDuringRead() const;
    // Host reads now waiting for a report.
    int readsWaiting() const;

    // The bus it is attached to; null while detached.
    std::shared_ptr<SimBus> bus() const;
    // Leaves its bus, as a pulled cable would.
    void detach();

    // Host side, for the bus and its handles. `connection` identifies one
    // attachment: after a detach every handle of the old one fails, once it
    // has read the reports sent before.
    std::uint64_t connection() const;
    bool hostWrite(std::uint64_t connection, const std::uint8_t* report);
    int hostRead(std::uint64_t connection, std::uint8_t* buffer, int timeoutMs, const std::atomic<bool>& cancelled);
    void hostFlush(std::uint64_t connection);
    void wakeReaders();
    void noteCloseDuringRead();

    // Bus bookkeeping.
    void connectTo(const std::shared_ptr<SimBus>& bus, std::uint64_t connection);
    void disconnect();

private:
    friend class SimExchange;
    struct Pending {
        QByteArray bytes;
        bool held = false;
    };
    struct DataCollector {
        int remaining = 0;
        std::vector<WireReport> reports;
        SimExchange::DataHandler then;
        std::optional<Fault> fault;
        WireReport request{};
    };

    std::optional<Fault> takeFault(CommandId command);
    void queueReply(QByteArray bytes, bool held);
    // The reports sent on attachment `connection` (not 0); null for one long gone.
    std::deque<Pending>* sentOn(std::uint64_t connection);  // locked
    void deliverReply(const std::optional<Fault>& fault, int index, const WireReport& report);
    std::vector<std::function<void()>> dispatch(const WireReport& report);
    // What runs once `exchange` is over; its afterRepliesRead() actions wait
    // while the host has replies to read.
    std::vector<std::function<void()>> finish(SimExchange& exchange);  // locked
    void record(TraceEntry entry);  // locked

    mutable std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::uint16_t m_vendorId;
    std::uint16_t m_productId;
    SimState m_state;
    std::map<std::pair<int, int>, CommandHandler> m_handlers;
    std::deque<Fault> m_faults;
    // The reports sent to the host on the current attachment, and those left
    // unread by the last one: like a host's input buffer, its handles still
    // read them after the programmer has left, even once it is back.
    std::deque<Pending> m_input;
    std::deque<Pending> m_departedInput;
    std::vector<std::function<void()>> m_afterRead;  // run once m_input has been read
    std::uint64_t m_departedConnection = 0;
    std::optional<DataCollector> m_collector;
    QList<TraceEntry> m_trace;
    qsizetype m_traceLimit = kDefaultTraceLimit;
    bool m_openFails = false;
    int m_closesDuringRead = 0;
    int m_readsWaiting = 0;
    bool m_leaveWhenRead = false;  // a RemovalInExchange fault waits for the host's read
    std::uint64_t m_connection = 0;  // 0 while detached
    std::weak_ptr<SimBus> m_bus;
};

}  // namespace sim
