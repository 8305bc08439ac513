/*
 * Tests the report layer that frames 65-byte requests and reads the programmer's replies, together
 * with the transfer lock guarding each exchange and the progress display. init connects a
 * LinkFixture and takes the lock into m_transfer, so ordinary exchanges run as their callers
 * would; tests of the lock give it up first. Faults injected on a command id give lost, wrong,
 * short, late and stale replies, and closing the device or detaching the programmer makes it
 * vanish mid-use. The progress tests drive MemoryControls directly.
 */
#include "LinkFixture.h"

#include "link/Progress.h"
#include "link/ReportLayer.h"
#include "link/TransferLock.h"
#include "tests/support/LockHoldingThread.h"

#include <QElapsedTimer>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <optional>
#include <thread>

using sim::CommandId;
using sim::FaultKind;
using sim::TraceEntry;

Q_DECLARE_METATYPE(sim::FaultKind)

namespace {

// Command ids of the status query and the version text, used to aim injected faults.
constexpr CommandId kStatus{0xF5, 0x42};
constexpr CommandId kVersionText{0xF5, 0xC4};

// Byte 0 stays zero, bytes 1 and 2 carry class and code, and the other 62 bytes are zero.
QByteArray expectedRequest(std::uint8_t commandClass, std::uint8_t code)
{
    QByteArray report(65, '\0');
    report[1] = char(commandClass);
    report[2] = char(code);
    return report;
}

// Counts trace entries sent to the host, that is, the replies the layer read back.
int repliesRead(const sim::SimProgrammer& programmer)
{
    int count = 0;
    for (const TraceEntry& entry : programmer.trace())
        count += entry.direction == TraceEntry::Direction::ToHost ? 1 : 0;
    return count;
}

}  // namespace

class TestReportLayer : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<LinkFixture> m_fixture;
    // Exchanges run under the transfer lock; the tests of the lock give it up.
    std::optional<TransferGuard> m_transfer;

    sim::SimProgrammer& programmer() { return *m_fixture->programmer; }

private slots:
    void init()
    {
        m_fixture = std::make_unique<LinkFixture>();
        m_fixture->createLink();
        QVERIFY(FindProgrammerDevice(m_fixture->link->transport(), kTestVendorId));
        // Try mode does not wait; the QVERIFY checks the lock was actually taken, since nothing
        // else holds it here.
        m_transfer.emplace(TransferGuard::Mode::Try);
        QVERIFY(*m_transfer);
    }

    void cleanup()
    {
        // The lock is given up before the fixture it was taken under goes away.
        m_transfer.reset();
        m_fixture.reset();
    }

    void statusRequestIsFramed()
    {
        QCOMPARE(QueryStatusReport(g_StatusReply), TransferResult::Success);
        const QList<QByteArray> requests = programmer().requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0], expectedRequest(0xF5, 0x42));
    }

    void statusReportsFollowTheByteCount_data()
    {
        QTest::addColumn<int>("byteCount");
        QTest::addColumn<int>("reports");
        // The reply count is the byte count divided by 64, rounded up, with at least one: 0 and 64
        // take one report, 65 and 128 two, 129 three, 193 and 255 four.
        for (const auto& [count, reports] : {std::pair{0, 1}, {1, 1}, {64, 1}, {65, 2}, {128, 2}, {129, 3},
                                             {192, 3}, {193, 4}, {255, 4}})
            QTest::addRow("%d bytes", count) << count << reports;
    }

    void statusReportsFollowTheByteCount()
    {
        QFETCH(int, byteCount);
        QFETCH(int, reports);
        sim::SimState state = m_fixture->state();
        state.statusByteCount = byteCount;
        state.package = "SOP8";
        m_fixture->setState(state);
        // Filling with 0xAA shows which bytes the query rewrote; bytes no report fills must end up
        // zero, not 0xAA.
        g_StatusReply.fill(0xAA);

        QCOMPARE(QueryStatusReport(g_StatusReply), TransferResult::Success);
        QCOMPARE(repliesRead(programmer()), reports);
        // The reply header holds a class byte, the code 0x42 and at byte 2 the announced byte
        // count.
        QCOMPARE(g_StatusReply[0], 0xE5);
        QCOMPARE(g_StatusReply[1], 0x42);
        QCOMPARE(int(g_StatusReply[2]), byteCount);
        // The second report lands at 64; nothing is left of earlier replies.
        QCOMPARE(g_StatusReply[64], reports > 1 ? std::uint8_t('S') : std::uint8_t(0));
        QCOMPARE(g_StatusReply[255], 0);
    }

    void failuresAreCommunicationFailures_data()
    {
        QTest::addColumn<FaultKind>("kind");
        QTest::addColumn<int>("length");
        // The length goes into the fault's third field: a 63-byte report for ShortReport, one
        // report for MissingReports.
        QTest::newRow("no reply") << FaultKind::NoReply << 0;
        QTest::newRow("wrong class") << FaultKind::WrongClass << 0;
        QTest::newRow("wrong code") << FaultKind::WrongCode << 0;
        QTest::newRow("short report") << FaultKind::ShortReport << 63;
        QTest::newRow("fewer reports than announced") << FaultKind::MissingReports << 1;
        QTest::newRow("removed while waiting for the reply") << FaultKind::RemovalInExchange << 0;
    }

    void failuresAreCommunicationFailures()
    {
        QFETCH(FaultKind, kind);
        QFETCH(int, length);
        QElapsedTimer clock;
        clock.start();

        InjectFault(programmer(), {kind, kStatus, length});
        QCOMPARE(QueryStatusReport(g_StatusReply), TransferResult::CommunicationFailure);
        // The version text is a single report.
        if (kind != FaultKind::MissingReports) {
            InjectFault(programmer(), {kind, kVersionText, length});
            VersionText text{};
            QCOMPARE(QueryVersionText(text), TransferResult::CommunicationFailure);
        }
        // Each exchange ends at its first failed read: only a withheld reply
        // waits, and for its short time-out.
        QVERIFY2(clock.elapsed() < kTestReadTimeoutMs, qPrintable(QString::number(clock.elapsed())));
    }

    void versionTextIsSixteenBytes()
    {
        sim::SimState state = m_fixture->state();
        // Eighteen characters go in and only the first sixteen come back.
        state.versionText = "0123456789ABCDEFGH";
        m_fixture->setState(state);
        VersionText text{};
        QCOMPARE(QueryVersionText(text), TransferResult::Success);
        QCOMPARE(QByteArray(text.data(), int(text.size())), QByteArray("0123456789ABCDEF"));
        QCOMPARE(FixedText(text), QStringLiteral("0123456789ABCDEF"));
        QCOMPARE(programmer().requests().first(), expectedRequest(0xF5, 0xC4));
    }

    // A reader that gets to its read only after the deadline (a time-out of 0
    // is past at once) still takes the replies that are already there.
    void repliesWaitingAreTakenPastTheDeadline()
    {
        SetReadTimeout(0);
        QCOMPARE(QueryStatusReport(g_StatusReply), TransferResult::Success);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(g_StatusReply.data()) + 3, 16),
                 QByteArray("MORVIKGANG4_UNIT"));

        // With the time-out still 0, a withheld reply fails at once instead of being waited for.
        programmer().injectFault({FaultKind::NoReply, kStatus, 0});
        QCOMPARE(QueryStatusReport(g_StatusReply), TransferResult::CommunicationFailure);
    }

    // A reply that came after its exchange had given up is not taken for the
    // reply of the next request.
    void aLateReplyIsFlushedBeforeTheNextRequest()
    {
        sim::SimState state = m_fixture->state();
        // The held reply carries the bootloader identity, so if it were read as the next reply the
        // text at byte 3 would not match.
        state.identity = sim::SimIdentity::Bootloader;
        m_fixture->setState(state);
        programmer().injectFault({FaultKind::HeldReply, kStatus, 0});
        // A short time-out makes the first exchange give up on the held reply quickly.
        SetReadTimeout(kWithheldReplyTimeoutMs);
        QCOMPARE(QueryStatusReport(g_StatusReply), TransferResult::CommunicationFailure);
        programmer().releaseHeldReplies();

        state.identity = sim::SimIdentity::Current;
        m_fixture->setState(state);
        QCOMPARE(QueryStatusReport(g_StatusReply), TransferResult::Success);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(g_StatusReply.data()) + 3, 16),
                 QByteArray("MORVIKGANG4_UNIT"));
    }

    void aStaleReportIsFlushedOnlyBeforeMainRequests()
    {
        // The stale report copies the status reply's header and marks byte 4 with 'X', so the
        // status query would accept it if it were not flushed.
        sim::WireReport stale{};
        stale[1] = 0xE5;
        stale[2] = 0x42;
        stale[4] = 'X';
        programmer().queueStaleReport(stale);
        QCOMPARE(QueryStatusReport(g_StatusReply), TransferResult::Success);
        // 'M' at byte 3 comes from the real reply, so the stale report was dropped.
        QCOMPARE(char(g_StatusReply[3]), 'M');

        // The option and data areas write without a flush.
        programmer().queueStaleReport(stale);
        g_OptionOutReport.fill(0);
        g_OptionOutReport[1] = 0xF5;
        g_OptionOutReport[2] = 0x01;
        QVERIFY(WriteReportWithoutFlush(g_OptionOutReport));
        QVERIFY(ReadReportInto(g_OptionInReport));
        // Without a flush the read takes the queued stale report, shown by its 'X' at byte 4.
        QCOMPARE(g_OptionInReport[4], std::uint8_t('X'));
    }

    void aClosedDeviceSendsNothing()
    {
        g_HidDevice.close();
        programmer().clearTrace();
        QCOMPARE(QueryStatusReport(g_StatusReply), TransferResult::CommunicationFailure);
        VersionText text{};
        QCOMPARE(QueryVersionText(text), TransferResult::CommunicationFailure);
        // SendBlankCheck returns nothing; only the empty trace shows it wrote no report.
        SendBlankCheck();
        QVERIFY(!WriteReport());
        QVERIFY(!ReadReport());
        QVERIFY(programmer().trace().isEmpty());
    }

    // An exchange whose caller does not hold the transfer lock is the
    // caller's fault: an assertion in debug builds, refused otherwise.
    void anExchangeNeedsTheTransferLock_data()
    {
        QTest::addColumn<int>("exchange");
        QTest::addColumn<bool>("otherThreadHolds");
        const char* names[] = {"write", "read", "write without flush", "read into", "status query"};
        for (int exchange = 0; exchange < 5; ++exchange) {
            QTest::addRow("%s, lock free", names[exchange]) << exchange << false;
            QTest::addRow("%s, lock held by another thread", names[exchange]) << exchange << true;
        }
    }

    void anExchangeNeedsTheTransferLock()
    {
        QFETCH(int, exchange);
        QFETCH(bool, otherThreadHolds);
        // This thread drops its own lock; when otherThreadHolds, another thread takes it, so in
        // neither case does the caller hold it.
        m_transfer.reset();
        std::optional<LockHoldingThread> holder;
        if (otherThreadHolds)
            QVERIFY(holder.emplace().holdsTheLock());
        programmer().clearTrace();
        // Each index picks one entry point; all return bool, the status query by comparing its
        // result with Success.
        const auto run = [exchange] {
            switch (exchange) {
            case 0: return WriteReport();
            case 1: return ReadReport();
            case 2: return WriteReportWithoutFlush(g_OptionOutReport);
            case 3: return ReadReportInto(g_OptionInReport);
            default: return QueryStatusReport(g_StatusReply) == TransferResult::Success;
            }
        };
#ifdef QT_NO_DEBUG
        // Release builds refuse the exchange and return false.
        QVERIFY(!run());
#else
        // Debug builds abort on the missing lock, so the exchange runs in a forked child and the
        // parent checks only that the child died of SIGABRT.
        const pid_t child = fork();
        if (child == 0) {
            // Quietly: no test log or stack trace from the child.
            std::signal(SIGABRT, SIG_DFL);
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
            run();
            // _exit ends the child without running destructors; reaching it means no abort
            // happened, and the check below fails.
            _exit(0);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT);
#endif
        // The other thread releases before the trace is checked; it must show no traffic.
        holder.reset();
        QVERIFY(programmer().trace().isEmpty());
    }

    void blankCheckIsWrittenAndNotAnswered()
    {
        SendBlankCheck();
        // Blank check goes out with class 0xF3 and code 0x8F, and no reply is read.
        QCOMPARE(programmer().requests(), QList<QByteArray>{expectedRequest(0xF3, 0x8F)});
        QCOMPARE(repliesRead(programmer()), 0);
    }

    // A worker waiting for a reply is woken with a failure; the handle is
    // closed only after its read returned.
    void aBlockedWorkerIsWoken_data()
    {
        QTest::addColumn<bool>("byRemoval");
        QTest::newRow("programmer removed") << true;
        QTest::newRow("device closed") << false;
    }

    void aBlockedWorkerIsWoken()
    {
        QFETCH(bool, byRemoval);
        // NoReply leaves the worker blocked in its read until it is woken.
        programmer().injectFault({FaultKind::NoReply, kStatus, 0});

        std::atomic<int> result{0};
        QElapsedTimer clock;
        clock.start();
        // The worker needs the lock for itself, so this thread gives it up first.
        m_transfer.reset();
        std::jthread worker([&] {
            const TransferGuard transfer(TransferGuard::Mode::Try);
            result = int(QueryStatusReport(g_StatusReply));
        });
        // Waits until the simulator sees the worker's read pending, so the removal or close lands
        // mid-read.
        QTRY_COMPARE_WITH_TIMEOUT(programmer().readsWaiting(), 1, kEventWaitMs);
        if (byRemoval)
            m_fixture->bus->detach(m_fixture->programmer);
        else
            g_HidDevice.close();
        worker.join();
        QCOMPARE(result.load(), int(TransferResult::CommunicationFailure));
        // Ending before the read time-out shows the worker was woken rather than timed out.
        QVERIFY(clock.elapsed() < kTestReadTimeoutMs);
        // Closed while the worker was still reading: the handle had to outlive the read.
        if (!byRemoval)
            QCOMPARE(programmer().closesDuringRead(), 0);
    }

    void progressDisplay_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("percent");
        // The bar position is index × 100 / (count − 1) and the text index × 100 / count, both
        // truncated: index 2 of 4 gives 200 / 3 = 66 and 200 / 4 = 50; a single item puts the bar
        // at 100, and 1519 of 1520 shows 99.
        QTest::newRow("first of four") << 0 << 4 << 0 << "0";
        QTest::newRow("third of four") << 2 << 4 << 66 << "50";
        QTest::newRow("last of four") << 3 << 4 << 100 << "75";
        QTest::newRow("only one") << 0 << 1 << 100 << "0";
        QTest::newRow("last of 1520") << 1519 << 1520 << 100 << "99";
    }

    void progressDisplay()
    {
        QFETCH(int, index);
        QFETCH(int, count);
        QFETCH(int, position);
        QFETCH(QString, percent);
        platform::MemoryControls& controls = m_fixture->controls;
        // Stale text and a hidden bar make ProgressBegin's showing of the bar and clearing of the
        // text visible.
        controls.setText(1229, QStringLiteral("42"));
        controls.setVisible(1005, false);
        ProgressBegin(controls);
        QVERIFY(controls.state(1005).visible);
        QCOMPARE(controls.text(1229), QString());
        ProgressStep(controls, index, count);
        QCOMPARE(controls.state(1005).progress, position);
        QCOMPARE(controls.text(1229), percent);
        ProgressFinish(controls);
        QCOMPARE(controls.text(1229), QStringLiteral("100"));
    }

    // 1000 reports: the bar moves at reports 10, 20, ..., 990 and 999, the
    // percentage at 10, 20, ..., 990; with report 0 that is 101 posts.
    void progressPostsOnlyWhatChanges()
    {
        // Counts each postProgress call, then passes it on so the stored control state is still
        // updated.
        struct CountingControls : platform::MemoryControls {
            int posts = 0;
            void postProgress(int barId, int position, int textId, const QString& text) override
            {
                ++posts;
                MemoryControls::postProgress(barId, position, textId, text);
            }
        } controls;
        ProgressBegin(controls);
        for (int index = 0; index < 1000; ++index)
            ProgressStep(controls, index, 1000);
        QCOMPARE(controls.posts, 101);
        QCOMPARE(controls.state(1005).progress, 100);
        // The last report leaves the bar at 100 and the text at 999 × 100 / 1000 = 99.
        QCOMPARE(controls.text(1229), QStringLiteral("99"));
    }

    void oneTransferAtATime()
    {
        m_transfer.reset();
        // The thread holding the lock may take it again.
        LockHoldingThread other([] { return bool(TransferGuard(TransferGuard::Mode::Try)); });
        QVERIFY(other.holdsTheLock());
        {
            // Try is refused silently and Command with one busy message, as the single message
            // after both shows. Wait gives up after its 60 ms; the 50 ms bound leaves slack for
            // timer precision.
            const TransferGuard refused(TransferGuard::Mode::Try);
            QVERIFY(!refused);
            const TransferGuard command(TransferGuard::Mode::Command);
            QVERIFY(!command);
            QCOMPARE(m_fixture->desktop.messages().size(), 1);
            QCOMPARE(m_fixture->desktop.messages().first().text, kTransferBusyMessage);
            QCOMPARE(m_fixture->desktop.messages().first().caption, kTransferBusyCaption);
            QElapsedTimer clock;
            clock.start();
            const TransferGuard waited(TransferGuard::Mode::Wait, 60);
            QVERIFY(!waited);
            QVERIFY(clock.elapsed() >= 50);
        }
        other.release();
        // Once the other thread has released, this thread gets the lock at once.
        const TransferGuard free(TransferGuard::Mode::Try);
        QVERIFY(free);
    }

    void aWaitingTransferStartsWhenTheOtherEnds()
    {
        m_transfer.reset();
        std::atomic<bool> held{false};
        // The worker holds the lock for about 50 ms; the waiting guard here must get it once the
        // worker's guard is destroyed, within kEventWaitMs.
        std::jthread worker([&] {
            const TransferGuard transfer(TransferGuard::Mode::Try);
            held = bool(transfer);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        });
        QTRY_VERIFY_WITH_TIMEOUT(held.load(), kEventWaitMs);
        const TransferGuard waited(TransferGuard::Mode::Wait, kEventWaitMs);
        QVERIFY(waited);
        worker.join();
    }
};

QTEST_GUILESS_MAIN(TestReportLayer)
#include "tst_report_layer.moc"
