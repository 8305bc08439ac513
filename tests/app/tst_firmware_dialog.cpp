/*
 * Qt Test cases for the firmware dialog and the firmware update flow of the main window. Each test
 * builds a MainWindowFixture on a simulated bus and answers modal dialogs through WhenModal or
 * ModalWatch. Some attach a SimProgrammer whose bootloader timings and faults are set first. The
 * tests then check the dialog's log, labels and progress, the desktop's message boxes and the
 * programmer's state afterwards. init() resets every global before each test function.
 */
#include "MainWindowFixture.h"
#include "ModalWatch.h"

#include "app/dialogs/CFirmwareDlg.h"
#include "app/dialogs/CPackagingDlg.h"
#include "link/FirmwareImage.h"
#include "tests/support/DialogDriving.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

namespace {

// The external updater's file name; theExternalUpdater expects it joined to the fixture's working
// directory.
const QString kUpdaterPath = QStringLiteral("MorvikGang-4固件升级.exe");
// The message text that offers a newer firmware; each test that finds a newer image expects it
// exactly once.
const QString kOffer = QStringLiteral("检测到新版本固件，是否更新？");
// The status list line that the configure-only download leaves; its presence shows the download
// has ended.
const QString kConfigureDone = QStringLiteral("配置烧录器成功！请打开烧录文件并下载至烧录器！");

// With this image in the working directory the window finds firmware version 2100302, shown as
// "2.1.00 302".
void CopyFirmwareFile(const MainWindowFixture& fixture)
{
    QFile::copy(QStringLiteral(FIXTURES_DIR "/firmware/e_firmware.hex"),
                QDir(fixture.directory()).filePath(QStringLiteral("MorvikGang-4.hex")));
}

// The dialog's log lines, top to bottom.
QStringList LogLines(platform::TemplateDialog& dialog)
{
    auto* list = dialog.control<QListWidget>(CFirmwareDlg::kLogId);
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

QString Label(platform::TemplateDialog& dialog, int id)
{
    return dialog.control<QLabel>(id)->text();
}

// Copies at most 16 bytes and zeroes the rest. "2.1.00 301" is 10 bytes followed by 6 zeros;
// "Bootloader 2.1.0" is exactly 16 and so has no zero within the field.
void SetVersionText(const char* text)
{
    ProgrammerStatus status = CurrentProgrammerStatus();
    status.m_szVersionText.fill(0);
    std::copy_n(text, std::min<std::size_t>(std::strlen(text), 16), status.m_szVersionText.begin());
    SetProgrammerStatus(status);
}

}  // namespace

class TestFirmwareDialog : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetWindowGlobals(); }

    // 201 lines are all kept, from "1" to "201"; the 202nd line empties the log and is left alone
    // in it, rather than pushing out the oldest line.
    void theLogKeepsAtMost201Lines()
    {
        MainWindowFixture fixture;
        QStringList after201;
        QStringList after202;
        // The answer runs while DoModal below is in its modal loop; reject() ends that loop.
        WhenModal([&](platform::TemplateDialog& dialog) {
            for (int line = 1; line <= 201; ++line)
                g_FirmwareDlg.AppendLogLine(QString::number(line));
            after201 = LogLines(dialog);
            g_FirmwareDlg.AppendLogLine(QStringLiteral("202"));
            after202 = LogLines(dialog);
            dialog.reject();
        });
        g_FirmwareDlg.DoModal(*fixture.window);

        QCOMPARE(after201.size(), 201);
        QCOMPARE(after201.first(), QStringLiteral("1"));
        QCOMPARE(after201.last(), QStringLiteral("201"));
        QCOMPARE(after202, QStringList{"202"});
    }

    // Each opening shows the values of its moment; a zero byte ends the text.
    void versionsOfTheMomentOfOpening()
    {
        MainWindowFixture fixture;
        QStringList shown;
        const auto readLabels = [&](platform::TemplateDialog& dialog) {
            shown << Label(dialog, CFirmwareDlg::kCurrentVersionId) << Label(dialog, CFirmwareDlg::kNewVersionId);
            dialog.reject();
        };
        // The 10-byte text stops at its zero, and the new version is read when the dialog opens,
        // not afterwards.
        SetVersionText("2.1.00 301");
        g_strNewFirmwareVersion = QStringLiteral("2.1.00 302");
        WhenModal(readLabels);
        g_FirmwareDlg.DoModal(*fixture.window);

        SetVersionText("Bootloader 2.1.0");
        g_strNewFirmwareVersion = QStringLiteral("2.1.00 400");
        WhenModal(readLabels);
        g_FirmwareDlg.DoModal(*fixture.window);

        QCOMPARE(shown, QStringList({"2.1.00 301", "2.1.00 302", "Bootloader 2.1.0", "2.1.00 400"}));
    }

    // A newer image beside the program is offered when the programmer
    // arrives and installed through the bootloader.
    void anArrivingProgrammerIsUpdated()
    {
        // 2100301 is older than the image's 2100302. The bootloader leaves after 10 ms and comes
        // back 30 ms later. The programmer is attached only at the end, so the offer comes on its
        // arrival.
        auto programmer = std::make_shared<sim::SimProgrammer>();
        sim::SimState state = programmer->state();
        state.firmwareVersion = 2100301;
        state.bootloader.leaveDelayMs = 10;
        state.bootloader.returnDelayMs = 30;
        programmer->setState(state);
        MainWindowFixture fixture;
        QFile::copy(QStringLiteral(FIXTURES_DIR "/firmware/e_firmware.hex"),
                    QDir(fixture.directory()).filePath(QStringLiteral("MorvikGang-4.hex")));
        fixture.window->setFirmwareUpdateTimeouts({kEventWaitMs, kEventWaitMs});

        bool disabledWhileRunning = false;
        bool finished = false;
        QStringList log;
        QString current;
        QString offered;
        int progress = 0;
        // A second click while the button is disabled must start nothing. The update counts as
        // finished once the button is enabled again.
        WhenModal([&](platform::TemplateDialog& dialog) {
            auto* update = dialog.control<QPushButton>(1);
            offered = Label(dialog, CFirmwareDlg::kNewVersionId);
            ClickControl(update);
            disabledWhileRunning = !update->isEnabled();
            ClickControl(update);  // refused while the update runs
            finished = ProcessEventsUntil([&] { return update->isEnabled(); });
            log = LogLines(dialog);
            current = Label(dialog, CFirmwareDlg::kCurrentVersionId);
            progress = dialog.control<QProgressBar>(CFirmwareDlg::kProgressId)->value();
            SaveScreenshot(dialog, QStringLiteral("firmware_dialog.png"));
            dialog.reject();
        });
        fixture.bus->attach(programmer);
        QVERIFY(ProcessEventsUntil([&] { return finished; }));

        QCOMPARE(fixture.desktop.messageTexts(), QStringList{"检测到新版本固件，是否更新？"});
        QCOMPARE(offered, QStringLiteral("2.1.00 302"));
        QVERIFY(disabledWhileRunning);
        QCOMPARE(log, QStringList({"正在准备数据，请耐心等待...", "正在更新固件，请勿断开电源！", "固件更新成功！"}));
        QCOMPARE(current, QStringLiteral("2.1.00 302"));
        // 1520 reports of 64 bytes make up the 97280-byte image checked below, so the progress bar
        // counts image reports.
        QCOMPARE(progress, 1520);
        QCOMPARE(programmer->state().firmwareVersion, 2100302u);
        QCOMPARE(programmer->state().bootloader.installedImage.size(), 97280);
    }

    // Closing the window stops an update that waits for the programmer.
    void closingStopsAWaitingUpdate()
    {
        // The programmer never comes back after leaving for its bootloader, so the update stays
        // waiting for its return.
        auto programmer = std::make_shared<sim::SimProgrammer>();
        sim::SimState state = programmer->state();
        state.bootloader.leaveDelayMs = 10;
        state.bootloader.returnsAfterRestart = false;
        programmer->setState(state);
        MainWindowFixture fixture(QStringLiteral(RESOURCES_DIR "/MCU_TYPEDATA.xml"), programmer);
        // Its wait for the return outlasts the bound below.
        fixture.window->setFirmwareUpdateTimeouts({kEventWaitMs, 2 * kEventWaitMs});
        QVERIFY(fixture.window->StartFirmwareUpdate());
        // The programmer has left the bus, and the transfer is still waiting for it.
        QVERIFY(ProcessEventsUntil([] { return g_bDeviceAttached == 0; }));
        QVERIFY(fixture.window->transferRunning());

        QElapsedTimer clock;
        clock.start();
        fixture.window.reset();
        // Measured against kEventWaitMs, half the return wait, so only an early stop passes.
        QVERIFY(clock.elapsed() < kEventWaitMs);
    }

    // The status query on arrival is not answered, so the checks after the
    // connection wait for the next successful query: the one at the end of
    // the configure-only download. They run on the UI thread once the
    // download has ended, and the toolbar comes back.
    void anOfferSkippedAtArrivalFollowsTheDownload_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accepted") << true;
        QTest::newRow("declined") << false;
    }

    void anOfferSkippedAtArrivalFollowsTheDownload()
    {
        QFETCH(bool, accepted);
        auto programmer = std::make_shared<sim::SimProgrammer>();
        MainWindowFixture fixture(QStringLiteral(FIXTURES_DIR "/download/MCU_TYPEDATA.xml"));
        CbenchhostDlg& window = *fixture.window;
        CopyFirmwareFile(fixture);
        // A one-shot fault: the first request of this command is taken and left unanswered, and
        // later ones are answered.
        InjectFault(*programmer, {sim::FaultKind::NoReply, sim::CommandId{0xF5, 0x42}, 0});
        fixture.bus->attach(programmer);
        // The status list reports the failed read, and no message box has come up, so no offer was
        // made at arrival.
        QVERIFY(ProcessEventsUntil([&] { return StatusLines(window).contains(QStringLiteral("读取烧录器状态失败！")); }));
        QVERIFY(fixture.desktop.messages().isEmpty());
        SetReadTimeout(kTestReadTimeoutMs);  // the download below is answered

        QList<bool> downloadEndedAtQuestion;
        // At each message box, records whether the download's closing line is already in the
        // status list; the offer must come after the download.
        MessageHook hook(fixture.desktop,
                         [&] { downloadEndedAtQuestion << StatusLines(window).contains(kConfigureDone); });
        // The scripted answer to the offer: Ok opens the firmware dialog, Cancel declines it.
        fixture.desktop.queueAnswer(accepted ? platform::MessageAnswer::Ok : platform::MessageAnswer::Cancel);
        QList<bool> closingLineShownWithDialog;
        // The packaging dialog is confirmed. Any other dialog records whether the closing line was
        // already shown and is then rejected.
        ModalWatch watch([&](platform::TemplateDialog& dialog) {
            if (dialog.windowTitle() == QStringLiteral("芯片封装选择")) {
                ClickControl(dialog.control(CPackagingDlg::IDC_OK));
                return;
            }
            closingLineShownWithDialog << StatusLines(window).contains(kConfigureDone);
            dialog.reject();
        });
        auto* list = window.control<QComboBox>(IDC_MCU_LIST);
        list->setCurrentIndex(0);
        emit list->activated(0);  // a model change configures the programmer
        // Waits until the download has ended, the offer has been asked, the toolbar action and
        // model list are enabled again and no firmware dialog remains open.
        QVERIFY(ProcessEventsUntil([&] {
            return !window.downloadRunning() && !downloadEndedAtQuestion.isEmpty()
                   && window.toolbarAction(ID_DOWNLOAD)->isEnabled() && window.control(IDC_MCU_LIST)->isEnabled()
                   && g_FirmwareDlg.window() == nullptr;
        }));

        QCOMPARE(fixture.desktop.messageTexts(), QStringList{kOffer});
        QCOMPARE(downloadEndedAtQuestion, QList<bool>{true});
        // A count of exactly one shows the download ran only once.
        QCOMPARE(StatusLines(window).count(kConfigureDone), 1);
        if (accepted) {
            QCOMPARE(watch.titles, QStringList({"芯片封装选择", "固件更新"}));
            QCOMPARE(watch.onUiThread, QList<bool>({true, true}));
            QCOMPARE(closingLineShownWithDialog, QList<bool>{true});
        } else {
            QCOMPARE(watch.titles, QStringList{"芯片封装选择"});
        }
        // The image file's version was read even though the arrival status query failed.
        QCOMPARE(g_nFirmwareFileVersion.load(), 2100302u);
    }

    // An update fails halfway and the programmer comes back with its old
    // firmware while the dialog is still open: no second offer or dialog;
    // the open one takes the next update's log.
    void oneFirmwareDialogAtATime()
    {
        auto programmer = std::make_shared<sim::SimProgrammer>();
        sim::SimState state = programmer->state();
        state.bootloader.leaveDelayMs = 10;
        state.bootloader.returnDelayMs = 30;
        // The programmer leaves after 700 of the image's 1520 reports, so the first update fails
        // midway.
        state.bootloader.leaveAfterImageReports = 700;
        programmer->setState(state);
        MainWindowFixture fixture;
        CopyFirmwareFile(fixture);
        fixture.window->setFirmwareUpdateTimeouts({kEventWaitMs, kEventWaitMs});

        QStringList failedLog;
        QStringList secondLog;
        QStringList otherDialogs;
        WhenModal([&](platform::TemplateDialog& dialog) {
            auto* update = dialog.control<QPushButton>(1);
            ClickControl(update);
            QVERIFY(ProcessEventsUntil([&] { return update->isEnabled(); }));
            failedLog = LogLines(dialog);

            // With no answer given, any further modal dialog is rejected, and its title is
            // recorded in otherDialogs.
            ModalWatch watch;
            sim::SimState old = programmer->state();
            old.identity = sim::SimIdentity::Current;  // back with its old firmware
            // -1 turns off the midway leave, so the second update can complete.
            old.bootloader.leaveAfterImageReports = -1;
            programmer->setState(old);
            g_bStatusRefreshed = 0;
            fixture.bus->attach(programmer);
            QVERIFY(ProcessEventsUntil([] { return g_bStatusRefreshed == 1; }));
            // Lets any queued arrival notification run before the second click, so a second offer
            // would have had its chance to appear.
            MainWindowFixture::deliverNotifications();

            ClickControl(update);
            QVERIFY(ProcessEventsUntil([&] { return update->isEnabled(); }));
            secondLog = LogLines(dialog);
            otherDialogs = watch.titles;
            dialog.reject();
        });
        fixture.bus->attach(programmer);
        QVERIFY(ProcessEventsUntil([&] { return !secondLog.isEmpty(); }));

        QCOMPARE(failedLog, QStringList({"正在准备数据，请耐心等待...", "正在更新固件，请勿断开电源！",
                                         "与烧录器通信失败！", "固件更新失败！"}));
        QCOMPARE(fixture.desktop.messageTexts(), QStringList{kOffer});
        QVERIFY(otherDialogs.isEmpty());
        QCOMPARE(secondLog.last(), QStringLiteral("固件更新成功！"));
        QCOMPARE(programmer->state().firmwareVersion, 2100302u);
    }

    // An image of the same version as the programmer's brings no message box, and the device still
    // counts as attached.
    void noOfferForTheSameVersion()
    {
        auto programmer = std::make_shared<sim::SimProgrammer>();
        sim::SimState state = programmer->state();
        state.firmwareVersion = 2100302;
        programmer->setState(state);
        MainWindowFixture fixture;
        QFile::copy(QStringLiteral(FIXTURES_DIR "/firmware/e_firmware.hex"),
                    QDir(fixture.directory()).filePath(QStringLiteral("MorvikGang-4.hex")));
        fixture.bus->attach(programmer);
        MainWindowFixture::deliverNotifications();
        QCOMPARE(g_bDeviceAttached.load(), 1);
        QVERIFY(fixture.desktop.messages().isEmpty());
    }

    void theExternalUpdater_data()
    {
        QTest::addColumn<bool>("starts");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("windowOpen");

        // A started updater closes the window with no message; a failed start leaves it open and
        // shows one message.
        QTest::newRow("started") << true << QStringList() << false;
        QTest::newRow("missing")
            << false
            << QStringList{"无法打开<MorvikGang-4固件升级.exe>！\r\n请将<MorvikGang-4固件升级.exe>放在同一目录下！"}
            << true;
    }

    void theExternalUpdater()
    {
        QFETCH(bool, starts);
        QFETCH(QStringList, messages);
        QFETCH(bool, windowOpen);
        MainWindowFixture fixture;
        fixture.showActive();
        fixture.desktop.setShellSucceeds(starts);
        fixture.window->OnCommand(ID_FIRMWARE_UPDATE);

        // Both rows try to start the updater from the working directory, whether or not the start
        // succeeds.
        QCOMPARE(fixture.desktop.startedPrograms(), QStringList{QDir(fixture.directory()).filePath(kUpdaterPath)});
        QCOMPARE(fixture.desktop.messageTexts(), messages);
        QCOMPARE(fixture.window->isVisible(), windowOpen);
        // A window closed by a started updater ends as rejected.
        if (!windowOpen)
            QCOMPARE(fixture.window->result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(TestFirmwareDialog)
#include "tst_firmware_dialog.moc"
