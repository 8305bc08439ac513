/*
 * Qt Test suite that drives the main window against a simulated programmer on a simulated bus:
 * choosing a model configures the programmer, and the download and deletion commands run worker
 * threads that report through status lines, boxes and the programmer info list. ConfiguredWindow
 * brings a test to the usual starting point: it chooses row 0, answers the package dialog through
 * WhenModal, waits for the configure-done line and the idle state, then clears the simulator's
 * trace so Commands lists only the test's own exchanges. Faults injected at a chosen command drive
 * the failure paths. QTRY waits bounded by kEventWaitMs keep the event loop turning while workers
 * run, and the close tests time themselves against kTestReadTimeoutMs.
 */
#include "MainWindowFixture.h"

#include "chip/core/ChipSettings.h"
#include "link/TransferLock.h"
#include "resources/ControlIds.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/LockHoldingThread.h"

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QListWidget>

#include <optional>

using sim::CommandId;
using sim::Fault;
using sim::FaultKind;

namespace {

// FIXTURES_DIR is a build-time path, so the catalogue is read from the source fixtures.
const QString kCatalogue = QStringLiteral(FIXTURES_DIR "/download/MCU_TYPEDATA.xml");
// The exact status lines the tests wait for when configuration and a user-program download
// succeed.
const QString kConfigureDone = QStringLiteral("配置烧录器成功！请打开烧录文件并下载至烧录器！");
const QString kUserProgramDone = QStringLiteral("加载用户程序成功！请按烧录器按钮进行芯片烧录！");

QStringList ProgrammerInfo(CbenchhostDlg& window)
{
    const auto* list = window.control<QListWidget>(IDC_PROGRAMMER_INFO);
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

// The class and code of every request that opens an exchange.
QList<QByteArray> Commands(const sim::SimProgrammer& programmer)
{
    QList<QByteArray> commands;
    // Byte 0 of a request is skipped; a request opens an exchange when byte 1 is 0xF5, and bytes 1
    // and 2 are kept as its class and code.
    for (const QByteArray& request : programmer.requests()) {
        if (request[1] == char(0xF5))
            commands << request.mid(1, 2);
    }
    return commands;
}

QByteArray F5(std::uint8_t code)
{
    // Builds the two-byte class and code pair that Commands returns, e.g. F5(0xB1) gives the bytes
    // 0xF5 0xB1.
    return QByteArray("\xF5", 1) + char(code);
}

// The download worker has ended and the toolbar and MCU list are back.
bool Idle(CbenchhostDlg& window)
{
    // All three must hold, because a worker can end before the window has re-enabled the toolbar
    // and list.
    return !window.downloadRunning() && window.toolbarAction(ID_DOWNLOAD)->isEnabled()
           && window.control(IDC_MCU_LIST)->isEnabled();
}

void SelectModel(CbenchhostDlg& window, int row)
{
    auto* list = window.control<QComboBox>(IDC_MCU_LIST);
    list->setCurrentIndex(row);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand to run the
    // window's model-change handling.
    emit list->activated(row);
}

// A window with a programmer, the model of row 0 chosen and configured.
struct ConfiguredWindow {
    // The programmer member is declared before fixture, so it already exists when the fixture is
    // built with it.
    ConfiguredWindow() : programmer(std::make_shared<sim::SimProgrammer>()), fixture(kCatalogue, programmer)
    {
        // The handler answers the next modal dialog, the package dialog opened by the model
        // change, by clicking control 1097.
        WhenModal([](platform::TemplateDialog& packaging) { ClickControl(packaging.control(1097)); });
        SelectModel(window(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(StatusLines(window()).contains(kConfigureDone), kEventWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(Idle(window()), kEventWaitMs);
        // Clearing the trace drops the configuration exchanges, so later checks see only what the
        // test itself started.
        programmer->clearTrace();
    }

    CbenchhostDlg& window() { return *fixture.window; }

    // Data as an opened file leaves it: program 1, 2, 3, ..., option, data.
    void loadData()
    {
        // Program byte i is set to i + 1, truncated to 8 bits, so a 100-byte image ends with the
        // value 100 at index 99.
        for (std::size_t i = 0; i < g_pChip->ProgramImage().size(); ++i)
            g_pChip->ProgramImage()[i] = std::uint8_t(i + 1);
        std::ranges::fill(g_pChip->OptionImage(), 0x11);
        std::ranges::fill(g_pChip->DataImage(), 0x02);
        // The loaded flag and a file name are set so the download command treats the images as an
        // opened file.
        g_bFileLoaded = 1;
        g_strLastFileName = QStringLiteral("program.hex");
    }

    // The download command through the offline settings dialog, image `image`.
    void download(int image = 4)
    {
        // Answers the offline settings dialog: entry `image` in control 1408, entry 1 in control
        // 1409, then a click on control 1 to close it.
        WhenModal([image](platform::TemplateDialog& settings) {
            ChooseEntry(settings.control<QComboBox>(1408), image);
            ChooseEntry(settings.control<QComboBox>(1409), 1);
            ClickControl(settings.control(1));
        });
        // OnCommand opens the settings dialog modally, so the handler above runs before this call
        // returns.
        window().OnCommand(ID_DOWNLOAD);
    }

    std::shared_ptr<sim::SimProgrammer> programmer;
    MainWindowFixture fixture;
};

}  // namespace

class TestMainWindowDownload : public QObject {
    Q_OBJECT

private slots:
    void init() { ResetWindowGlobals(); }

    void modelChangeConfiguresTheProgrammer()
    {
        ConfiguredWindow configured;
        const sim::SimState state = configured.programmer->state();
        QCOMPARE(state.currentSlot, 0);
        // The configuration written to slot 0 starts with the model name.
        QCOMPARE(state.imageSlots[0].config.left(6), QByteArray("ONEPKG"));
        // The blank images of the new model: 100 × 0xFF = 0x639C.
        QCOMPARE(state.imageSlots[0].program, QByteArray(100, '\xFF'));
        QCOMPARE(state.imageSlots[0].data, QByteArray(70, '\xFF'));
        QCOMPARE(ProgrammerInfo(configured.window()).mid(2, 3),
                 QStringList({"MCU名称：ONEPKG", "MCU封装：SOP8", "程序校验和：0x639C"}));
        // The percent field reads 100 once configuration has finished.
        QCOMPARE(configured.window().text(IDC_PERCENT), QStringLiteral("100"));
        QVERIFY(configured.fixture.desktop.messages().isEmpty());
    }

    void noProgrammerNoPackageDialog()
    {
        MainWindowFixture fixture(kCatalogue);
        SelectModel(*fixture.window, 1);  // a package dialog here would never close
        // The chip for the chosen model is still created, even with no programmer to configure.
        QVERIFY(g_pChip);
        QVERIFY(!StatusLines(*fixture.window).contains(kConfigureDone));
    }

    void removalDuringThePackageDialogStartsNothing()
    {
        const auto programmer = std::make_shared<sim::SimProgrammer>();
        MainWindowFixture fixture(kCatalogue, programmer);
        programmer->clearTrace();
        WhenModal([&](platform::TemplateDialog& packaging) {
            // Detaching the programmer and delivering the notifications lets the window learn of
            // the removal before the dialog is answered.
            fixture.bus->detach(programmer);
            MainWindowFixture::deliverNotifications();
            ClickControl(packaging.control(1097));
        });
        SelectModel(*fixture.window, 0);
        // No configuration exchange starts once the programmer is gone.
        QVERIFY(!Commands(*programmer).contains(F5(0xB1)));
        // The MCU list and the open-file button stay enabled, so nothing is left greyed.
        QVERIFY(fixture.window->control(IDC_MCU_LIST)->isEnabled());
        QVERIFY(fixture.window->toolbarAction(ID_OPEN_FILE)->isEnabled());
    }

    void downloadOfTheUserProgram()
    {
        ConfiguredWindow configured;
        configured.loadData();
        configured.download(4);
        QTRY_VERIFY_WITH_TIMEOUT(StatusLines(configured.window()).contains(kUserProgramDone), kEventWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(Idle(configured.window()), kEventWaitMs);

        // The download runs these six exchanges in this order and no others.
        QCOMPARE(Commands(*configured.programmer),
                 QList<QByteArray>({F5(0x33), F5(0xB1), F5(0xB2), F5(0xB3), F5(0xB4), F5(0x42)}));
        const sim::SimState state = configured.programmer->state();
        // The download writes into slot 4, the image chosen in the settings dialog.
        QCOMPARE(state.currentSlot, 4);
        // Byte 99 holds 100, the value loadData wrote last.
        QCOMPARE(state.imageSlots[4].program.at(99), char(100));
        QCOMPARE(state.imageSlots[0].program, QByteArray(100, '\xFF'));  // the configured slot keeps its image
        // Program 1 + 2 + ... + 100 = 0x13BA, option 3 × 0x11, data 70 × 2.
        QCOMPARE(ProgrammerInfo(configured.window()).mid(4, 3),
                 QStringList({"程序校验和：0x13BA", "选项校验和：0x0033", "数据校验和：0x008C"}));
        QVERIFY(configured.fixture.desktop.messages().isEmpty());
        SaveScreenshot(configured.window(), QStringLiteral("main_window_downloaded.png"));
    }

    void rollingCodeReportDecides_data()
    {
        QTest::addColumn<FaultKind>("fault");
        QTest::addColumn<QString>("line");
        // Two faults on the 0x33 exchange, each ending in its own last status line.
        QTest::addRow("not acknowledged") << FaultKind::WrongCode << "配置滚动码失败！";
        QTest::addRow("no answer") << FaultKind::NoReply << "请检查设备是否连接！";
    }

    void rollingCodeReportDecides()
    {
        QFETCH(FaultKind, fault);
        QFETCH(QString, line);
        ConfiguredWindow configured;
        configured.loadData();
        // The fault hits the first exchange of the download.
        InjectFault(*configured.programmer, Fault{fault, CommandId{0xF5, 0x33}, 0});
        configured.download();
        // Compared without waiting, so the line is already written when the command returns.
        QCOMPARE(StatusLines(configured.window()).last(), line);
        // Nothing is sent after the refused 0x33 exchange.
        QCOMPARE(Commands(*configured.programmer), QList<QByteArray>{F5(0x33)});
        QVERIFY(Idle(configured.window()));
    }

    void failureRestoresTheToolbar()
    {
        ConfiguredWindow configured;
        configured.loadData();
        // The programmer is removed partway through the data of the 0xB2 exchange.
        configured.programmer->injectFault(Fault{FaultKind::RemovalInData, CommandId{0xF5, 0xB2}, 1});
        configured.download();
        QTRY_VERIFY_WITH_TIMEOUT(StatusLines(configured.window()).contains(QStringLiteral("下载程序区通信失败！")),
                                 kEventWaitMs);
        // The worker has to end on its own after the failure.
        QTRY_VERIFY_WITH_TIMEOUT(!configured.window().downloadRunning(), kEventWaitMs);
        QVERIFY(configured.window().control(IDC_MCU_LIST)->isEnabled());
        // The success line never appears after a failed download.
        QVERIFY(!StatusLines(configured.window()).contains(kUserProgramDone));
        QVERIFY(configured.window().toolbarAction(ID_OPEN_FILE)->isEnabled());
    }

    void closingDuringADownloadStopsIt()
    {
        ConfiguredWindow configured;
        configured.loadData();
        // The programmer never answers 0xB2, so the worker blocks in its read.
        configured.programmer->injectFault(Fault{FaultKind::NoReply, CommandId{0xF5, 0xB2}, 0});
        configured.download();
        // One waiting read shows the worker is blocked at that point.
        QTRY_COMPARE_WITH_TIMEOUT(configured.programmer->readsWaiting(), 1, kEventWaitMs);
        QVERIFY(Commands(*configured.programmer).contains(F5(0xB2)));
        QVERIFY(configured.window().downloadRunning());
        QElapsedTimer closing;
        closing.start();
        // Destroying the window has to stop the blocked worker.
        configured.fixture.window.reset();
        QVERIFY(closing.elapsed() < kTestReadTimeoutMs);  // not the read's time-out
    }

    void configurationRefusedShowsItsBox()
    {
        ConfiguredWindow configured;
        configured.loadData();
        // A bad checksum on the configuration exchange of the download.
        configured.programmer->injectFault(Fault{FaultKind::WrongChecksum, CommandId{0xF5, 0xB1}, 0});
        configured.download();
        QTRY_COMPARE_WITH_TIMEOUT(configured.fixture.desktop.messageTexts(), QStringList{"配置烧录器错误！"},
                                  kEventWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(Idle(configured.window()), kEventWaitMs);
        // The download stops after the refused 0xB1 exchange.
        QCOMPARE(Commands(*configured.programmer), QList<QByteArray>({F5(0x33), F5(0xB1)}));
    }

    void downloadNeedsAType()
    {
        MainWindowFixture fixture(kCatalogue);
        // With no model chosen, the command only shows a prompt box.
        fixture.window->OnCommand(ID_DOWNLOAD);
        QCOMPARE(fixture.desktop.messageTexts(), QStringList{"请先选择MCU类型！"});
        QCOMPARE(fixture.desktop.messages().first().caption, QStringLiteral("提示"));
    }

    void deletionNeedsFirmwareBuild301()
    {
        const auto programmer = std::make_shared<sim::SimProgrammer>();
        sim::SimState state = programmer->state();
        // The state is set before the fixture is built, so the window sees this version when the
        // programmer attaches.
        state.firmwareVersion = 2100300;
        programmer->setState(state);
        MainWindowFixture fixture(kCatalogue, programmer);
        // The command is refused with a box before any dialog opens.
        fixture.window->OnCommand(ID_DELETE_PROGRAM);
        QCOMPARE(fixture.desktop.messageTexts(), QStringList{"固件版本过低，请更新新版本固件！"});
        QCOMPARE(fixture.desktop.messages().first().caption, QStringLiteral("提示！"));
    }

    void deletionThroughItsDialog()
    {
        ConfiguredWindow configured;
        QStringList lines;
        WhenModal([&](platform::TemplateDialog& deletion) {
            // A click with no image chosen only records a box and sends nothing.
            ClickControl(deletion.control(1208));  // nothing chosen yet
            ChooseEntry(deletion.control<QComboBox>(1416), 0);
            ClickControl(deletion.control(1208));
            // The button is greyed while the deletion worker runs and comes back when it ends.
            QVERIFY(!deletion.control(1208)->isEnabled());
            QTRY_VERIFY_WITH_TIMEOUT(deletion.control(1208)->isEnabled(), kEventWaitMs);
            const auto* info = deletion.control<QListWidget>(1408);
            for (int i = 0; i < info->count(); ++i)
                lines << info->item(i)->text();
            SaveScreenshot(deletion, QStringLiteral("ChooseDelete.png"));
            ClickControl(deletion.control(2));
        });
        configured.window().OnCommand(ID_DELETE_PROGRAM);
        QCOMPARE(configured.fixture.desktop.messageTexts(), QStringList{"请选择要删除的镜像号！"});
        QCOMPARE(lines, QStringList({"正在删除...", "正在删除...", "删除镜像号0程序区成功"}));
        // Deletion empties the configuration of slot 0.
        QVERIFY(configured.programmer->state().imageSlots[0].config.isEmpty());
        // Exactly one deletion exchange is sent, from the second click only.
        QCOMPARE(Commands(*configured.programmer), QList<QByteArray>{F5(0xD2)});
    }

    // The lock is taken by another thread while the dialog is open.
    void deletionWhileAnotherTransferRunsIsRefused()
    {
        ConfiguredWindow configured;
        // Another thread holds the programmer until told to let go.
        std::optional<LockHoldingThread> other;
        bool held = false;
        QStringList lines;
        WhenModal([&](platform::TemplateDialog& deletion) {
            // emplace starts the thread, and holdsTheLock reports whether it took the transfer
            // lock.
            held = other.emplace().holdsTheLock();
            ChooseEntry(deletion.control<QComboBox>(1416), 2);
            ClickControl(deletion.control(1208));
            // The worker gives up at once, so the button comes back without any exchange.
            QTRY_VERIFY_WITH_TIMEOUT(deletion.control(1208)->isEnabled(), kEventWaitMs);
            const auto* info = deletion.control<QListWidget>(1408);
            for (int i = 0; i < info->count(); ++i)
                lines << info->item(i)->text();
            ClickControl(deletion.control(2));
        });
        configured.window().OnCommand(ID_DELETE_PROGRAM);
        QVERIFY(held);
        // The thread is stopped, letting go of the lock, before the results are checked.
        other.reset();
        QCOMPARE(configured.fixture.desktop.messageTexts(), QStringList{kTransferBusyMessage});
        QCOMPARE(lines, QStringList{"正在删除..."});
        QVERIFY(Commands(*configured.programmer).isEmpty());
    }

    // The programmer does not answer the deletion: closing the dialog ends
    // the waiting worker at once, not after the read time-out.
    void closingTheDialogEndsAWaitingDeletion()
    {
        ConfiguredWindow configured;
        // The programmer never answers the deletion exchange.
        configured.programmer->injectFault(Fault{FaultKind::NoReply, CommandId{0xF5, 0xD2}, 0});
        QElapsedTimer closing;
        WhenModal([&](platform::TemplateDialog& deletion) {
            ChooseEntry(deletion.control<QComboBox>(1416), 1);
            ClickControl(deletion.control(1208));
            // One waiting read shows the worker is blocked on the reply.
            QTRY_COMPARE_WITH_TIMEOUT(configured.programmer->readsWaiting(), 1, kEventWaitMs);
            QVERIFY(Commands(*configured.programmer).contains(F5(0xD2)));
            // Timing starts right before the dialog is closed.
            closing.start();
            ClickControl(deletion.control(2));
        });
        configured.window().OnCommand(ID_DELETE_PROGRAM);
        // A valid timer proves the handler ran up to the close.
        QVERIFY(closing.isValid());
        QVERIFY2(closing.elapsed() < kTestReadTimeoutMs, qPrintable(QString::number(closing.elapsed())));
        QVERIFY(configured.fixture.desktop.messages().isEmpty());
        // The programmer is free for the next command.
        QVERIFY(g_TransferLock.tryAcquire());
        g_TransferLock.release();
    }
};

// QTEST_MAIN supplies main, and the moc include builds the meta-object code for the test class
// declared in this file.
QTEST_MAIN(TestMainWindowDownload)
#include "tst_main_window_download.moc"
