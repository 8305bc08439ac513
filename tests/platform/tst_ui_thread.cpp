#include "platform/Desktop.h"
#include "platform/ScriptedDesktop.h"
#include "platform/UiThread.h"

#include <QTest>
#include <QThread>

#include <atomic>
#include <chrono>
#include <thread>

using namespace std::chrono_literals;
using platform::MessageAnswer;
using platform::MessageButtons;

namespace {

// A scripted desktop that also notes the thread each box ran on.
class ThreadNotingDesktop : public platform::ScriptedDesktop {
public:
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

// A thread with a stop request of its own, running `body` once.
class FakeWorker {
public:
    template <class Body>
    explicit FakeWorker(Body body)
        : m_thread([this, body] {
              platform::bindStopRequest(&stop);
              body();
              platform::bindStopRequest(nullptr);
              finished = true;
          })
    {
    }
    ~FakeWorker() { m_thread.join(); }

    // Waits up to `ms` without running the UI thread's events.
    bool finishesWithin(std::chrono::milliseconds ms)
    {
        const auto deadline = std::chrono::steady_clock::now() + ms;
        while (!finished && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        return finished;
    }

    platform::StopRequest stop;
    std::atomic<bool> finished{false};

private:
    std::thread m_thread;
};

}  // namespace

class TestUiThread : public QObject {
    Q_OBJECT

private slots:
    void aWorkersCallRunsOnTheUiThreadWhileItWaits()
    {
        QThread* ranOn = nullptr;
        std::atomic<bool> ran{false};
        FakeWorker worker([&] { ran = platform::runOnUiThread(nullptr, [&] { ranOn = QThread::currentThread(); }); });
        // Without the UI thread's events the call cannot run, so the worker waits.
        QVERIFY(!worker.finishesWithin(100ms));
        QVERIFY(ranOn == nullptr);
        QTRY_VERIFY(worker.finished.load());
        QVERIFY(ran.load());
        QCOMPARE(ranOn, QThread::currentThread());
    }

    void aCallOnTheUiThreadRunsAtOnce()
    {
        bool ran = false;
        QVERIFY(platform::runOnUiThread(nullptr, [&] { ran = true; }));
        QVERIFY(ran);
        QVERIFY(platform::onUiThread());
        std::atomic<bool> onUi{true};
        std::thread other([&] { onUi = platform::onUiThread(); });
        other.join();
        QVERIFY(!onUi.load());
    }

    // A stopped worker stops waiting; its call is never run afterwards, and
    // later calls are not even handed over.
    void aStoppedWorkersCallsAreDropped()
    {
        std::atomic<int> runs{0};
        std::atomic<int> results{0};
        std::atomic<bool> firstPosted{false};
        FakeWorker worker([&] {
            firstPosted = true;
            results += platform::runOnUiThread(nullptr, [&] { ++runs; }) ? 1 : 0;
            results += platform::runOnUiThread(nullptr, [&] { ++runs; }) ? 1 : 0;
        });
        QVERIFY(!worker.finishesWithin(100ms));
        QVERIFY(firstPosted.load());
        worker.stop.request();
        QVERIFY(worker.finishesWithin(2000ms));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(runs.load(), 0);
        QCOMPARE(results.load(), 0);
    }

    // Qt drops calls to an object deleted before they ran; the worker is released.
    void aCallToADeletedObjectReleasesTheWorker()
    {
        auto* context = new QObject;
        std::atomic<bool> ran{true};
        FakeWorker worker([&] { ran = platform::runOnUiThread(context, [] {}); });
        QVERIFY(!worker.finishesWithin(100ms));
        delete context;
        QVERIFY(worker.finishesWithin(2000ms));
        QVERIFY(!ran.load());
    }

    void aWorkersBoxesAndDialogsRunOnTheUiThread()
    {
        ThreadNotingDesktop desktop;
        desktop.queueAnswer(MessageAnswer::No);
        desktop.queueFileName(QStringLiteral("/tmp/a.hex"));
        std::atomic<MessageAnswer> answer{MessageAnswer::Ok};
        QString path;
        FakeWorker worker([&] {
            answer = platform::messageBox(QStringLiteral("继续？"), QStringLiteral("提示"), MessageButtons::YesNo);
            path = platform::desktop().openFileName(QStringLiteral("打开"), QStringLiteral("*.hex"), QString());
        });
        QTRY_VERIFY(worker.finished.load());
        QCOMPARE(answer.load(), MessageAnswer::No);
        QCOMPARE(path, QStringLiteral("/tmp/a.hex"));
        QCOMPARE(desktop.messageTexts(), QStringList{QStringLiteral("继续？")});
        QCOMPARE(desktop.messages().first().caption, QStringLiteral("提示"));
        QCOMPARE(desktop.boxThreads, QList<QThread*>{QThread::currentThread()});
        QCOMPARE(desktop.dialogThreads, QList<QThread*>{QThread::currentThread()});
    }

    void aStoppedWorkerGetsNoBoxOrDialog()
    {
        platform::ScriptedDesktop desktop;
        desktop.queueFileName(QStringLiteral("/tmp/a.hex"));
        std::atomic<MessageAnswer> answer{MessageAnswer::Ok};
        QString path = QStringLiteral("unchanged");
        bool opened = true;
        FakeWorker worker([&] {
            answer = platform::messageBox(QStringLiteral("失败"), QString(), MessageButtons::Ok);
            path = platform::desktop().openFileName(QStringLiteral("打开"), QString(), QString());
            opened = platform::desktop().openDocument(QStringLiteral("manual.pdf"));
        });
        QVERIFY(!worker.finishesWithin(100ms));
        worker.stop.request();
        QVERIFY(worker.finishesWithin(2000ms));
        QCoreApplication::processEvents();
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
