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

using sim::CommandId;
using sim::FaultKind;

namespace {

const QString kCatalogue = QStringLiteral(FIXTURES_DIR "/download/MCU_TYPEDATA.xml");
const QString kPackageTitle = QStringLiteral("芯片封装选择");
const QString kFirmwareTitle = QStringLiteral("固件更新");

enum class Transfer { ReadBack, Download, FirmwareUpdate };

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

bool Sent(const sim::SimProgrammer& programmer, std::uint8_t commandClass, std::uint8_t code)
{
    const QList<QByteArray> requests = programmer.requests();
    return std::any_of(requests.begin(), requests.end(), [&](const QByteArray& request) {
        return std::uint8_t(request[1]) == commandClass && std::uint8_t(request[2]) == code;
    });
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

}  // namespace

Q_DECLARE_METATYPE(Transfer)

class TestTransferCommands : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetWindowGlobals(); }

    void commandsDuringATransferGetTheBusyBox_data();
    void commandsDuringATransferGetTheBusyBox();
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

QTEST_MAIN(TestTransferCommands)
#include "tst_transfer_commands.moc"
