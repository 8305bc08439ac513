#include "sim/SimScheduler.h"

#include <QTest>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

using namespace sim;
using namespace std::chrono_literals;

namespace {

enum class Destroy { WhileWaiting, FromInsideAction, WhileActionRuns };

}  // namespace

class TestSimScheduler : public QObject {
    Q_OBJECT

private slots:
    void runsActionsInDeadlineOrder()
    {
        SimScheduler scheduler;
        std::mutex mutex;
        QString order;
        std::promise<void> done;
        const auto note = [&](QChar c) {
            std::lock_guard lock(mutex);
            order += c;
        };
        // Deadlines far apart next to the moments between the calls.
        scheduler.schedule(1000, [&] {
            note('c');
            done.set_value();
        });
        scheduler.schedule(500, [&] { note('b'); });
        scheduler.schedule(0, [&] { note('a'); });
        QCOMPARE(done.get_future().wait_for(30s), std::future_status::ready);
        std::lock_guard lock(mutex);
        QCOMPARE(order, QStringLiteral("abc"));
    }

    void destructionDropsPendingActions_data()
    {
        QTest::addColumn<Destroy>("destroy");
        QTest::newRow("while waiting for the next deadline") << Destroy::WhileWaiting;
        QTest::newRow("from inside an action") << Destroy::FromInsideAction;
        QTest::newRow("while an action runs") << Destroy::WhileActionRuns;
    }

    void destructionDropsPendingActions()
    {
        QFETCH(Destroy, destroy);
        auto scheduler = std::make_unique<SimScheduler>();
        std::atomic<int> pendingRuns = 0;
        std::atomic<bool> finished = false;
        std::promise<void> started;
        std::promise<void> destroyed;
        const auto schedulePending = [&] { scheduler->schedule(100, [&] { ++pendingRuns; }); };

        switch (destroy) {
        case Destroy::WhileWaiting:
            // Once a first action has run, the thread is in its loop: given
            // the pending action, it waits for its deadline.
            scheduler->schedule(0, [&] { started.set_value(); });
            QCOMPARE(started.get_future().wait_for(30s), std::future_status::ready);
            schedulePending();
            scheduler.reset();
            break;
        case Destroy::FromInsideAction:
            schedulePending();
            scheduler->schedule(0, [&] {
                scheduler.reset();
                destroyed.set_value();
            });
            QCOMPARE(destroyed.get_future().wait_for(30s), std::future_status::ready);
            QVERIFY(!scheduler);
            break;
        case Destroy::WhileActionRuns:
            schedulePending();
            scheduler->schedule(0, [&] {
                started.set_value();
                std::this_thread::sleep_for(50ms);
                finished = true;
            });
            QCOMPARE(started.get_future().wait_for(30s), std::future_status::ready);
            scheduler.reset();
            QVERIFY(finished);  // the running action was waited for
            break;
        }

        std::this_thread::sleep_for(200ms);  // past the pending action's deadline
        QCOMPARE(pendingRuns.load(), 0);
    }

    // The thread that schedules an action may still be inside schedule()
    // when the action runs and destroys the scheduler. The scheduler's own
    // thread is kept awake by a first action, so that it takes the second
    // one as soon as it is queued.
    void anActionMayDestroyTheSchedulerWhileItIsScheduled()
    {
        for (int round = 0; round < 200; ++round) {
            auto scheduler = std::make_unique<SimScheduler>();
            std::atomic<bool> running = false;
            std::atomic<bool> go = false;
            std::promise<void> destroyed;
            scheduler->schedule(0, [&] {
                running = true;
                while (!go)
                    std::this_thread::yield();
            });
            while (!running)
                std::this_thread::yield();
            std::thread other([&] {
                go = true;
                scheduler->schedule(0, [&] {
                    scheduler.reset();
                    destroyed.set_value();
                });
            });
            const bool ended = destroyed.get_future().wait_for(30s) == std::future_status::ready;
            other.join();
            QVERIFY(ended);
        }
    }
};

QTEST_MAIN(TestSimScheduler)
#include "tst_sim_scheduler.moc"
