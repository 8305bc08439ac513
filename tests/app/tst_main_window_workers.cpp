/*
 * Checks how the main window handles calls made from worker threads. Each call of the control
 * interface made off the UI thread is handed to the UI thread and runs only when that thread
 * processes its events. Progress posts do not block the worker and are merged so that the last
 * value is shown. Closing the window stops workers that wait for it or for the programmer.
 * WorkerCalls is a table of prepare, call and check steps; the data-driven test runs one table row
 * per data row, selected by index.
 */
#include "MainWindowFixture.h"

#include "link/ReportLayer.h"
#include "link/TransferWorker.h"
#include "resources/ControlIds.h"
#include "tests/support/QueuedCallWatch.h"
#include "tests/support/StoppableThread.h"

#include <QAction>
#include <QElapsedTimer>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>

#include <atomic>
#include <functional>

namespace {

// One call of the control interface made by a worker, and what the window
// shows once it ran.
struct WorkerCall {
    // Used as the data row name, so each row of the table shows up under its call in test output.
    const char* name;
    // May be empty; the test then skips it.
    std::function<void(CbenchhostDlg&)> prepare;  // on the UI thread
    std::function<void(platform::Controls&)> call;  // on the worker
    // Evaluated on the UI thread after the worker has finished.
    std::function<bool(CbenchhostDlg&)> shown;    // on the UI thread
};

void AddTwoInfoLines(CbenchhostDlg& window)
{
    window.addLine(IDC_PROGRAMMER_INFO, "a");
    window.addLine(IDC_PROGRAMMER_INFO, "b");
}

const QList<WorkerCall>& WorkerCalls()
{
    // Results read on the worker are kept in statics so the check lambdas, run later on the UI
    // thread, can see them; readBack is atomic because two threads touch it, while readText relies
    // on the worker having ended before the check runs.
    static std::atomic<int> readBack{0};
    static QString readText;
    // Built once on first use; the _data function and the test both index this same list, so row
    // order and data indexes stay matched.
    static const QList<WorkerCall> calls = {
        {"setText", {}, [](platform::Controls& c) { c.setText(IDC_PROGRAM_CHECKSUM, "0x1234"); },
         [](CbenchhostDlg& w) { return w.text(IDC_PROGRAM_CHECKSUM) == "0x1234"; }},
        {"text", [](CbenchhostDlg& w) { w.setText(IDC_CHECK_CODE, "0xBEEF"); },
         [](platform::Controls& c) { readText = c.text(IDC_CHECK_CODE); },
         [](CbenchhostDlg&) { return readText == "0xBEEF"; }},
        {"clearList", [](CbenchhostDlg& w) { w.addLine(IDC_PROGRAMMER_INFO, "a"); },
         [](platform::Controls& c) { c.clearList(IDC_PROGRAMMER_INFO); },
         [](CbenchhostDlg& w) { return w.control<QListWidget>(IDC_PROGRAMMER_INFO)->count() == 0; }},
        {"addLine", {}, [](platform::Controls& c) { c.addLine(IDC_PROGRAMMER_INFO, "硬件版本：1.0.0"); },
         [](CbenchhostDlg& w) {
             auto* list = w.control<QListWidget>(IDC_PROGRAMMER_INFO);
             // A count of 1 holds only if the info list of a fresh window starts empty, so this
             // one check covers both the append and its text.
             return list->count() == 1 && list->item(0)->text() == "硬件版本：1.0.0";
         }},
        {"setListRows", {},
         [](platform::Controls& c) { c.setListRows(IDC_PROGRAM_LIST, 3, [](int row) { return QString::number(row * 7); }); },
         [](CbenchhostDlg& w) {
             // The generator returns row * 7, so row 2 of the three rows reads 2 * 7 = 14.
             w.selectLine(IDC_PROGRAM_LIST, 2);
             return w.lineCount(IDC_PROGRAM_LIST) == 3 && w.text(IDC_PROGRAM_LIST) == "14";
         }},
        {"lineCount", AddTwoInfoLines,
         [](platform::Controls& c) { readBack = c.lineCount(IDC_PROGRAMMER_INFO); },
         [](CbenchhostDlg&) { return readBack == 2; }},
        {"selectLine", AddTwoInfoLines,
         [](platform::Controls& c) { c.selectLine(IDC_PROGRAMMER_INFO, 1); },
         [](CbenchhostDlg& w) { return w.control<QListWidget>(IDC_PROGRAMMER_INFO)->currentRow() == 1; }},
        {"selectedLine",
         [](CbenchhostDlg& w) {
             AddTwoInfoLines(w);
             w.control<QListWidget>(IDC_PROGRAMMER_INFO)->setCurrentRow(1);
         },
         [](platform::Controls& c) { readBack = c.selectedLine(IDC_PROGRAMMER_INFO); },
         [](CbenchhostDlg&) { return readBack == 1; }},
        {"setEnabled", {}, [](platform::Controls& c) { c.setEnabled(IDC_MCU_LIST, false); },
         [](CbenchhostDlg& w) { return !w.control(IDC_MCU_LIST)->isEnabled(); }},
        {"setVisible", {}, [](platform::Controls& c) { c.setVisible(IDC_PERCENT, false); },
         [](CbenchhostDlg& w) { return w.control(IDC_PERCENT)->isHidden(); }},
        {"setChecked", {}, [](platform::Controls& c) { c.setChecked(IDC_MODE_ALL, true); },
         [](CbenchhostDlg& w) { return w.control<QRadioButton>(IDC_MODE_ALL)->isChecked(); }},
        {"isChecked", {}, [](platform::Controls& c) { readBack = c.isChecked(IDC_MODE_PROGRAM) ? 1 : 0; },
         [](CbenchhostDlg&) { return readBack == 1; }},
        {"setFont", {}, [](platform::Controls& c) { c.setFont(IDC_PROGRAMMER_INFO, QFont("WenQuanYi Micro Hei", 23)); },
         [](CbenchhostDlg& w) { return w.control(IDC_PROGRAMMER_INFO)->font().pointSize() == 23; }},
        {"appendStatusLine", {}, [](platform::Controls& c) { c.appendStatusLine("下载成功！"); },
         [](CbenchhostDlg& w) {
             auto* list = w.control<QListWidget>(IDC_STATUS_LIST);
             // Only the last line is compared, so lines already in the status list do not matter.
             return list->item(list->count() - 1)->text() == "下载成功！";
         }},
        {"enableToolbarCommand", {}, [](platform::Controls& c) { c.enableToolbarCommand(ID_VERSION, false); },
         [](CbenchhostDlg& w) { return !w.toolbarAction(ID_VERSION)->isEnabled(); }},
        {"enableMenuCommand", {}, [](platform::Controls& c) { c.enableMenuCommand(ID_MANUAL, false); },
         [](CbenchhostDlg& w) { return !w.menuAction(ID_MANUAL)->isEnabled(); }},
    };
    return calls;
}

}  // namespace

class TestMainWindowWorkers : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetWindowGlobals(); }

    void everyControlCallOfAWorkerRunsOnTheUiThread_data();
    void everyControlCallOfAWorkerRunsOnTheUiThread();
    void progressOfAWorkerIsPostedAndTheLastValueWins();
    void progressPostedEarlierIsShownBeforeLaterCalls();
    void closingWithProgressPostedDropsIt();
    void closingWhileAWorkerWaitsForTheWindow_data();
    void closingWhileAWorkerWaitsForTheWindow();
    void closingWhileAWorkerWaitsForTheProgrammer();
};

void TestMainWindowWorkers::everyControlCallOfAWorkerRunsOnTheUiThread_data()
{
    QTest::addColumn<int>("index");
    // One data row per table entry, named after its call and carrying its index.
    for (int i = 0; i < WorkerCalls().size(); ++i)
        QTest::newRow(WorkerCalls()[i].name) << i;
}

// The worker's call is carried out only when the UI thread runs its events.
void TestMainWindowWorkers::everyControlCallOfAWorkerRunsOnTheUiThread()
{
    QFETCH(int, index);
    const WorkerCall& call = WorkerCalls()[index];
    MainWindowFixture fixture;
    CbenchhostDlg& window = *fixture.window;
    if (call.prepare)
        call.prepare(window);

    // These flags bracket the call on the worker: true, then false, means the worker is inside the
    // call and has not yet come back from it.
    std::atomic<bool> calling{false};
    std::atomic<bool> returned{false};
    StoppableThread worker([&] {
        calling = true;
        call.call(window);
        returned = true;
    });
    bool waitingWhenHandedOver = false;
    // Samples the flags when the queued call reaches the UI thread; finding the worker still
    // inside the call proves the work was handed over rather than done on the worker.
    QueuedCallWatch watch(&window, [&] { waitingWhenHandedOver = waitingWhenHandedOver || (calling && !returned); });
    // The UI thread processes events while waiting here; without that, the blocked call could
    // never be served.
    QVERIFY(worker.finishesWithEvents());
    QVERIFY2(waitingWhenHandedOver, "the call ran on the worker");
    QVERIFY(call.shown(window));
}

void TestMainWindowWorkers::closingWhileAWorkerWaitsForTheWindow_data()
{
    QTest::addColumn<bool>("box");
    QTest::newRow("status line") << false;
    QTest::newRow("message box") << true;
}

// The window ends while its worker waits for the UI thread: the worker is
// stopped instead of both waiting for each other.
void TestMainWindowWorkers::closingWhileAWorkerWaitsForTheWindow()
{
    QFETCH(bool, box);
    // The fixture is kept on the heap so the window can be destroyed first and the fixture
    // afterwards, in a chosen order within the test.
    auto fixture = std::make_unique<MainWindowFixture>();
    CbenchhostDlg* window = fixture->window.get();
    std::atomic<int> calls{0};
    TransferWorker worker;
    QVERIFY(worker.start([&] {
        // Each pass blocks on the UI thread, through a message box or a status line, until a stop
        // is requested.
        while (!platform::stopRequested()) {
            ++calls;
            if (box)
                platform::messageBox(QStringLiteral("读出失败！"));
            else
                window->appendStatusLine(QStringLiteral("读出中"));
        }
    }));
    // Three passes show the loop is running and that its round trips to the UI thread complete
    // before the close.
    QTRY_VERIFY_WITH_TIMEOUT(calls.load() >= 3, kEventWaitMs);

    fixture->window->close();
    fixture->window.reset();
    // Right after the window is reset the worker is no longer running, so the window's end stopped
    // it instead of waiting on the worker's pending call.
    QVERIFY(!worker.isRunning());
    fixture.reset();
}

// A worker whose programmer does not answer: ending the window cuts its read short.
void TestMainWindowWorkers::closingWhileAWorkerWaitsForTheProgrammer()
{
    auto programmer = std::make_shared<sim::SimProgrammer>();
    MainWindowFixture fixture(QStringLiteral(RESOURCES_DIR "/MCU_TYPEDATA.xml"), programmer);
    programmer->clearTrace();
    // The NoReply fault makes the programmer ignore that one command, so the read stays waiting
    // for an answer.
    programmer->injectFault({sim::FaultKind::NoReply, sim::CommandId{0xF5, 0x42}, 0});
    // Starts at Success, so the final check proves the read itself returned CommunicationFailure.
    std::atomic<TransferResult> result{TransferResult::Success};
    CbenchhostDlg* window = fixture.window.get();
    TransferWorker worker;
    QVERIFY(worker.start([&] {
        result = QueryStatusReport(g_StatusReply);
        window->appendStatusLine(QStringLiteral("读出失败！"));
    }));
    // Waiting for exactly one pending read, after one request, ensures the window is destroyed in
    // the middle of that read.
    QTRY_COMPARE_WITH_TIMEOUT(programmer->readsWaiting(), 1, kEventWaitMs);
    QCOMPARE(programmer->requests().size(), 1);

    QElapsedTimer clock;
    clock.start();
    fixture.window.reset();
    // Destruction has to finish before the read timeout, which shows the read was cut short rather
    // than left to time out; the elapsed milliseconds become the failure text.
    QVERIFY2(clock.elapsed() < kTestReadTimeoutMs, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!worker.isRunning());
    QCOMPARE(result.load(), TransferResult::CommunicationFailure);
}

// The worker returns while the UI thread runs no events; the window then
// shows only the last of the pairs posted meanwhile.
void TestMainWindowWorkers::progressOfAWorkerIsPostedAndTheLastValueWins()
{
    MainWindowFixture fixture;
    CbenchhostDlg& window = *fixture.window;
    auto* bar = window.control<QProgressBar>(IDC_PROGRESS);
    const int before = bar->value();
    QList<int> shown;
    // Records each value the bar takes, to show that 10 and 20 were never applied.
    connect(bar, &QProgressBar::valueChanged, this, [&shown](int value) { shown << value; });

    StoppableThread worker([&] {
        window.postProgress(IDC_PROGRESS, 10, IDC_PERCENT, "10");
        window.postProgress(IDC_PROGRESS, 20, IDC_PERCENT, "20");
        window.postProgress(IDC_PROGRESS, 40, IDC_PERCENT, "40");
    });
    // postProgress must not block: the worker ends while the UI thread runs no events, so the bar
    // still shows its old value.
    QVERIFY2(worker.finishesWithoutEvents(), "the worker waited for the window");
    QCOMPARE(bar->value(), before);

    QTRY_COMPARE_WITH_TIMEOUT(bar->value(), 40, kEventWaitMs);
    QCOMPARE(window.text(IDC_PERCENT), QStringLiteral("40"));
    // Three posts end up as a single update to 40.
    QCOMPARE(shown, QList<int>{40});
}

// A transfer's end writes "100" after its last posted step: the step must not overwrite it.
void TestMainWindowWorkers::progressPostedEarlierIsShownBeforeLaterCalls()
{
    MainWindowFixture fixture;
    CbenchhostDlg& window = *fixture.window;
    StoppableThread worker([&] {
        // The posted 99 comes before the direct setText of 100 from the same worker; if the post
        // ran afterwards, it would overwrite 100 with 99.
        window.postProgress(IDC_PROGRESS, 100, IDC_PERCENT, "99");
        window.setText(IDC_PERCENT, "100");
    });
    QVERIFY(worker.finishesWithEvents());
    // Runs any posted work still queued, which must leave the percent text at 100.
    QCoreApplication::processEvents();
    QCOMPARE(window.control<QProgressBar>(IDC_PROGRESS)->value(), 100);
    QCOMPARE(window.text(IDC_PERCENT), QStringLiteral("100"));
}

// The queued call goes with the window: nothing runs on what is gone (a fault the sanitizers see).
void TestMainWindowWorkers::closingWithProgressPostedDropsIt()
{
    MainWindowFixture fixture;
    {
        // The post is still queued when the inner scope ends and the thread object goes, before
        // the window is destroyed.
        StoppableThread worker([&] { fixture.window->postProgress(IDC_PROGRESS, 30, IDC_PERCENT, "30"); });
        QVERIFY(worker.finishesWithoutEvents());
    }
    fixture.window.reset();
    // Running the queue after the window is gone must not touch the destroyed window.
    QCoreApplication::processEvents();
}

QTEST_MAIN(TestMainWindowWorkers)
#include "tst_main_window_workers.moc"
