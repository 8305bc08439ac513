/*
 * Exercises TransferWorker against the link fixture's simulated programmer and scripted desktop.
 * TransferWorker runs a body on its own thread while holding g_TransferLock. Each slot gets a
 * fresh LinkFixture in init and drops it in cleanup, so every test must leave the global lock
 * free. The tests check that the lock is held only while a body runs, and that a returned
 * TransferEnding runs on the UI thread once the lock is free. They also check that a held lock or
 * a running worker refuses a start with one busy message, and that stop and EndTransferWorkers cut
 * short a body waiting on a box or a read.
 */
#include "LinkFixture.h"

#include "link/ReportLayer.h"
#include "link/TransferLock.h"
#include "link/TransferWorker.h"
#include "tests/support/LockHoldingThread.h"
#include "tests/support/QueuedCallWatch.h"

#include <QElapsedTimer>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

using namespace std::chrono_literals;

namespace {

constexpr sim::CommandId kStatus{0xF5, 0x42};

}  // namespace

class TestTransferWorker : public QObject {
    Q_OBJECT

private:
    // Created anew for each test in init; the helpers and the desktop checks reach it through
    // fixture().
    std::unique_ptr<LinkFixture> m_fixture;

    LinkFixture& fixture() { return *m_fixture; }

    // Tests that talk to the programmer call this first: it creates the link and requires the
    // programmer with the test vendor id on its transport.
    void connectProgrammer()
    {
        fixture().createLink();
        QVERIFY(FindProgrammerDevice(fixture().link->transport(), kTestVendorId));
    }

private slots:
    void init() { m_fixture = std::make_unique<LinkFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void theBodyRunsOnItsOwnThreadHoldingTheLock()
    {
        // release lets the body leave its loop; held records whether the body saw the lock as held
        // by its own thread.
        std::atomic<bool> release{false};
        std::atomic<bool> held{false};
        std::thread::id bodyThread;
        TransferWorker worker;
        QVERIFY(worker.start([&] {
            bodyThread = std::this_thread::get_id();
            held = g_TransferLock.isHeldByCurrentThread();
            // The loop ends on release or on a stop request, whichever comes first.
            while (!release && !platform::stopRequested())
                std::this_thread::sleep_for(1ms);
        }));
        QVERIFY(worker.isRunning());
        QTRY_VERIFY_WITH_TIMEOUT(held.load(), kEventWaitMs);
        // While the body runs, the test thread cannot take the lock.
        QVERIFY(!g_TransferLock.tryAcquire());

        release = true;
        QTRY_VERIFY_WITH_TIMEOUT(!worker.isRunning(), kEventWaitMs);
        QVERIFY(bodyThread != std::this_thread::get_id());
        // Once the worker has finished the lock is free again; it is given back at once so the
        // next test finds it free.
        QVERIFY(g_TransferLock.tryAcquire());
        g_TransferLock.release();
        // A normal run shows no busy or error message.
        QVERIFY(fixture().desktop.messages().isEmpty());
    }

    // The ending runs on the UI thread once the transfer is over, before what
    // waited for the lock's release: a transfer started from it runs.
    void theEndingComesOnceTheTransferIsOver()
    {
        // context owns the connection, so it ends with this test; being queued, the slot logs the
        // release only when the event loop next runs.
        QObject context;
        QStringList order;
        connect(&g_TransferLock, &TransferLock::released, &context, [&] { order << "released"; },
                Qt::QueuedConnection);
        std::thread::id endingThread;
        bool lockFree = false;
        bool started = false;
        std::atomic<bool> secondRan{false};
        TransferWorker worker;
        QVERIFY(worker.start([&] {
            return TransferEnding([&] {
                order << "ending";
                endingThread = std::this_thread::get_id();
                lockFree = g_TransferLock.isFree();
                // Starts a second transfer from inside the ending; the test expects this start to
                // be accepted and its body to run.
                started = worker.start([&] { secondRan = true; });
            });
        }));
        // Waits until the second body has run and the worker is idle again.
        QTRY_VERIFY_WITH_TIMEOUT(secondRan && !worker.isRunning(), kEventWaitMs);

        // The ending is logged before the queued released slot, which runs later from the event
        // loop.
        QCOMPARE(order.value(0), QStringLiteral("ending"));
        QCOMPARE(endingThread, std::this_thread::get_id());
        QVERIFY(lockFree);
        QVERIFY(started);
        QVERIFY(fixture().desktop.messages().isEmpty());
    }

    // Until its ending has run the transfer has not ended; a stop drops the ending.
    void aStoppedTransferShowsNoEnd()
    {
        std::atomic<bool> returned{false};
        bool shown = false;
        TransferWorker worker;
        QVERIFY(worker.start([&] {
            returned = true;
            return TransferEnding([&] { shown = true; });
        }));
        // WaitWithoutEvents runs no events, so the ending, which needs the UI thread's events,
        // stays pending even though the body returned and the lock is free.
        QVERIFY(WaitWithoutEvents([&] { return returned && g_TransferLock.isFree(); }));
        // With its ending pending the worker still counts as running, so a new start is refused
        // with the busy message.
        QVERIFY(worker.isRunning());
        QVERIFY(!worker.start([] {}));
        QCOMPARE(fixture().desktop.messageTexts(), QStringList{kTransferBusyMessage});

        // stop drops the pending ending: processing events afterwards does not run it.
        worker.stop();
        QVERIFY(!worker.isRunning());
        QCoreApplication::processEvents();
        QVERIFY(!shown);
    }

    // Two ways to be busy: another thread holds the lock, or the same worker is still running its
    // body.
    void nothingStartsWhileAnotherTransferRuns_data()
    {
        QTest::addColumn<bool>("sameWorker");
        QTest::newRow("lock held by another thread") << false;
        QTest::newRow("worker still running") << true;
    }

    void nothingStartsWhileAnotherTransferRuns()
    {
        QFETCH(bool, sameWorker);
        std::atomic<bool> done{false};
        std::atomic<bool> held{false};
        TransferWorker first;
        // Filled in only for the other-thread row; its release at the end frees the lock.
        std::optional<LockHoldingThread> other;
        if (sameWorker) {
            QVERIFY(first.start([&] {
                held = g_TransferLock.isHeldByCurrentThread();
                while (!done && !platform::stopRequested())
                    std::this_thread::sleep_for(1ms);
            }));
            QTRY_VERIFY_WITH_TIMEOUT(held.load(), kEventWaitMs);
        } else {
            QVERIFY(other.emplace().holdsTheLock());
        }

        std::atomic<int> runs{0};
        TransferWorker second;
        // In the same-worker row the refused start is on first itself; otherwise a fresh worker
        // meets the lock held elsewhere.
        TransferWorker& refused = sameWorker ? first : second;
        QVERIFY(!refused.start([&] { ++runs; }));
        QCOMPARE(fixture().desktop.messageTexts(), QStringList{kTransferBusyMessage});
        QCOMPARE(fixture().desktop.messages().first().caption, kTransferBusyCaption);

        // Tear-down: let first's body end, free the other thread's lock, then stop first; the
        // refused worker must not be running afterwards.
        done = true;
        if (other)
            other->release();
        first.stop();
        QVERIFY(!refused.isRunning());
        // The refused body never ran.
        QCOMPARE(runs.load(), 0);
        QVERIFY(g_TransferLock.tryAcquire());
        g_TransferLock.release();
    }

    // The UI thread waits for a worker that waits for a box on the UI thread:
    // the stop releases the worker, whose box is never shown.
    void stoppingAWorkerThatWaitsForABox()
    {
        // answer starts as Ok, so the Cancel check shows the box call returned Cancel after the
        // stop.
        std::atomic<platform::MessageAnswer> answer{platform::MessageAnswer::Ok};
        std::atomic<bool> asking{false};
        TransferWorker worker;
        bool stoppedWhileItWaits = false;
        bool runningWhenHandedOver = false;
        // The watch on the application object sees calls queued to the UI thread; the callback
        // acts once, after the body has set asking, and stops the worker from the UI thread while
        // the box call waits.
        QueuedCallWatch watch(QCoreApplication::instance(), [&] {
            if (!asking || stoppedWhileItWaits)
                return;
            runningWhenHandedOver = worker.isRunning();
            worker.stop();
            stoppedWhileItWaits = true;
        });
        QVERIFY(worker.start([&] {
            asking = true;
            answer = platform::messageBox(QStringLiteral("继续？"), QString(), platform::MessageButtons::YesNo);
        }));
        // ProcessEventsUntil runs the event loop, which delivers the handed-over call and so
        // triggers the watch.
        QVERIFY(ProcessEventsUntil([&] { return stoppedWhileItWaits; }));
        QVERIFY(runningWhenHandedOver);
        QVERIFY(!worker.isRunning());
        QCOMPARE(answer.load(), platform::MessageAnswer::Cancel);
        // Extra event processing shows the dropped box never reaches the desktop.
        QCoreApplication::processEvents();
        QVERIFY(fixture().desktop.messages().isEmpty());
    }

    // The programmer answers every query: only the stop, failing the next
    // read, ends the loop. The worker starts again afterwards.
    void aStopEndsTheExchangeAtTheNextRead()
    {
        connectProgrammer();
        std::atomic<int> answered{0};
        // last starts as Success, so the check below shows the loop ended on a failure.
        std::atomic<TransferResult> last{TransferResult::Success};
        const auto queryUntilRefused = [&] {
            TransferResult result;
            // Each successful query is counted; the first result other than Success ends the loop.
            while ((result = QueryStatusReport(g_StatusReply)) == TransferResult::Success)
                ++answered;
            last = result;
        };
        TransferWorker worker;
        QVERIFY(worker.start(queryUntilRefused));
        // At least 3 answers show the programmer keeps answering until the stop.
        QTRY_VERIFY_WITH_TIMEOUT(answered.load() >= 3, kEventWaitMs);
        worker.stop();
        QVERIFY(!worker.isRunning());
        QCOMPARE(last.load(), TransferResult::CommunicationFailure);

        // A new run has no stop request.
        std::atomic<TransferResult> again{TransferResult::CommunicationFailure};
        QVERIFY(worker.start([&] { again = QueryStatusReport(g_StatusReply); }));
        QTRY_VERIFY_WITH_TIMEOUT(!worker.isRunning(), kEventWaitMs);
        QCOMPARE(again.load(), TransferResult::Success);
    }

    // At the end of the program a read that waits for a silent programmer is
    // cut short instead of waiting out its time-out.
    void theEndOfTheProgramWakesABlockedRead()
    {
        connectProgrammer();
        // The fault makes the simulated programmer stay silent for the kStatus command, so the
        // read blocks.
        fixture().programmer->injectFault({sim::FaultKind::NoReply, kStatus, 0});
        std::atomic<TransferResult> result{TransferResult::Success};
        TransferWorker worker;
        QVERIFY(worker.start([&] { result = QueryStatusReport(g_StatusReply); }));
        // Waits until exactly one read is blocked on the device before ending the workers.
        QTRY_COMPARE_WITH_TIMEOUT(fixture().programmer->readsWaiting(), 1, kEventWaitMs);

        QElapsedTimer clock;
        clock.start();
        EndTransferWorkers();
        // The call must return before a read time-out would have run out; on failure the elapsed
        // milliseconds are printed.
        QVERIFY2(clock.elapsed() < kTestReadTimeoutMs, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!worker.isRunning());
        QCOMPARE(result.load(), TransferResult::CommunicationFailure);
        // Ending the workers while one of them reads also closes the HID device.
        QVERIFY(!g_HidDevice.isOpen());
    }

    // With only an idle worker, ending the workers leaves the device open.
    void theEndOfTheProgramLeavesTheDeviceWithoutWorkers()
    {
        connectProgrammer();
        TransferWorker idle;
        EndTransferWorkers();
        QVERIFY(g_HidDevice.isOpen());
    }
};

QTEST_MAIN(TestTransferWorker)
#include "tst_transfer_worker.moc"
