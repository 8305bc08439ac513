/*
 * Tests a simulated HID programmer reached through a SimBus. Each test gets a fresh bus and
 * programmer from init, opens a handle by the attachment's path, writes 65-byte requests and reads
 * 64-byte replies. Injected faults, held replies, stale reports, trace limits and custom handlers
 * change what those reads return. Detach and re-attach, cancel and SimNotifier cover the
 * programmer leaving and arriving. Most checks rest on how a read ends: it returns the byte count,
 * 0 on a time-out, or -1 once the handle no longer works.
 */
#include "sim/SimBus.h"
#include "sim/SimNotifier.h"
#include "sim/SimProgrammer.h"
#include "tests/support/TestTimeouts.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <thread>

using namespace sim;

namespace {

// Used for attaching and enumerating; the tests compare it with other ids to see that enumeration
// and notification filter on both ids.
constexpr std::uint16_t kVendor = 0x1209;
// Faults keyed by kStatus change the replies to request(0xF5, 0x42) below, and those keyed by
// kVersionText change the replies to request(0xF5, 0xC4).
constexpr CommandId kStatus{protocol::kClassProgramming, protocol::kCodeStatus};
constexpr CommandId kVersionText{protocol::kClassProgramming, protocol::kCodeVersionText};

// Byte 0 stays zero and the class and code go at 1 and 2. Replies come back 64 bytes long without
// that leading byte, so request byte i lines up with reply byte i-1, which is why headers are
// checked with left(2).
WireReport request(std::uint8_t commandClass, std::uint8_t code)
{
    WireReport report{};
    report[1] = commandClass;
    report[2] = code;
    return report;
}

struct Read {
    int count;
    QByteArray bytes;
};

// The buffer is zeroed and a negative count is clamped to 0 for the copy, so a time-out or a dead
// handle gives empty bytes while count still tells the two apart.
Read readOne(platform::HidHandle& handle, int timeoutMs)
{
    std::uint8_t buffer[64] = {};
    const int count = handle.read64(buffer, timeoutMs);
    return {count, QByteArray(reinterpret_cast<const char*>(buffer), std::max(count, 0))};
}

}  // namespace

class TestSimProgrammer : public QObject {
    Q_OBJECT

private:
    std::shared_ptr<SimBus> m_bus;
    std::shared_ptr<SimProgrammer> m_programmer;
    QString m_path;

    // qFatal ends the whole run instead of failing one test, because every caller goes on to
    // dereference the handle.
    std::unique_ptr<platform::HidHandle> openProgrammer()
    {
        auto handle = m_bus->open(m_path);
        if (!handle)
            qFatal("the simulated programmer did not open");
        return handle;
    }

private slots:
    // Runs before each test function, so no attachment, fault, trace or limit carries over from
    // one test to the next.
    void init()
    {
        m_bus = SimBus::create();
        m_programmer = std::make_shared<SimProgrammer>();
        m_programmer->setIds(kVendor, protocol::kProductId);
        m_path = m_bus->attach(m_programmer);
    }

    void cleanup()
    {
        // The programmer's pointer is released before the bus's.
        m_programmer.reset();
        m_bus.reset();
    }

    void everyAttachmentHasItsOwnPath()
    {
        QCOMPARE(m_bus->enumerate(kVendor, protocol::kProductId), QStringList{m_path});
        QVERIFY(m_bus->enumerate(kVendor, 0x0002).isEmpty());
        QVERIFY(m_bus->enumerate(0x1234, protocol::kProductId).isEmpty());

        // After a detach the programmer has no path, and attaching the same object again gives a
        // path different from the first one.
        m_bus->detach(m_programmer);
        QVERIFY(m_bus->enumerate(kVendor, protocol::kProductId).isEmpty());
        QVERIFY(m_bus->pathOf(m_programmer).isEmpty());
        const QString again = m_bus->attach(m_programmer);
        QVERIFY(again != m_path);
        QCOMPARE(m_bus->enumerate(kVendor, protocol::kProductId), QStringList{again});
    }

    void aHandleOfAnEarlierAttachmentFails()
    {
        auto handle = openProgrammer();
        // The handle stays tied to the first attachment. Writes then fail, a read returns -1 at
        // once instead of 0 after a time-out, and the old path no longer opens even though the
        // same programmer is attached again.
        m_bus->detach(m_programmer);
        m_bus->attach(m_programmer);
        const WireReport status = request(0xF5, 0x42);
        QVERIFY(!handle->write65(status.data()));
        QCOMPARE(readOne(*handle, 10).count, -1);
        QVERIFY(!m_bus->open(m_path));
    }

    // What the programmer sent before it left is still read, as from a
    // host's input buffer, also once it is back; a reply it held back is
    // gone with it.
    void repliesSentBeforeALeaveAreStillRead()
    {
        auto handle = openProgrammer();
        // The status request's reply is held while the version request's reply is sent. The detach
        // drops the held reply, so releasing after the re-attach delivers nothing, and the second
        // read ends with -1.
        m_programmer->injectFault({FaultKind::HeldReply, kStatus, 0});
        QVERIFY(handle->write65(request(0xF5, 0xC4).data()));
        QVERIFY(handle->write65(request(0xF5, 0x42).data()));
        m_bus->detach(m_programmer);
        m_bus->attach(m_programmer);
        m_programmer->releaseHeldReplies();

        QCOMPARE(readOne(*handle, 10).bytes.left(2), QByteArray("\xE5\xC4"));
        QCOMPARE(readOne(*handle, 10).count, -1);
    }

    void openCanBeMadeToFail()
    {
        // While set, open returns null for a valid path; clearing it lets the same path open
        // again.
        m_programmer->setOpenFails(true);
        QVERIFY(!m_bus->open(m_path));
        m_programmer->setOpenFails(false);
        QVERIFY(m_bus->open(m_path));
    }

    void traceHoldsBothDirections()
    {
        auto handle = openProgrammer();
        const WireReport version = request(0xF5, 0xC4);
        QVERIFY(handle->write65(version.data()));
        const Read reply = readOne(*handle, 100);
        QCOMPARE(reply.count, 64);

        const QList<TraceEntry> trace = m_programmer->trace();
        // One request and its reply make two entries. The request is kept with all 65 bytes it was
        // written with, and the reply with the 64 bytes that were read; requests() counts only the
        // request.
        QCOMPARE(trace.size(), 2);
        QCOMPARE(trace[0].direction, TraceEntry::Direction::ToDevice);
        QCOMPARE(trace[0].bytes, QByteArray(reinterpret_cast<const char*>(version.data()), 65));
        QCOMPARE(trace[1].direction, TraceEntry::Direction::ToHost);
        QCOMPARE(trace[1].bytes, reply.bytes);
        QCOMPARE(reply.bytes.left(2), QByteArray("\xE5\xC4"));
        QCOMPARE(reply.bytes.mid(3, 7), QByteArray(" V3.0.1"));
        QCOMPARE(m_programmer->requests().size(), 1);
    }

    // The trace keeps the last reports only: 3 version requests with their
    // replies are 6 reports; a limit of 4 keeps request 2, reply 2, request 3, reply 3.
    void traceKeepsTheLastReports_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("kept");
        QTest::addColumn<int>("firstRequestKept");
        // With limit 1 only reply 3 is kept, so firstRequestKept 0 skips the request check. The
        // row with -1 never calls setTraceLimit, and its 6 entries mean that with no limit set all
        // three exchanges are kept.
        QTest::newRow("limit 4") << 4 << 4 << 2;
        QTest::newRow("limit 1") << 1 << 1 << 0;
        QTest::newRow("off") << 0 << 0 << 0;
        QTest::newRow("default") << -1 << 6 << 1;
    }

    void traceKeepsTheLastReports()
    {
        QFETCH(int, limit);
        QFETCH(int, kept);
        QFETCH(int, firstRequestKept);
        if (limit >= 0)
            m_programmer->setTraceLimit(limit);
        auto handle = openProgrammer();
        for (std::uint8_t n = 1; n <= 3; ++n) {
            WireReport version = request(0xF5, 0xC4);
            // Byte 3 numbers the requests, and the trace's first entry is checked at that byte to
            // see which request it kept.
            version[3] = n;
            QVERIFY(handle->write65(version.data()));
            QCOMPARE(readOne(*handle, 100).count, 64);
        }
        const QList<TraceEntry> trace = m_programmer->trace();
        QCOMPARE(trace.size(), kept);
        if (firstRequestKept > 0) {
            QCOMPARE(trace.first().direction, TraceEntry::Direction::ToDevice);
            QCOMPARE(int(trace.first().bytes[3]), firstRequestKept);
        }
        if (kept > 0)
            QCOMPARE(trace.last().direction, TraceEntry::Direction::ToHost);
    }

    void faultsChangeTheReply_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("expectedCount");   // of the first read
        QTest::addColumn<int>("expectedReports"); // read in all
        QTest::addColumn<QByteArray>("expectedHeader");

        const int none = 0;
        // Kind -1 injects nothing. The status reply is then two reports, so ShortReport with 10
        // makes the first read 10 bytes long, MissingReports with 1 leaves one report, and NoReply
        // leaves nothing to read and an empty header.
        QTest::newRow("no fault") << -1 << none << 64 << 2 << QByteArray("\xE5\x42");
        QTest::newRow("no reply") << int(FaultKind::NoReply) << none << 0 << 0 << QByteArray();
        QTest::newRow("wrong class") << int(FaultKind::WrongClass) << none << 64 << 2 << QByteArray("\xE4\x42");
        QTest::newRow("wrong code") << int(FaultKind::WrongCode) << none << 64 << 2 << QByteArray("\xE5\x43");
        QTest::newRow("short report") << int(FaultKind::ShortReport) << 10 << 10 << 2 << QByteArray("\xE5\x42");
        QTest::newRow("missing reports") << int(FaultKind::MissingReports) << 1 << 64 << 1 << QByteArray("\xE5\x42");
    }

    void faultsChangeTheReply()
    {
        QFETCH(int, kind);
        QFETCH(int, length);
        QFETCH(int, expectedCount);
        QFETCH(int, expectedReports);
        QFETCH(QByteArray, expectedHeader);

        // A fault for another command is not used up.
        m_programmer->injectFault({FaultKind::NoReply, kVersionText, 0});
        if (kind >= 0)
            m_programmer->injectFault({FaultKind(kind), kStatus, length});
        auto handle = openProgrammer();
        const WireReport status = request(0xF5, 0x42);
        QVERIFY(handle->write65(status.data()));

        const Read first = readOne(*handle, 50);
        QCOMPARE(first.count, expectedCount);
        QCOMPARE(first.bytes.left(2), expectedHeader);
        // Reports are counted until a read gives 0 on a time-out or -1.
        int reports = first.count > 0 ? 1 : 0;
        while (readOne(*handle, 50).count > 0)
            ++reports;
        QCOMPARE(reports, expectedReports);
    }

    void aHeldReplyComesWhenReleased()
    {
        m_programmer->injectFault({FaultKind::HeldReply, kVersionText, 0});
        auto handle = openProgrammer();
        const WireReport version = request(0xF5, 0xC4);
        QVERIFY(handle->write65(version.data()));
        // The held reply makes the read time out with 0.
        QCOMPARE(readOne(*handle, 50).count, 0);
        // Not yet arrived, so a flush keeps it.
        handle->flush();
        m_programmer->releaseHeldReplies();
        const Read reply = readOne(*handle, 50);
        QCOMPARE(reply.count, 64);
        QCOMPARE(reply.bytes.left(2), QByteArray("\xE5\xC4"));
    }

    void aFlushDropsAStaleReport()
    {
        auto handle = openProgrammer();
        // A stale report is dropped by a flush that comes after it, but without a flush the next
        // read returns it.
        m_programmer->queueStaleReport(request(0xE5, 0x42));
        handle->flush();
        QCOMPARE(readOne(*handle, 30).count, 0);

        m_programmer->queueStaleReport(request(0xE5, 0x42));
        QCOMPARE(readOne(*handle, 30).bytes.left(2), QByteArray("\xE5\x42"));
    }

    // The framework later commands build on: a header, its data reports
    // (whatever their first bytes), one reply with a checksum.
    void handlersCollectDataReports_data()
    {
        QTest::addColumn<bool>("wrongChecksum");
        QTest::newRow("checksum right") << false;
        QTest::newRow("checksum wrong") << true;
    }

    void handlersCollectDataReports()
    {
        QFETCH(bool, wrongChecksum);
        // The handler takes the count of data reports from request byte 3. expectData then
        // collects that many following reports, whatever their bytes, before calling the inner
        // lambda. That lambda sums bytes 1..64 of each report into 16 bits, which wraps on
        // overflow, and puts the high byte at 4 and the low byte at 5 of a reply header.
        const CommandId area{0xF5, 0xE0};
        m_programmer->setHandler(area, [](SimExchange& exchange) {
            const int reports = exchange.request()[3];
            exchange.expectData(reports, [](SimExchange& done, const std::vector<WireReport>& data) {
                std::uint16_t sum = 0;
                for (const WireReport& report : data)
                    for (int i = 1; i <= 64; ++i)
                        sum = std::uint16_t(sum + report[i]);
                WireReport reply = done.replyHeader();
                reply[4] = std::uint8_t(sum >> 8);
                reply[5] = std::uint8_t(sum);
                done.reply(reply);
            });
        });
        if (wrongChecksum)
            m_programmer->injectFault({FaultKind::WrongChecksum, area, 0});

        auto handle = openProgrammer();
        WireReport header = request(0xF5, 0xE0);
        header[3] = 2;
        QVERIFY(handle->write65(header.data()));
        // Data that looks like a status request is still data.
        WireReport data = request(0xF5, 0x42);
        QVERIFY(handle->write65(data.data()));
        // After one of the two data reports no reply is due yet, so the read times out.
        QCOMPARE(readOne(*handle, 20).count, 0);
        QVERIFY(handle->write65(data.data()));

        const Read reply = readOne(*handle, 100);
        QCOMPARE(reply.count, 64);
        QCOMPARE(reply.bytes.left(2), QByteArray("\xE5\xE0"));
        // Each data report holds 0xF5 and 0x42 and zeros elsewhere, so the sum is 2 × 311 = 622,
        // or 0x026E. The reply's bytes 4 and 5 are read at 3 and 4, giving 0x02 and 0x6E.
        // WrongChecksum inverts the low byte to 0x91.
        const int sum = 2 * (0xF5 + 0x42);
        const int expectedLow = wrongChecksum ? ((sum & 0xFF) ^ 0xFF) : (sum & 0xFF);
        QCOMPARE(std::uint8_t(reply.bytes[3]), std::uint8_t(sum >> 8));
        QCOMPARE(std::uint8_t(reply.bytes[4]), std::uint8_t(expectedLow));
        // Only one reply follows the whole exchange.
        QCOMPARE(readOne(*handle, 20).count, 0);
    }

    void anUnknownRequestIsNotAnswered()
    {
        auto handle = openProgrammer();
        const WireReport unknown = request(0xF5, 0x01);
        QVERIFY(handle->write65(unknown.data()));
        // An unanswered request times out with 0; it does not end with -1.
        QCOMPARE(readOne(*handle, 30).count, 0);
    }

    void aBlockedReadWakes_data()
    {
        QTest::addColumn<bool>("byDetach");
        QTest::newRow("programmer leaves") << true;
        QTest::newRow("handle cancelled") << false;
    }

    // Woken, not timed out: a time-out returns 0.
    void aBlockedReadWakes()
    {
        QFETCH(bool, byDetach);
        auto handle = openProgrammer();
        // Starts at 1 so that neither a time-out (0) nor a wake (-1) could pass unset.
        int count = 1;
        std::jthread reader([&] { count = readOne(*handle, kEventWaitMs).count; });
        // Waits until the read is blocked inside the programmer, so the detach or cancel reaches a
        // waiting read rather than one not yet started.
        QTRY_COMPARE_WITH_TIMEOUT(m_programmer->readsWaiting(), 1, kEventWaitMs);
        if (byDetach)
            m_bus->detach(m_programmer);
        else
            handle->cancel();
        reader.join();
        QCOMPARE(count, -1);
        // A woken read no longer counts as waiting.
        QCOMPARE(m_programmer->readsWaiting(), 0);
    }

    // The programmer takes the request, then leaves while the host waits
    // for the reply.
    void removalInAnExchangeEndsTheRead()
    {
        SimNotifier notifier(m_bus);
        QVERIFY(notifier.start(kVendor, protocol::kProductId));
        QSignalSpy removed(&notifier, &platform::DeviceNotifier::removed);
        m_programmer->injectFault({FaultKind::RemovalInExchange, kStatus, 0});

        auto handle = openProgrammer();
        const WireReport status = request(0xF5, 0x42);
        QVERIFY(handle->write65(status.data()));
        // The programmer is still attached after taking the request; it leaves during the read
        // that waits for the reply.
        QCOMPARE(m_bus->pathOf(m_programmer), m_path);
        QCOMPARE(readOne(*handle, kEventWaitMs).count, -1);
        QTRY_COMPARE_WITH_TIMEOUT(removed.size(), 1, kEventWaitMs);
        QCOMPARE(removed.first().first().toString(), m_path);
    }

    void theNotifierFiltersArrivalsOnly()
    {
        SimNotifier notifier(m_bus);
        QVERIFY(notifier.start(kVendor, protocol::kProductId));
        QVERIFY(notifier.isActive());
        QSignalSpy arrived(&notifier, &platform::DeviceNotifier::arrived);
        QSignalSpy removed(&notifier, &platform::DeviceNotifier::removed);

        // The other programmer's ids differ from the notifier's, so its arrival is not reported,
        // but its removal is: removed ends with two paths, in detach order, and arrived holds only
        // the re-attached own path.
        auto other = std::make_shared<SimProgrammer>();
        other->setIds(0x1234, 0x0001);
        const QString otherPath = m_bus->attach(other);
        m_bus->detach(m_programmer);
        const QString ownPath = m_bus->attach(m_programmer);
        m_bus->detach(other);
        // Nothing is delivered before the event loop runs.
        QCOMPARE(arrived.size(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(removed.size(), 2, kEventWaitMs);
        QCOMPARE(arrived.size(), 1);
        QCOMPARE(arrived.first().first().toString(), ownPath);
        QCOMPARE(removed[0].first().toString(), m_path);
        QCOMPARE(removed[1].first().toString(), otherPath);
    }

    void notificationsCanBeUnavailable()
    {
        // With notifications unavailable, start fails and the notifier stays inactive.
        m_bus->setNotificationsAvailable(false);
        SimNotifier notifier(m_bus);
        QVERIFY(!notifier.start(kVendor, protocol::kProductId));
        QVERIFY(!notifier.isActive());
    }

    void theBusActsLaterByItself()
    {
        QElapsedTimer clock;
        clock.start();
        // The detach is scheduled on the bus 60 ms ahead and runs without any call from the test.
        m_bus->detachLater(m_programmer, 60);
        // Before its time the programmer is still there, however late this check comes.
        const bool attached = !m_bus->pathOf(m_programmer).isEmpty();
        // The check only counts when it ran before the 60 ms were up, since a slow machine may
        // reach it later.
        QVERIFY(attached || clock.elapsed() >= 60);
        QTRY_VERIFY_WITH_TIMEOUT(m_bus->pathOf(m_programmer).isEmpty(), kEventWaitMs);
        // Requires at least 50 ms to have passed, a margin below the 60 ms asked for.
        QVERIFY(clock.elapsed() >= 50);
    }
};

// Runs without widgets but with an event loop, which the QTRY waits and the notifier's queued
// signals need.
QTEST_GUILESS_MAIN(TestSimProgrammer)
#include "tst_sim_programmer.moc"
