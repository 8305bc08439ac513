#include "MainWindowFixture.h"
#include "ModalWatch.h"

#include "app/dialogs/CFirmwareDlg.h"
#include "app/dialogs/CPackagingDlg.h"
#include "link/FirmwareImage.h"
#include "link/TransferLock.h"
#include "resources/ControlIds.h"
#include "tests/support/DialogDriving.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

using sim::CommandId;
using sim::FaultKind;

namespace {

const QString kCatalogue = QStringLiteral(FIXTURES_DIR "/download/MCU_TYPEDATA.xml");
const QString kPackageTitle = QStringLiteral("芯片封装选择");
const QString kFirmwareTitle = QStringLiteral("固件更新");

enum class Transfer { ReadBack, Download, FirmwareUpdate };

// Where a user sees that a transfer has ended.
enum class EndShown { ToolbarBack, ClosingLine, UpdateButtonBack };

// A programmer holding an image of ONEPKG (catalogue row 0, which the start-up
// query adopts): program bytes 0x01, option 0x02, data 0x03. After its
// restart into the bootloader it stays away until brought back.
std::shared_ptr<sim::SimProgrammer> Programmer()
{
    auto programmer = std::make_shared<sim::SimProgrammer>();
    sim::SimState state = programmer->state();
    state.imageModel = "ONEPKG";
    sim::SimImageSlot& slot = state.imageSlots[std::size_t(state.currentSlot)];
    slot.program = QByteArray(100, 0x01);
    slot.option = QByteArray(3, 0x02);
    slot.data = QByteArray(70, 0x03);
    state.bootloader.returnsAfterRestart = false;
    programmer->setState(state);
    return programmer;
}

// How many requests of the command reached the programmer.
qsizetype SentCount(const sim::SimProgrammer& programmer, CommandId command)
{
    const QList<QByteArray> requests = programmer.requests();
    return std::count_if(requests.begin(), requests.end(), [&](const QByteArray& request) {
        return std::uint8_t(request[1]) == command.commandClass && std::uint8_t(request[2]) == command.code;
    });
}

bool Sent(const sim::SimProgrammer& programmer, std::uint8_t commandClass, std::uint8_t code)
{
    return SentCount(programmer, CommandId{commandClass, code}) > 0;
}

// Every command that talks to the programmer, by menu and by accelerator:
// download, read chip, status, blank check, deletion.
constexpr int kCommandCount = 8;

void EnterCommands(CbenchhostDlg& window)
{
    for (int command : {int(ID_DOWNLOAD), int(ID_READ_CHIP), int(ID_QUERY_STATUS)})
        window.menuAction(command)->trigger();
    for (int key : {Qt::Key_F10, Qt::Key_F3, Qt::Key_F9, Qt::Key_F2})
        QTest::keyClick(&window, Qt::Key(key));
    QTest::keyClick(&window, Qt::Key_W, Qt::ControlModifier);
}

// Toolbar and MCU list as a transfer leaves them while it runs.
bool Busy(CbenchhostDlg& window)
{
    for (int command = ID_OPEN_FILE; command <= ID_DELETE_PROGRAM; ++command) {
        if (window.toolbarAction(command) && window.toolbarAction(command)->isEnabled())
            return false;
    }
    return !window.control(IDC_MCU_LIST)->isEnabled();
}

bool Running(CbenchhostDlg& window)
{
    return window.transferRunning() || window.downloadRunning();
}

// Calls `act` from within the event that tells `widget` it was enabled.
class OnEnabled : public QObject {
public:
    OnEnabled(QWidget* widget, std::function<void()> act) : m_act(std::move(act)) { widget->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::EnabledChange && static_cast<QWidget*>(watched)->isEnabled())
            m_act();
        return false;
    }

private:
    std::function<void()> m_act;
};

}  // namespace

Q_DECLARE_METATYPE(Transfer)
Q_DECLARE_METATYPE(EndShown)

class TestTransferCommands : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetWindowGlobals(); }

    void commandsDuringATransferGetTheBusyBox_data();
    void commandsDuringATransferGetTheBusyBox();
    void aCommandGivenAsTheEndShowsStarts_data();
    void aCommandGivenAsTheEndShowsStarts();
};

void TestTransferCommands::commandsDuringATransferGetTheBusyBox_data()
{
    QTest::addColumn<Transfer>("transfer");
    QTest::addColumn<bool>("busyToolbar");
    QTest::addColumn<QString>("ending");
    QTest::newRow("read-back") << Transfer::ReadBack << true << "\r\n读出芯片成功！";
    QTest::newRow("configure-only download")
        << Transfer::Download << true << "配置烧录器成功！请打开烧录文件并下载至烧录器！";
    // The update leaves the toolbar as it is; it waits for the restarting programmer.
    QTest::newRow("firmware update") << Transfer::FirmwareUpdate << false << "固件更新成功！";
}

// With nothing loaded: each command is refused with the busy box and changes
// nothing; the transfer ends with its own line.
void TestTransferCommands::commandsDuringATransferGetTheBusyBox()
{
    QFETCH(Transfer, transfer);
    QFETCH(bool, busyToolbar);
    QFETCH(QString, ending);
    const auto programmer = Programmer();
    MainWindowFixture fixture(kCatalogue, programmer);
    CbenchhostDlg& window = *fixture.window;
    window.setFirmwareUpdateTimeouts({kEventWaitMs, kEventWaitMs});
    QVERIFY(g_pChip);
    QCOMPARE(g_pChip->m_strModel, QStringLiteral("ONEPKG"));
    fixture.showActive();
    // A user accepts the package dialog, starts the update and closes the
    // firmware dialog (the update goes on), and closes every other dialog.
    ModalWatch watch([](platform::TemplateDialog& dialog) {
        if (dialog.windowTitle() == kPackageTitle) {
            ClickControl(dialog.control(CPackagingDlg::IDC_OK));
            return;
        }
        if (dialog.windowTitle() == kFirmwareTitle)
            ClickControl(dialog.control(1));
        dialog.reject();
    });

    // The transfer waits for a reply held back, or for the restarted
    // programmer, until the commands were entered.
    switch (transfer) {
    case Transfer::ReadBack:
        programmer->injectFault({FaultKind::HeldReply, CommandId{0xF2, 0x81}, 0});
        window.OnCommand(ID_READ_CHIP);
        QTRY_VERIFY_WITH_TIMEOUT(Sent(*programmer, 0xF2, 0x81), kEventWaitMs);
        break;
    case Transfer::Download:
        programmer->injectFault({FaultKind::HeldReply, CommandId{0xF5, 0xB2}, 0});
        window.OnCommand(ID_DOWNLOAD);
        QTRY_VERIFY_WITH_TIMEOUT(Sent(*programmer, 0xF5, 0xB2), kEventWaitMs);
        break;
    case Transfer::FirmwareUpdate:
        QFile::copy(QStringLiteral(FIXTURES_DIR "/firmware/e_firmware.hex"),
                    QDir(fixture.directory()).filePath(QStringLiteral("MorvikGang-4.hex")));
        QCOMPARE(ReadLocalFirmwareVersion(), int(FirmwareFound));
        g_FirmwareDlg.DoModal(window);
        QVERIFY(window.firmwareUpdateRunning());
        QTRY_COMPARE_WITH_TIMEOUT(g_bDeviceAttached.load(), 0, kEventWaitMs);  // gone to restart into its bootloader
        break;
    }
    QVERIFY(Running(window));
    QCOMPARE(Busy(window), busyToolbar);
    fixture.showActive();  // the accelerators work again after a dialog
    fixture.desktop.clear();
    const QStringList titlesBefore = watch.titles;

    EnterCommands(window);
    QVERIFY2(Running(window), "the commands outlasted the transfer");
    QCOMPARE(fixture.desktop.messageTexts(), QStringList(kCommandCount, kTransferBusyMessage));
    QCOMPARE(watch.titles, titlesBefore);
    QCOMPARE(Busy(window), busyToolbar);
    if (transfer == Transfer::FirmwareUpdate) {
        // Back in its bootloader, as a restart leaves it.
        sim::SimState state = programmer->state();
        state.identity = sim::SimIdentity::Bootloader;
        programmer->setState(state);
        fixture.bus->attach(programmer);
    } else {
        QCOMPARE(g_bDeviceAttached.load(), 1);
        programmer->releaseHeldReplies();
    }
    QVERIFY2(ProcessEventsUntil([&] { return !Running(window); }),
             qPrintable(StatusLines(window).join(QLatin1Char('|'))));
    QVERIFY(ProcessEventsUntil([&] { return StatusLines(window).contains(ending); }));
    QVERIFY(ProcessEventsUntil([&] { return window.control(IDC_MCU_LIST)->isEnabled(); }));
    QVERIFY(!Sent(*programmer, 0xF5, 0xD2));
    QCOMPARE(fixture.desktop.messageTexts(), QStringList(kCommandCount, kTransferBusyMessage));
    if (transfer == Transfer::ReadBack)
        QCOMPARE(g_pChip->ProgramImage()[99], std::uint8_t(0x01));
}

void TestTransferCommands::aCommandGivenAsTheEndShowsStarts_data()
{
    const QString readQuestion = QStringLiteral("MCU类型：ONEPKG\r\n此操作将覆盖已打开的代码数据！");
    QTest::addColumn<Transfer>("transfer");
    QTest::addColumn<EndShown>("shown");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("read-back, toolbar back")
        << Transfer::ReadBack << EndShown::ToolbarBack << QStringList{readQuestion, readQuestion};
    QTest::newRow("read-back, closing line")
        << Transfer::ReadBack << EndShown::ClosingLine << QStringList{readQuestion, readQuestion};
    QTest::newRow("download, toolbar back") << Transfer::Download << EndShown::ToolbarBack << QStringList();
    QTest::newRow("download, closing line") << Transfer::Download << EndShown::ClosingLine << QStringList();
    QTest::newRow("firmware update, button back")
        << Transfer::FirmwareUpdate << EndShown::UpdateButtonBack << QStringList();
}

// The same command is given again from within the very call that shows the
// end, as by a user who presses the key the moment the button comes back: it
// starts at once, without the busy box, and reaches the programmer.
void TestTransferCommands::aCommandGivenAsTheEndShowsStarts()
{
    QFETCH(Transfer, transfer);
    QFETCH(EndShown, shown);
    QFETCH(QStringList, messages);
    const auto programmer = Programmer();
    if (transfer == Transfer::FirmwareUpdate) {
        // In its bootloader the programmer does not restart for the handshake.
        sim::SimState state = programmer->state();
        state.identity = sim::SimIdentity::Bootloader;
        programmer->setState(state);
    }
    MainWindowFixture fixture(kCatalogue, programmer);
    CbenchhostDlg& window = *fixture.window;
    fixture.showActive();
    fixture.desktop.clear();

    const bool readBack = transfer == Transfer::ReadBack;
    const CommandId request = transfer == Transfer::FirmwareUpdate ? CommandId{0xF2, 0x12}
                              : readBack                           ? CommandId{0xF2, 0x81}
                                                                   : CommandId{0xF5, 0xB2};
    const Qt::Key key = readBack ? Qt::Key_F3 : Qt::Key_F10;
    const QString closingLine = readBack ? QStringLiteral("\r\n读出芯片成功！")
                                         : QStringLiteral("配置烧录器成功！请打开烧录文件并下载至烧录器！");
    const auto running = [&] { return window.transferRunning() || window.downloadRunning(); };

    int given = 0;
    QStringList messagesAtOnce;
    std::function<void()> giveAgain;  // the command itself, set below
    const auto giveAgainOnce = [&] {
        if (given++ > 0)
            return;
        giveAgain();
        messagesAtOnce = fixture.desktop.messageTexts();
    };

    QObject hooks;  // its connections go before the window
    std::unique_ptr<OnEnabled> buttonHook;
    QStringList firmwareLog;
    ModalWatch watch([&](platform::TemplateDialog& dialog) {
        if (dialog.windowTitle() == kPackageTitle) {
            ClickControl(dialog.control(CPackagingDlg::IDC_OK));
            return;
        }
        auto* update = dialog.control<QPushButton>(1);
        giveAgain = [update] { ClickControl(update); };
        buttonHook = std::make_unique<OnEnabled>(update, giveAgainOnce);
        ClickControl(update);
        QVERIFY(ProcessEventsUntil([&] { return given > 0 && update->isEnabled() && !running(); }));
        auto* log = dialog.control<QListWidget>(CFirmwareDlg::kLogId);
        for (int i = 0; i < log->count(); ++i)
            firmwareLog << log->item(i)->text();
        dialog.reject();
    });

    if (transfer == Transfer::FirmwareUpdate) {
        QFile::copy(QStringLiteral(FIXTURES_DIR "/firmware/e_firmware.hex"),
                    QDir(fixture.directory()).filePath(QStringLiteral("MorvikGang-4.hex")));
        QCOMPARE(ReadLocalFirmwareVersion(), int(FirmwareFound));
        // Neither handshake gets the bootloader's answer: each update fails at once.
        for (int update = 0; update < 2; ++update)
            programmer->injectFault({FaultKind::WrongCode, request, 0});
        g_FirmwareDlg.DoModal(window);
        QCOMPARE(firmwareLog, QStringList({"烧录器未进入Bootloader模式！", "固件更新失败！",
                                           "烧录器未进入Bootloader模式！", "固件更新失败！"}));
    } else {
        // The first transfer waits for its reply until the watch on its end is set.
        programmer->injectFault({FaultKind::HeldReply, request, 0});
        QTest::keyClick(&window, key);
        QTRY_VERIFY_WITH_TIMEOUT(SentCount(*programmer, request) == 1 && Busy(window), kEventWaitMs);
        fixture.showActive();  // the accelerators work again after the package dialog
        giveAgain = [&window, key] { QTest::keyClick(&window, key); };
        if (shown == EndShown::ToolbarBack) {
            connect(window.toolbarAction(readBack ? ID_READ_CHIP : ID_DOWNLOAD), &QAction::enabledChanged, &hooks,
                    [&](bool enabled) {
                        if (enabled)
                            giveAgainOnce();
                    });
        } else {
            auto* list = window.control<QListWidget>(IDC_STATUS_LIST);
            connect(list->model(), &QAbstractItemModel::rowsInserted, &hooks, [&, list] {
                if (list->item(list->count() - 1)->text() == closingLine)
                    giveAgainOnce();
            });
        }
        programmer->releaseHeldReplies();
        QVERIFY(ProcessEventsUntil([&] {
            return given > 0 && !running() && window.control(IDC_MCU_LIST)->isEnabled();
        }));
    }

    QCOMPARE(messagesAtOnce, messages);
    if (transfer != Transfer::FirmwareUpdate)
        QCOMPARE(StatusLines(window).count(closingLine), 2);
    QCOMPARE(fixture.desktop.messageTexts(), messages);
    QCOMPARE(SentCount(*programmer, request), 2);
}

QTEST_MAIN(TestTransferCommands)
#include "tst_transfer_commands.moc"
