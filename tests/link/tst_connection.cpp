/*
 * Drives a ProgrammerLink over a simulated bus and programmer, and checks what it writes to the
 * status lines, the device-state text, the attached and open flags, the toolbar buttons, the MCU
 * list and the scripted message boxes. Each test gets a fresh LinkFixture from init, which resets
 * the settings and program globals. cleanup drops that fixture, which resets the link and closes
 * the shared HID device. A test first shapes the simulator's state or injects a fault, then calls
 * start, or createLink followed by StartupSearch. Plugging a device in or pulling it out only
 * takes effect once deliverNotifications has processed the queued events. greyEverything sets a
 * known all-off baseline, so later checks show whether the link reapplied its enable table.
 */
#include "LinkFixture.h"

#include "link/TransferLock.h"
#include "tests/support/LockHoldingThread.h"

#include <QElapsedTimer>

using sim::SimIdentity;
using sim::SimState;

// Registers the two simulator types with Qt's meta-type system so they can be columns of
// data-driven rows and be read back with QFETCH.
Q_DECLARE_METATYPE(sim::FaultKind)
Q_DECLARE_METATYPE(sim::SimIdentity)

namespace {

// Control ids read back through MemoryControls: kProgrammerInfo is checked with lineCount,
// kDeviceState with text, and kMcuList with its enabled state and selected line.
constexpr int kProgrammerInfo = 1026;
constexpr int kDeviceState = 1014;
constexpr int kMcuList = 1010;

// Exact texts the link produces, compared character for character; the two firmware-too-old texts
// differ only by the CRLF break that the message-box version carries.
const QString kConnected = QStringLiteral("设备已连接！");
const QString kRemoved = QStringLiteral("设备已拔出！");
const QString kHardwareTooOld = QStringLiteral("烧录器硬件版本过低！");
const QString kFirmwareTooOldLine = QStringLiteral("烧录器固件版本低，无法更新后续固件，请及时联系供应商更换！");
const QString kFirmwareTooOldBox = QStringLiteral("烧录器固件版本低，无法更新后续固件，\r\n请及时联系供应商更换！");
const QString kBootloader = QStringLiteral("烧录器处于Bootloader模式！");
const QString kFirmwareOffer = QStringLiteral("检测到新版本固件，是否更新？");

// The toolbar commands tied to an attached programmer, in the order deviceButtons reports them;
// after a removal these four must be off while every other command in the range is on.
constexpr int kDeviceCommands[] = {ID_DOWNLOAD, ID_UPLOAD, ID_READ_CHIP, ID_DELETE_PROGRAM};

SimState withIdentity(SimIdentity identity, const QByteArray& versionText = " V3.0")
{
    SimState state;
    state.identity = identity;
    state.versionText = versionText;
    return state;
}

}  // namespace

// Qt Test case; each private slot, and each data row of a data-driven slot, runs between init and
// cleanup.
class TestConnection : public QObject {
    Q_OBJECT

private:
    // Rebuilt for every test function and data row, so globals, settings and the simulator start
    // over each time.
    std::unique_ptr<LinkFixture> m_fixture;

    LinkFixture& fixture() { return *m_fixture; }
    const QStringList& statusLines() { return m_fixture->controls.statusLines(); }
    QString deviceState() { return m_fixture->controls.text(kDeviceState); }

    // Toolbar buttons as last applied, for the four device commands.
    QList<bool> deviceButtons()
    {
        QList<bool> states;
        for (const int command : kDeviceCommands)
            states.append(m_fixture->controls.toolbarEnabled(command));
        return states;
    }

    // Marks the window's buttons and the MCU list, so a test sees whether the
    // enable table was applied.
    void greyEverything()
    {
        // Turns off every command id from ID_OPEN_FILE through ID_DELETE_PROGRAM, together with
        // the MCU list.
        for (int command = ID_OPEN_FILE; command <= ID_DELETE_PROGRAM; ++command)
            m_fixture->controls.enableToolbarCommand(command, false);
        m_fixture->controls.setEnabled(kMcuList, false);
    }

    // ID_OPEN_FILE is not one of the device commands, so after greyEverything only a reapplied
    // enable table turns it back on; its state is the sign that the table was applied.
    bool tableApplied() { return m_fixture->controls.toolbarEnabled(ID_OPEN_FILE); }

private slots:
    void init() { m_fixture = std::make_unique<LinkFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void startUpWithoutProgrammer()
    {
        fixture().start(false);
        QCOMPARE(statusLines(), QStringList{"设备未找到！"});
        QCOMPARE(deviceState(), QStringLiteral("设备未找到"));
        QCOMPARE(g_bDeviceAttached.load(), 0);
        QCOMPARE(g_bDeviceOpen.load(), 0);
        QVERIFY(fixture().desktop.messages().isEmpty());
    }

    void startUpWithProgrammer_data()
    {
        QTest::addColumn<SimState>("state");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("attached");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<QList<bool>>("buttons");
        QTest::addColumn<QStringList>("boxes");

        // The buttons exactly as greyEverything leaves them: rows whose checks refuse or distrust
        // the programmer never reapply the table.
        const QList<bool> unchanged{false, false, false, false};
        SimState current = withIdentity(SimIdentity::Current);
        current.imageFlags = 0x0500;
        // Columns per row: simulator state, expected status lines, attached flag, whether the
        // table is applied, the four device buttons and the box texts. The device stays open in
        // every row, but the V1.2 row ends unattached.
        QTest::newRow("current firmware")
            << current << QStringList{kConnected} << 1 << true << QList<bool>{true, true, true, true}
            << QStringList{};
        SimState locked = current;
        locked.imageFlags = 0x0800;
        // With these flags download and delete stay on while upload and read-chip are off,
        // following the kDeviceCommands order.
        QTest::newRow("read-out and upload banned")
            << locked << QStringList{kConnected} << 1 << true << QList<bool>{true, false, false, true}
            << QStringList{};
        // The bootloader identity applies the table but leaves all four device commands off.
        QTest::newRow("bootloader")
            << withIdentity(SimIdentity::Bootloader) << QStringList{kConnected, kBootloader} << 1 << true
            << QList<bool>{false, false, false, false} << QStringList{};
        QTest::newRow("older, version 0")
            << withIdentity(SimIdentity::Older, " V1.2") << QStringList{kConnected, kHardwareTooOld} << 0 << false
            << unchanged << QStringList{kHardwareTooOld};
        QTest::newRow("older, version 1")
            << withIdentity(SimIdentity::Older, " V2.2") << QStringList{kConnected, kFirmwareTooOldLine} << 1
            << false << unchanged << QStringList{kFirmwareTooOldBox};
        QTest::newRow("no identity")
            << withIdentity(SimIdentity::None) << QStringList{kConnected, kFirmwareTooOldLine} << 1 << false
            << unchanged << QStringList{kFirmwareTooOldBox};
    }

    void startUpWithProgrammer()
    {
        QFETCH(SimState, state);
        QFETCH(QStringList, lines);
        QFETCH(int, attached);
        QFETCH(bool, applied);
        QFETCH(QList<bool>, buttons);
        QFETCH(QStringList, boxes);
        fixture().setState(state);
        // Greying before start lets tableApplied and the MCU-list check show whether start applied
        // the table.
        greyEverything();

        fixture().start();
        QCOMPARE(statusLines(), lines);
        QCOMPARE(deviceState(), QStringLiteral("设备已连接"));
        QCOMPARE(g_bDeviceAttached.load(), attached);
        QCOMPARE(g_bDeviceOpen.load(), 1);
        QCOMPARE(tableApplied(), applied);
        QCOMPARE(fixture().controls.state(kMcuList).enabled, applied);
        QCOMPARE(deviceButtons(), buttons);
        QCOMPARE(fixture().desktop.messageTexts(), boxes);
        // The first box's caption follows the attached flag: one caption for a programmer kept
        // attached, another for the refused V1.2 one.
        if (!boxes.isEmpty())
            QCOMPARE(fixture().desktop.messages().first().caption,
                     attached ? QStringLiteral("提示！") : QStringLiteral("错误！"));
        // A status record that was read fills at least two programmer-info lines; the faulty cases
        // below expect none.
        QVERIFY(fixture().controls.lineCount(kProgrammerInfo) >= 2);
    }

    // A programmer whose status cannot be read is not judged on an empty record.
    void startUpWithFaultyProgrammer_data()
    {
        // Each fault hits command 0xF5 0x42, the exchange whose failure the status-read line
        // reports; length is nonzero only in the short-report and missing-reports rows.
        QTest::addColumn<sim::FaultKind>("kind");
        QTest::addColumn<int>("length");
        QTest::addColumn<QStringList>("lines");
        const QString failed = QStringLiteral("读取烧录器状态失败！");
        QTest::newRow("no reply") << sim::FaultKind::NoReply << 0 << QStringList{kConnected, failed};
        QTest::newRow("wrong class") << sim::FaultKind::WrongClass << 0 << QStringList{kConnected, failed};
        QTest::newRow("wrong code") << sim::FaultKind::WrongCode << 0 << QStringList{kConnected, failed};
        QTest::newRow("short report") << sim::FaultKind::ShortReport << 20 << QStringList{kConnected, failed};
        QTest::newRow("reports missing") << sim::FaultKind::MissingReports << 1 << QStringList{kConnected, failed};
        // Only the removal row adds the removal line, and it arrives later from the simulator's
        // thread.
        QTest::newRow("removed") << sim::FaultKind::RemovalInExchange << 0
                                 << QStringList{kConnected, failed, kRemoved};
    }

    void startUpWithFaultyProgrammer()
    {
        QFETCH(sim::FaultKind, kind);
        QFETCH(int, length);
        QFETCH(QStringList, lines);
        InjectFault(*fixture().programmer, {kind, sim::CommandId{0xF5, 0x42}, length});
        greyEverything();
        // Timed so that a fault making the link sit through a full read time-out fails the test.
        QElapsedTimer clock;
        clock.start();
        fixture().start();
        // Only a withheld reply is waited for, and for its short time-out.
        QVERIFY(clock.elapsed() < kTestReadTimeoutMs);
        // The removal comes from the simulator's own thread: wait for its notice.
        QTRY_COMPARE_WITH_TIMEOUT(statusLines(), lines, kEventWaitMs);
        QVERIFY(fixture().desktop.messages().isEmpty());
        // A failed read leaves the table unapplied, except after a removal, which reapplies it
        // with the device commands off.
        QVERIFY(!tableApplied() || kind == sim::FaultKind::RemovalInExchange);
        // No programmer-info lines are shown from a record that was never read.
        QCOMPARE(fixture().controls.lineCount(kProgrammerInfo), 0);
    }

    void startUpWithoutNotifications()
    {
        // The link is built first so notifications can be switched off on the bus before the
        // search; the failed registration is reported, yet the search still finds the attached
        // programmer.
        fixture().createLink();
        fixture().bus->setNotificationsAvailable(false);
        fixture().link->StartupSearch();
        QCOMPARE(statusLines(), (QStringList{"注册设备未成功！", kConnected}));
        QCOMPARE(deviceState(), QStringLiteral("设备已连接"));
        QCOMPARE(g_bDeviceAttached.load(), 1);
    }

    void startUpWithProgrammerThatCannotOpen()
    {
        // At start-up a device that fails to open reads as not found, whereas a later arrival
        // reports that it could not be opened.
        fixture().programmer->setOpenFails(true);
        fixture().start();
        QCOMPARE(statusLines(), QStringList{"设备未找到！"});
        QCOMPARE(g_bDeviceAttached.load(), 0);
    }

    void arrivalAndRemoval()
    {
        fixture().start(false);
        // Clears the rolling-code enable entry before the arrival; the arrival must still end with
        // all four device buttons on.
        ToolbarEnableEntry(ID_ROLLING_CODE) = 0;
        greyEverything();

        // plugIn returns the bus path, which the link must then open as the shared HID device.
        const QString path = fixture().plugIn(fixture().programmer);
        QCOMPARE(statusLines(), (QStringList{"设备未找到！", kConnected}));
        QCOMPARE(deviceState(), QStringLiteral("设备已连接"));
        QCOMPARE(g_bDeviceAttached.load(), 1);
        QCOMPARE(g_bDeviceOpen.load(), 1);
        QCOMPARE(g_HidDevice.path(), path);
        QCOMPARE(deviceButtons(), (QList<bool>{true, true, true, true}));
        QVERIFY(fixture().controls.state(kMcuList).enabled);
        QVERIFY(fixture().controls.lineCount(kProgrammerInfo) > 2);

        // Greying again separates the removal's effect on the table from the arrival's.
        greyEverything();
        fixture().pullOut(fixture().programmer);
        QCOMPARE(statusLines().last(), kRemoved);
        QCOMPARE(deviceState(), QStringLiteral("设备已拔出"));
        QCOMPARE(g_bDeviceAttached.load(), 0);
        QCOMPARE(g_bDeviceOpen.load(), 0);
        QVERIFY(!g_HidDevice.isOpen());
        QCOMPARE(fixture().controls.lineCount(kProgrammerInfo), 0);
        // After the removal each enable entry in the range is 0 for the four device commands and 1
        // for the rest, and the toolbar matches the entries.
        for (int command = ID_OPEN_FILE; command <= ID_DELETE_PROGRAM; ++command) {
            const bool deviceCommand = std::find(std::begin(kDeviceCommands), std::end(kDeviceCommands), command)
                                       != std::end(kDeviceCommands);
            QCOMPARE(ToolbarEnableEntry(command).load(), deviceCommand ? 0 : 1);
            QCOMPARE(fixture().controls.toolbarEnabled(command), !deviceCommand);
        }
        QVERIFY(fixture().controls.state(kMcuList).enabled);

        // Each attachment is a new device path.
        const QString again = fixture().plugIn(fixture().programmer);
        // The link must open the new path rather than keep the old one.
        QVERIFY(again != path);
        QCOMPARE(statusLines().last(), kConnected);
        QCOMPARE(g_HidDevice.path(), again);
    }

    // The UI thread does not wait for a transfer that holds the lock: the
    // arrival's status query and checks run once the lock is released.
    void anArrivalDuringATransferIsCheckedWhenItEnds_data()
    {
        QTest::addColumn<bool>("removedMeanwhile");
        QTest::newRow("still attached") << false;
        QTest::newRow("removed before the transfer ended") << true;
    }

    void anArrivalDuringATransferIsCheckedWhenItEnds()
    {
        QFETCH(bool, removedMeanwhile);
        fixture().start(false);
        greyEverything();
        // Holds the transfer lock from another thread, as a running transfer would.
        LockHoldingThread transfer;
        QVERIFY(transfer.holdsTheLock());

        fixture().plugIn(fixture().programmer);
        QCOMPARE(statusLines(), (QStringList{"设备未找到！", kConnected}));
        // While the lock is held the arrival is only logged: no request reaches the programmer and
        // the table stays grey.
        QVERIFY(fixture().programmer->requests().isEmpty());
        QVERIFY(!tableApplied());
        if (removedMeanwhile)
            fixture().pullOut(fixture().programmer);

        // Releasing the lock and processing events lets the deferred arrival run; it sends exactly
        // one status request if the programmer is still there, and nothing if it was pulled out
        // meanwhile.
        transfer.release();
        QCoreApplication::processEvents();
        if (removedMeanwhile) {
            QCOMPARE(statusLines().last(), kRemoved);
            QVERIFY(fixture().programmer->requests().isEmpty());
            return;
        }
        QCOMPARE(fixture().programmer->requests().size(), 1);
        QCOMPARE(g_bStatusRefreshed.load(), 1);
        QVERIFY(fixture().controls.lineCount(kProgrammerInfo) > 2);
        QCOMPARE(deviceButtons(), (QList<bool>{true, true, true, true}));
        QVERIFY(tableApplied());
    }

    // A status query that fails after a connection skips the version checks;
    // the next successful query, by the status command, runs them.
    void aLaterStatusQueryRunsTheSkippedChecks_data()
    {
        QTest::addColumn<bool>("onArrival");
        QTest::addColumn<SimIdentity>("identity");
        QTest::addColumn<QStringList>("checkLines");
        QTest::addColumn<QList<bool>>("buttons");
        QTest::newRow("start-up, current firmware")
            << false << SimIdentity::Current << QStringList{} << QList<bool>{true, true, true, true};
        QTest::newRow("start-up, bootloader")
            << false << SimIdentity::Bootloader << QStringList{kBootloader} << QList<bool>{false, false, false, false};
        QTest::newRow("arrival, current firmware")
            << true << SimIdentity::Current << QStringList{} << QList<bool>{true, true, true, true};
    }

    void aLaterStatusQueryRunsTheSkippedChecks()
    {
        QFETCH(bool, onArrival);
        QFETCH(SimIdentity, identity);
        QFETCH(QStringList, checkLines);
        QFETCH(QList<bool>, buttons);
        fixture().setState(withIdentity(identity));
        // The first status query gets no reply, so the connection is made without the version
        // checks; the successful query below shows the fault affects only that one.
        InjectFault(*fixture().programmer, {sim::FaultKind::NoReply, sim::CommandId{0xF5, 0x42}, 0});
        // With onArrival the bus starts empty, so the programmer comes in through plugIn instead
        // of the start-up search.
        fixture().start(!onArrival);
        if (onArrival)
            fixture().plugIn(fixture().programmer);
        greyEverything();
        // The read-failure line being last shows the checks had not run yet.
        const QStringList before = statusLines();
        QCOMPARE(before.last(), QStringLiteral("读取烧录器状态失败！"));

        // This explicit query succeeds and runs the skipped checks: for the bootloader it adds its
        // line and keeps the device buttons off.
        QVERIFY(fixture().link->OnQueryProgrammerStatus());
        QCOMPARE(statusLines(), before + checkLines);
        QCOMPARE(deviceButtons(), buttons);
        QVERIFY(tableApplied());
        QVERIFY(fixture().controls.state(kMcuList).enabled);

        // Only once: a further query leaves the window as it is.
        greyEverything();
        QVERIFY(fixture().link->OnQueryProgrammerStatus());
        QVERIFY(!tableApplied());
        QCOMPARE(statusLines(), before + checkLines);
    }

    // Vendor id 0 would match any vendor's device; the default is used instead.
    void aVendorIdOfZeroIsRefusedAtStartUp()
    {
        // usbVendorIdRefused is the flag the settings reader sets for a vendor id of 0; start-up
        // turns it into a status line ahead of the connection.
        platform::Settings settings = platform::settings();
        settings.usbVendorIdRefused = true;
        platform::setSettings(settings);
        fixture().start();
        QCOMPARE(statusLines(), (QStringList{"设置项 Programmer/UsbVendorId 不能为 0，已使用默认值 0x1209！", kConnected}));
        QCOMPARE(g_bDeviceAttached.load(), 1);
    }

    // A device whose vendor and product ids differ from the test ids is never opened or queried
    // and adds no status line.
    void otherDevicesAreIgnored()
    {
        fixture().start(false);
        auto other = std::make_shared<sim::SimProgrammer>();
        other->setIds(0x1234, 0x0001);
        const QString otherPath = fixture().plugIn(other);
        // Even when told of it directly.
        fixture().link->OnDeviceArrival(otherPath);
        fixture().pullOut(other);
        fixture().link->OnDeviceRemoval(otherPath);
        QCOMPARE(statusLines(), QStringList{"设备未找到！"});
        QCOMPARE(g_bDeviceAttached.load(), 0);
        QVERIFY(other->trace().isEmpty());
    }

    // While one programmer is connected, a second with the same ids is neither opened nor
    // reported, and its removal leaves the status untouched.
    void aSecondProgrammerIsIgnored()
    {
        fixture().start();
        const QString first = g_HidDevice.path();
        auto second = std::make_shared<sim::SimProgrammer>();
        fixture().plugIn(second);
        fixture().pullOut(second);
        QCOMPARE(statusLines(), QStringList{kConnected});
        QCOMPARE(g_HidDevice.path(), first);
        QVERIFY(second->trace().isEmpty());
    }

    // Two matching devices are on the bus before the search; the one attached first is opened, and
    // the other never sees a request.
    void theFirstProgrammerFoundIsUsed()
    {
        fixture().createLink(false);
        auto first = std::make_shared<sim::SimProgrammer>();
        const QString firstPath = fixture().bus->attach(first);
        fixture().bus->attach(fixture().programmer);
        fixture().link->StartupSearch();
        QCOMPARE(g_HidDevice.path(), firstPath);
        QVERIFY(fixture().programmer->trace().isEmpty());
    }

    // A V1.0 programmer is opened but left unattached and gets the hardware-too-old box.
    void aRefusedProgrammerIsRefusedAgainWhenReplugged()
    {
        fixture().setState(withIdentity(SimIdentity::Older, " V1.0"));
        fixture().start(false);
        fixture().plugIn(fixture().programmer);
        QCOMPARE(g_bDeviceAttached.load(), 0);
        QCOMPARE(g_bDeviceOpen.load(), 1);
        QCOMPARE(fixture().desktop.messageTexts(), QStringList{kHardwareTooOld});

        // Its removal goes unnoticed; its return opens it again.
        fixture().pullOut(fixture().programmer);
        QVERIFY(!statusLines().contains(kRemoved));
        fixture().plugIn(fixture().programmer);
        QCOMPARE(fixture().desktop.messageTexts(), (QStringList{kHardwareTooOld, kHardwareTooOld}));
        QCOMPARE(statusLines().count(kConnected), 2);
        QCOMPARE(g_bDeviceOpen.load(), 1);
        QCOMPARE(fixture().programmer->closesDuringRead(), 0);
    }

    // An arrival that cannot be opened still sets the attached flag with the open flag clear; its
    // removal adds no line, and a later arrival that opens connects normally.
    void aProgrammerThatCannotOpenIsTriedAgain()
    {
        fixture().start(false);
        fixture().programmer->setOpenFails(true);
        fixture().plugIn(fixture().programmer);
        QCOMPARE(statusLines().last(), QStringLiteral("无法打开设备！"));
        QCOMPARE(deviceState(), QStringLiteral("无法打开设备"));
        QCOMPARE(g_bDeviceAttached.load(), 1);
        QCOMPARE(g_bDeviceOpen.load(), 0);

        fixture().pullOut(fixture().programmer);
        QCOMPARE(statusLines().last(), QStringLiteral("无法打开设备！"));
        fixture().programmer->setOpenFails(false);
        fixture().plugIn(fixture().programmer);
        QCOMPARE(statusLines().last(), kConnected);
        QCOMPARE(g_bDeviceOpen.load(), 1);
    }

    // The offer appears only on an arrival whose local firmware number is higher: not at start-up,
    // not for equal numbers, and not in the row with the programmer at 2100000.
    void firmwareOffer_data()
    {
        QTest::addColumn<bool>("onArrival");
        QTest::addColumn<int>("firmware");
        QTest::addColumn<int>("local");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<bool>("dialogShown");
        QTest::newRow("newer file, accepted") << true << 2100001 << 2100002 << true << true << true;
        QTest::newRow("newer file, declined") << true << 2100001 << 2100002 << false << true << false;
        QTest::newRow("same version") << true << 2100001 << 2100001 << true << false << false;
        QTest::newRow("programmer at 2100000") << true << 2100000 << 2200000 << true << false << false;
        QTest::newRow("at start-up") << false << 2100001 << 2100002 << true << false << false;
    }

    void firmwareOffer()
    {
        QFETCH(bool, onArrival);
        QFETCH(int, firmware);
        QFETCH(int, local);
        QFETCH(bool, accept);
        QFETCH(bool, offered);
        QFETCH(bool, dialogShown);
        SimState state = withIdentity(SimIdentity::Current);
        state.firmwareVersion = std::uint32_t(firmware);
        fixture().setState(state);
        bool shown = false;
        ProgrammerLink::Hooks hooks;
        hooks.localFirmwareVersion = [local] { return std::uint32_t(local); };
        hooks.showFirmwareDialog = [&shown] { shown = true; };
        // The answer queued for the offer box decides whether showFirmwareDialog runs.
        fixture().desktop.queueAnswer(accept ? platform::MessageAnswer::Ok : platform::MessageAnswer::Cancel);

        fixture().start(!onArrival, hooks);
        if (onArrival)
            fixture().plugIn(fixture().programmer);
        QCOMPARE(statusLines().last(), kConnected);
        QCOMPARE(fixture().desktop.messageTexts(), offered ? QStringList{kFirmwareOffer} : QStringList{});
        if (offered) {
            QCOMPARE(fixture().desktop.messages().first().caption, QStringLiteral("提示"));
            QCOMPARE(fixture().desktop.messages().first().buttons, platform::MessageButtons::OkCancel);
        }
        QCOMPARE(shown, dialogShown);
    }

    // The fault removes the programmer during the status exchange: the query returns false, and
    // the removal line arrives from the simulator's thread.
    void removalInTheMiddleOfAnExchange()
    {
        fixture().start();
        fixture().programmer->injectFault({sim::FaultKind::RemovalInExchange, sim::CommandId{0xF5, 0x42}, 0});
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!fixture().link->OnQueryProgrammerStatus());
        // The removal ended the read, not its time-out.
        QVERIFY2(clock.elapsed() < kTestReadTimeoutMs, qPrintable(QString::number(clock.elapsed())));
        QTRY_COMPARE_WITH_TIMEOUT(statusLines().last(), kRemoved, kEventWaitMs);
        QCOMPARE(g_bDeviceAttached.load(), 0);
        QCOMPARE(g_bDeviceOpen.load(), 0);
    }

    // The model name stored in the simulator state picks catalogue row 1; it must be selected in
    // the MCU list exactly once and mark an MCU as selected.
    void arrivalSelectsTheStoredModel()
    {
        // Row 0 holds a different model, so the match has to come from the name and not from the
        // first row.
        FillCatalogue({"OTHER", "SN8P2711"});
        SimState state = withIdentity(SimIdentity::Current);
        state.imageModel = "SN8P2711";
        fixture().setState(state);
        int selections = 0;
        ProgrammerLink::Hooks hooks;
        hooks.modelSelected = [&selections] { ++selections; };
        fixture().start(false, hooks);
        fixture().plugIn(fixture().programmer);
        QCOMPARE(selections, 1);
        QCOMPARE(fixture().controls.selectedLine(kMcuList), 1);
        QVERIFY(g_bMcuSelected);
    }

    // With no programmer, blank check sends nothing and shows no box; with one, it writes a single
    // 65-byte report whose bytes 1 and 2 are F3 8F and whose other bytes are zero.
    void blankCheck()
    {
        fixture().start(false);
        fixture().link->OnBlankCheck();
        QVERIFY(fixture().programmer->trace().isEmpty());
        QVERIFY(fixture().desktop.messages().isEmpty());

        fixture().plugIn(fixture().programmer);
        // Clearing the trace drops the arrival's status query, so only the blank-check write is
        // counted.
        fixture().programmer->clearTrace();
        fixture().link->OnBlankCheck();
        QByteArray expected(65, '\0');
        expected[1] = char(0xF3);
        expected[2] = char(0x8F);
        QCOMPARE(fixture().programmer->trace().size(), 1);
        QCOMPARE(fixture().programmer->trace().first().bytes, expected);
    }
};

// QTEST_MAIN supplies main with an application object, whose event processing deliverNotifications
// relies on.
QTEST_MAIN(TestConnection)
#include "tst_connection.moc"
