/*
 * Checks platform::runOnUiThread and the desktop boxes and dialogs that go through it. A worker's
 * call is handed to the UI thread while the worker waits, and a call made on the UI thread runs at
 * once. A stop or a deleted target releases the worker without running the call. HoldingThread
 * lets a test see a call posted but not yet run: it counts posts through its event dispatcher and
 * runs them only on deliver. QueuedCallWatch sees calls queued to the application object, and the
 * worker bodies run on StoppableThread.
 */
#include "platform/Desktop.h"
#include "platform/ScriptedDesktop.h"
#include "platform/UiThread.h"

#include "tests/support/QueuedCallWatch.h"
#include "tests/support/StoppableThread.h"

#include <QAbstractEventDispatcher>
#include <QTest>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using platform::MessageAnswer;
using platform::MessageButtons;

namespace {

// A scripted desktop that also notes the thread each box ran on.
class ThreadNotingDesktop : public platform::ScriptedDesktop {
public:
    // Records the calling thread, then answers from the script as the base class does.
    MessageAnswer showMessage(const QString& text, const QString& caption, MessageButtons buttons,
                              platform::MessageIcon icon) override
    {
        boxThreads.append(QThread::currentThread());
        return ScriptedDesktop::showMessage(text, caption, buttons, icon);
    }
    QString openFileName(const QString& title, const QString& filter, const QString& directory) override
    {
        dialogThreads.append(QThread::currentThread());
        return ScriptedDesktop::openFileName(title, filter, directory);
    }

    QList<QThread*> boxThreads;
    QList<QThread*> dialogThreads;
};

// A thread that runs no events until it is told to: a call handed over to an
// object of it stays queued, and each hand-over is seen (posting wakes the
// thread's event dispatcher, this one counts). Told to deliver, it runs what
// was posted to it and ends.
class HoldingThread : public QThread {
public:
    // The dispatcher is set before the thread ever starts, so posts to the thread's objects wake
    // it and are counted while nothing runs.
    HoldingThread() { setEventDispatcher(new PostCountingDispatcher(*this)); }
    // Queued calls still waiting are sent before the thread object goes away.
    ~HoldingThread() override { deliver(); }

    // Whether `count` posts have reached the thread within kEventWaitMs.
    bool waitForPosts(int count)
    {
        std::unique_lock lock(m_mutex);
        // Wakes on each counted post and returns false if count is not reached within
        // kEventWaitMs.
        return m_posted.wait_for(lock, std::chrono::milliseconds(kEventWaitMs), [&] { return m_posts >= count; });
    }
    int posts()
    {
        std::lock_guard lock(m_mutex);
        return m_posts;
    }
    void deliver()
    {
        // A thread that already ran is not started again, so delivery happens at most once.
        if (!isFinished()) {
            start();
            wait();
        }
    }

protected:
    // The whole run is one pass over the posted events, after which the thread ends.
    void run() override { QCoreApplication::sendPostedEvents(); }

private:
    class PostCountingDispatcher : public QAbstractEventDispatcher {
    public:
        explicit PostCountingDispatcher(HoldingThread& thread) : m_thread(thread) {}
        // Never runs events itself; only run delivers them.
        bool processEvents(QEventLoop::ProcessEventsFlags) override { return false; }
        void registerSocketNotifier(QSocketNotifier*) override {}
        void unregisterSocketNotifier(QSocketNotifier*) override {}
        void registerTimer(int, qint64, Qt::TimerType, QObject*) override {}
        bool unregisterTimer(int) override { return false; }
        bool unregisterTimers(QObject*) override { return false; }
        QList<TimerInfo> registeredTimers(QObject*) const override { return {}; }
        int remainingTime(int) override { return -1; }
        void interrupt() override {}
        // Qt wakes a thread's dispatcher when an event is posted to it, so each post raises the
        // count under the mutex and wakes waitForPosts.
        void wakeUp() override
        {
            {
                std::lock_guard lock(m_thread.m_mutex);
                ++m_thread.m_posts;
            }
            // Notified after the lock is released, so the woken waiter can take the mutex at once.
            m_thread.m_posted.notify_all();
        }

    private:
        HoldingThread& m_thread;
    };

    std::mutex m_mutex;
    std::condition_variable m_posted;
    int m_posts = 0;
};

}  // namespace

class TestUiThread : public QObject {
    Q_OBJECT

private slots:
    void aWorkersCallRunsOnTheUiThreadWhileItWaits()
    {
        QThread* ranOn = nullptr;
        std::atomic<bool> ran{false};
        // Without the UI thread's events the call cannot run, so the worker waits.
        StoppableThread worker([&] { ran = platform::runOnUiThread(nullptr, [&] { ranOn = QThread::currentThread(); }); });
        bool waitingWhenHandedOver = false;
        // When the call reaches the application object, records whether the worker is still
        // waiting and the call has not yet run.
        QueuedCallWatch watch(QCoreApplication::instance(),
                              [&] { waitingWhenHandedOver = !worker.finished && ranOn == nullptr; });
        QVERIFY(worker.finishesWithEvents());
        // Exactly one call was handed over.
        QCOMPARE(watch.arrivals(), 1);
        QVERIFY(waitingWhenHandedOver);
        QVERIFY(ran.load());
        QCOMPARE(ranOn, QThread::currentThread());
    }

    void aCallOnTheUiThreadRunsAtOnce()
    {
        bool ran = false;
        // On the UI thread the call runs inline and reports true.
        QVERIFY(platform::runOnUiThread(nullptr, [&] { ran = true; }));
        QVERIFY(ran);
        QVERIFY(platform::onUiThread());
        std::atomic<bool> onUi{true};
        // A plain std::thread is not the UI thread.
        std::thread other([&] { onUi = platform::onUiThread(); });
        other.join();
        QVERIFY(!onUi.load());
    }

    // A stopped worker stops waiting; its call is never run afterwards, and
    // later calls are not even handed over.
    void aStoppedWorkersCallsAreDropped()
    {
        HoldingThread uiThread;
        QObject context;
        // Calls aimed at context now queue on uiThread, which runs nothing until deliver.
        context.moveToThread(&uiThread);
        std::atomic<int> runs{0};
        std::atomic<int> results{0};
        StoppableThread worker([&] {
            results += platform::runOnUiThread(&context, [&] { ++runs; }) ? 1 : 0;
            results += platform::runOnUiThread(&context, [&] { ++runs; }) ? 1 : 0;
        });
        // The first call has been posted, and the worker is still waiting on it.
        QVERIFY(uiThread.waitForPosts(1));
        QVERIFY(!worker.finished.load());
        worker.stop.request();
        QVERIFY(worker.finishesWithoutEvents());
        // Only one post: after the stop the second call was not handed over.
        QCOMPARE(uiThread.posts(), 1);
        // Delivering the queued first call afterwards still runs nothing, and both calls returned
        // false.
        uiThread.deliver();
        QCOMPARE(runs.load(), 0);
        QCOMPARE(results.load(), 0);
    }

    // Qt drops calls to an object deleted before they ran; the worker is released.
    void aCallToADeletedObjectReleasesTheWorker()
    {
        HoldingThread uiThread;
        auto* context = new QObject;
        context->moveToThread(&uiThread);
        std::atomic<bool> ran{true};
        StoppableThread worker([&] { ran = platform::runOnUiThread(context, [] {}); });
        QVERIFY(uiThread.waitForPosts(1));
        QVERIFY(!worker.finished.load());
        // Deleting the target before delivery drops the queued call; the worker must then return
        // false.
        delete context;
        QVERIFY(worker.finishesWithoutEvents());
        QVERIFY(!ran.load());
    }

    void aWorkersBoxesAndDialogsRunOnTheUiThread()
    {
        ThreadNotingDesktop desktop;
        // Scripts one answer and one file name for the worker's box and dialog.
        desktop.queueAnswer(MessageAnswer::No);
        desktop.queueFileName(QStringLiteral("/tmp/a.hex"));
        std::atomic<MessageAnswer> answer{MessageAnswer::Ok};
        QString path;
        StoppableThread worker([&] {
            answer = platform::messageBox(QStringLiteral("继续？"), QStringLiteral("提示"), MessageButtons::YesNo);
            path = platform::desktop().openFileName(QStringLiteral("打开"), QStringLiteral("*.hex"), QString());
        });
        QVERIFY(worker.finishesWithEvents());
        QCOMPARE(answer.load(), MessageAnswer::No);
        QCOMPARE(path, QStringLiteral("/tmp/a.hex"));
        QCOMPARE(desktop.messageTexts(), QStringList{QStringLiteral("继续？")});
        QCOMPARE(desktop.messages().first().caption, QStringLiteral("提示"));
        // Both ran on the test's own thread, the UI thread here.
        QCOMPARE(desktop.boxThreads, QList<QThread*>{QThread::currentThread()});
        QCOMPARE(desktop.dialogThreads, QList<QThread*>{QThread::currentThread()});
    }

    // Stopped while its box waits for the UI thread: the worker stops waiting,
    // its box is never shown and its later calls are not handed over.
    void aStoppedWorkerGetsNoBoxOrDialog()
    {
        platform::ScriptedDesktop desktop;
        desktop.queueFileName(QStringLiteral("/tmp/a.hex"));
        std::atomic<MessageAnswer> answer{MessageAnswer::Ok};
        QString path = QStringLiteral("unchanged");
        bool opened = true;
        bool waitingWhenHandedOver = false;
        bool stoppedBeforeTheBox = false;
        StoppableThread worker([&] {
            answer = platform::messageBox(QStringLiteral("失败"), QString(), MessageButtons::Ok);
            path = platform::desktop().openFileName(QStringLiteral("打开"), QString(), QString());
            opened = platform::desktop().openDocument(QStringLiteral("manual.pdf"));
        });
        QueuedCallWatch watch(QCoreApplication::instance(), [&] {
            // Only the first handed-over call, the box, is acted on.
            if (watch.arrivals() > 1)
                return;
            waitingWhenHandedOver = !worker.finished;
            worker.stop.request();
            // The stop is requested from inside the handed-over call, so the worker must finish
            // before the box can run.
            stoppedBeforeTheBox = worker.finishesWithoutEvents();
        });
        QVERIFY(ProcessEventsUntil([&] { return watch.arrivals() > 0; }));
        QVERIFY(waitingWhenHandedOver);
        QVERIFY(stoppedBeforeTheBox);
        QCoreApplication::processEvents();
        QCOMPARE(watch.arrivals(), 1);
        // A stopped worker gets Cancel from the box, an empty name from the dialog and false from
        // openDocument, and the desktop records none of them.
        QCOMPARE(answer.load(), MessageAnswer::Cancel);
        QCOMPARE(path, QString());
        QVERIFY(!opened);
        QVERIFY(desktop.messages().isEmpty());
        QVERIFY(desktop.fileDialogTitles().isEmpty());
        QVERIFY(desktop.openedDocuments().isEmpty());
    }
};

QTEST_MAIN(TestUiThread)
#include "tst_ui_thread.moc"
