/*
 * Runs FirmwareUpdater against a simulated programmer on a LinkFixture bus. It checks the dialog's
 * log, version and progress, the image the bootloader installed, and the requests it saw.
 * UpdateFirmware runs on a worker thread while the test thread pumps Qt events, so the bus
 * notifications for the restart into the bootloader and back are handled there. MemoryView stands
 * in for the dialog; its mutex is needed because the worker writes its fields while the test
 * thread reads them. Each test builds a fresh fixture, and cleanup drops it.
 */
#include "LinkFixture.h"

#include "link/FirmwareUpdate.h"
#include "protocol/ReadBackProtocol.h"

#include <QElapsedTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

using sim::CommandId;
using sim::Fault;
using sim::FaultKind;
using sim::SimIdentity;
using sim::SimState;

namespace {

const QString kPreparing = QStringLiteral("正在准备数据，请耐心等待...");
const QString kUpdating = QStringLiteral("正在更新固件，请勿断开电源！");
const QString kSucceeded = QStringLiteral("固件更新成功！");
const QString kFailed = QStringLiteral("固件更新失败！");

// The programmer starts at kOldVersion and the test image carries kNewVersion, so a finished
// update shows up as the new number.
constexpr std::uint32_t kOldVersion = 2100301;
constexpr std::uint32_t kNewVersion = 2100302;
// The bootloader handshake: class 0xF2, code 0x12.
constexpr CommandId kHandshake{0xF2, 0x12};

// The dialog in memory; written from the worker.
class MemoryView : public FirmwareUpdateView {
public:
    void clearLog() override
    {
        // Every writer and reader takes the same lock, so a reader never sees a position without
        // its matching maximum.
        std::lock_guard lock(m_mutex);
        m_log.clear();
    }
    void appendLogLine(const QString& line) override
    {
        std::lock_guard lock(m_mutex);
        m_log.append(line);
    }
    void showProgress(int position, int maximum) override
    {
        std::lock_guard lock(m_mutex);
        m_position = position;
        m_maximum = maximum;
    }
    void showCurrentVersion(const QString& version) override
    {
        std::lock_guard lock(m_mutex);
        m_version = version;
    }

    QStringList log() const
    {
        std::lock_guard lock(m_mutex);
        return m_log;
    }
    QString version() const
    {
        std::lock_guard lock(m_mutex);
        return m_version;
    }
    int position() const
    {
        std::lock_guard lock(m_mutex);
        return m_position;
    }
    int maximum() const
    {
        std::lock_guard lock(m_mutex);
        return m_maximum;
    }

private:
    mutable std::mutex m_mutex;
    QStringList m_log;
    QString m_version;
    // -1 marks progress that was never shown.
    int m_position = -1;
    int m_maximum = -1;
};

// Sent bytes 0xFF but for the version number and the signature.
FirmwareImage TestImage()
{
    FirmwareImage image;
    image.fill(0xFF);
    const std::uint8_t tail[] = {0x4E, 0x0C, 0x20, 0x00, 0x15, 0x35};  // 2100302, then the signature
    std::copy(std::begin(tail), std::end(tail), image.begin() + 0x1FFF8);
    // The update sends only from 0x8400 on, so this 0x00 must never arrive.
    image[0] = 0x00;  // not sent
    return image;
}

SimState ProgrammerState(SimIdentity identity)
{
    SimState state;
    state.identity = identity;
    state.firmwareVersion = kOldVersion;
    state.bootloader.leaveDelayMs = 10;
    state.bootloader.returnDelayMs = 30;
    return state;
}

int CountRequests(const QList<QByteArray>& requests, CommandId command)
{
    return int(std::count_if(requests.begin(), requests.end(), [command](const QByteArray& r) {
        // Byte 1 of a request is the command class and byte 2 is its code.
        return std::uint8_t(r[1]) == command.commandClass && std::uint8_t(r[2]) == command.code;
    }));
}

}  // namespace

class TestFirmwareUpdate : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<LinkFixture> m_fixture;
    std::unique_ptr<MemoryView> m_view;
    FirmwareImage m_image = TestImage();

    // Runs the update on a thread of its own while this thread handles the
    // programmer's departures and arrivals. Once `stallWhen` holds between
    // two rounds of handling, this thread handles nothing until `stallUntil`
    // holds too. The closing is shown here once the update is over.
    void runUpdate(FirmwareUpdateTimeouts timeouts = {kEventWaitMs, kEventWaitMs},
                   const std::function<bool()>& stallWhen = {}, const std::function<bool()>& stallUntil = {})
    {
        // done is atomic because the worker sets it while this thread polls it.
        std::atomic<bool> done{false};
        TransferEnding closing;
        // Captures by reference. The join below keeps closing, done and timeouts alive for as long
        // as the worker uses them.
        std::thread worker([&] {
            closing = FirmwareUpdater(*m_view, m_image, timeouts).UpdateFirmware();
            done = true;
        });
        bool stalled = false;
        while (!done) {
            if (!stalled && stallWhen && stallWhen()) {
                stalled = true;
                QElapsedTimer clock;
                clock.start();
                // The stall is capped at kEventWaitMs, so a condition that never comes true cannot
                // hang the test.
                while (!stallUntil() && clock.elapsed() < kEventWaitMs)
                    QThread::msleep(1);
            }
            // Pumping events here is what lets the updater see the programmer leave and come back.
            QCoreApplication::processEvents();
            QThread::msleep(2);
        }
        // The closing is read only after the worker has finished writing it.
        worker.join();
        closing();
    }

    void startWith(SimIdentity identity)
    {
        // The state is set before start, so the programmer appears with that identity and version.
        m_fixture = std::make_unique<LinkFixture>();
        m_fixture->setState(ProgrammerState(identity));
        m_fixture->start();
        m_view = std::make_unique<MemoryView>();
    }

private slots:
    void init() { ResetLinkState(); }

    // The fixture is dropped after each test, and the next test builds its own.
    void cleanup() { m_fixture.reset(); }

    void theWholeSequenceInstallsTheImage()
    {
        startWith(SimIdentity::Current);
        runUpdate();

        // A programmer running its normal firmware gets the preparing line first, then the
        // updating and success lines.
        QCOMPARE(m_view->log(), QStringList({kPreparing, kUpdating, kSucceeded}));
        QCOMPARE(m_view->version(), QStringLiteral("2.1.00 302"));
        // Progress counts image reports. 1520 reports of 64 bytes give 97280 bytes (0x17C00),
        // which from 0x8400 reach exactly 0x20000.
        QCOMPARE(m_view->position(), 1520);
        QCOMPARE(m_view->maximum(), 1520);

        const SimState after = m_fixture->state();
        QCOMPARE(after.identity, SimIdentity::Current);
        QCOMPARE(after.firmwareVersion, kNewVersion);
        const QByteArray sent = after.bootloader.installedImage;
        QCOMPARE(sent.size(), 97280);
        QCOMPARE(sent, QByteArray(reinterpret_cast<const char*>(m_image.data()) + 0x8400, 97280));
        // After success, the cached programmer status holds the new version and the bootloader
        // flag is cleared.
        QCOMPARE(CurrentProgrammerStatus().m_nFirmwareVersion, kNewVersion);
        QCOMPARE(g_bBootloaderMode.load(), false);
    }

    void theRequestsFollowTheBootloaderProtocol()
    {
        startWith(SimIdentity::Current);
        runUpdate();

        QList<QByteArray> requests = m_fixture->programmer->requests();
        // F2 12 before the restart, F2 12 to the bootloader, the header, 1520 image reports.
        const auto first = std::find_if(requests.begin(), requests.end(),
                                        [](const QByteArray& r) { return r.mid(1, 2) == "\xF2\x12"; });
        QVERIFY(first != requests.end());
        QCOMPARE(CountRequests(requests, kHandshake), 2);
        const auto header = std::find_if(requests.begin(), requests.end(),
                                         [](const QByteArray& r) { return r.mid(1, 2) == "\xF2\xB2"; });
        QVERIFY(header != requests.end());
        QCOMPARE(header->mid(1, 7), QByteArray("\xF2\xB2\x04\x7C\x00\x7E\xCA", 7));
        QCOMPARE(requests.end() - header - 1 >= 1520, true);
        // The 1520th report after the header carries image bytes 0x1FFC0 to 0x1FFFF. Its payload
        // bytes 57 to 64 are therefore the last eight: version, signature and two 0xFF.
        QCOMPARE((header + 1520)->mid(57, 8), QByteArray("\x4E\x0C\x20\x00\x15\x35\xFF\xFF", 8));
    }

    // The window is busy while the programmer leaves and comes back: both
    // notifications are then handled back to back. It is busy from before
    // the restart (from the start, or from the bootloader's arrival on) until
    // the programmer is back on the bus.
    void aRestartDuringABusyWindowIsSeen_data()
    {
        QTest::addColumn<bool>("afterImage");
        QTest::addColumn<bool>("busy");
        QTest::newRow("after the handshake, not busy") << false << false;
        QTest::newRow("after the handshake, busy past the return") << false << true;
        QTest::newRow("after the image, not busy") << true << false;
        QTest::newRow("after the image, busy past the return") << true << true;
    }

    void aRestartDuringABusyWindowIsSeen()
    {
        QFETCH(bool, afterImage);
        QFETCH(bool, busy);
        startWith(SimIdentity::Current);  // leaves 10 ms after its reply was read, back 30 ms later
        // Held by a shared pointer because the listener keeps its own copy of the counter.
        const auto arrivals = std::make_shared<std::atomic<int>>(0);
        const int listener = m_fixture->bus->addListener(
            [arrivals](bool arrived, const QString&, std::uint16_t, std::uint16_t) { *arrivals += arrived ? 1 : 0; });
        // After the bootloader's arrival was handled the next notification is the second departure.
        const unsigned removals = g_nProgrammerRemovals;
        // Without afterImage, a busy run stalls from the first round. With afterImage, it stalls
        // only once one removal has been counted and the device is attached again.
        const auto stallWhen = [busy, afterImage, removals] {
            return busy && (!afterImage || (g_nProgrammerRemovals == removals + 1 && g_bDeviceAttached == 1));
        };
        // The stall ends at the arrival being waited for: the bootloader's arrival (count 1) or,
        // after the image, the programmer's return (count 2).
        const auto back = [arrivals, afterImage] { return *arrivals == (afterImage ? 2 : 1); };
        runUpdate({kEventWaitMs, kEventWaitMs}, stallWhen, back);
        m_fixture->bus->removeListener(listener);

        // However late the notifications were handled, the log and the result are the same.
        QCOMPARE(m_view->log().join('|'), QStringList({kPreparing, kUpdating, kSucceeded}).join('|'));
        QCOMPARE(m_fixture->state().firmwareVersion, kNewVersion);
        QCOMPARE(m_view->version(), QStringLiteral("2.1.00 302"));
    }

    void aProgrammerInItsBootloaderSkipsTheRestart()
    {
        startWith(SimIdentity::Bootloader);
        runUpdate();

        // A programmer already in its bootloader gets no preparing line and only one handshake.
        QCOMPARE(m_view->log(), QStringList({kUpdating, kSucceeded}));
        QCOMPARE(CountRequests(m_fixture->programmer->requests(), kHandshake), 1);
        QCOMPARE(m_fixture->state().firmwareVersion, kNewVersion);
    }

    void faultsEndWithTheirLine_data()
    {
        QTest::addColumn<int>("identity");
        QTest::addColumn<int>("fault");  // -1: none
        QTest::addColumn<int>("faultCommand");
        QTest::addColumn<bool>("returns");
        QTest::addColumn<int>("leaveAfter");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<int>("imageReports");
        QTest::addColumn<bool>("installed");

        const int current = int(SimIdentity::Current);
        const int bootloader = int(SimIdentity::Bootloader);
        const int handshake = 0x12;
        const int image = 0xB2;
        // With returns false, the programmer does not come back after the restart, so the wait for
        // it times out.
        QTest::newRow("no return after the restart")
            << current << -1 << 0 << false << -1
            << QStringList{kPreparing, "等待烧录器重新连接超时！", kFailed} << 0 << false;
        QTest::newRow("wrong handshake answer")
            << current << int(FaultKind::WrongCode) << handshake << true << -1
            << QStringList{"烧录器未进入Bootloader模式！", kFailed} << 0 << false;
        QTest::newRow("no handshake answer")
            << current << int(FaultKind::NoReply) << handshake << true << -1
            << QStringList{"与烧录器通信失败！", kFailed} << 0 << false;
        // The programmer took the image; its answer arrives wrong.
        QTest::newRow("wrong final reply")
            << bootloader << int(FaultKind::WrongCode) << image << true << -1
            << QStringList{kUpdating, "烧录器未确认固件数据！", kFailed} << 1520 << true;
        // A leaveAfter of 700 removes the programmer after 700 image reports, so exactly 700
        // follow the header.
        QTest::newRow("removal in the middle")
            << bootloader << -1 << 0 << true << 700
            << QStringList{kUpdating, "与烧录器通信失败！", kFailed} << 700 << false;
    }

    void faultsEndWithTheirLine()
    {
        QFETCH(int, identity);
        QFETCH(int, fault);
        QFETCH(int, faultCommand);
        QFETCH(bool, returns);
        QFETCH(int, leaveAfter);
        QFETCH(QStringList, log);
        QFETCH(int, imageReports);
        QFETCH(bool, installed);

        m_fixture = std::make_unique<LinkFixture>();
        SimState state = ProgrammerState(SimIdentity(identity));
        state.bootloader.returnsAfterRestart = returns;
        state.bootloader.leaveAfterImageReports = leaveAfter;
        m_fixture->setState(state);
        m_fixture->start();
        // The fault hits class 0xF2 with the table's code, which is either the handshake or the
        // image command.
        if (fault >= 0)
            InjectFault(*m_fixture->programmer, {FaultKind(fault), CommandId{0xF2, std::uint8_t(faultCommand)}, 0});
        m_view = std::make_unique<MemoryView>();
        // A programmer that does not come back is waited for a short while.
        runUpdate({kEventWaitMs, returns ? kEventWaitMs : kWithheldReplyTimeoutMs});

        QCOMPARE(m_view->log(), log);
        // A failed update shows no new version.
        QCOMPARE(m_view->version(), QString());
        // Only the wrong-final-reply row expects an installed image: there, all 1520 reports were
        // taken before the answer went wrong.
        QCOMPARE(m_fixture->state().bootloader.installedImage.isEmpty(), !installed);
        // The image reports the programmer took after the header.
        const QList<QByteArray> requests = m_fixture->programmer->requests();
        const auto header = std::find_if(requests.begin(), requests.end(),
                                         [](const QByteArray& r) { return r.mid(1, 2) == "\xF2\xB2"; });
        QCOMPARE(header == requests.end() ? 0 : int(requests.end() - header - 1), imageReports);
    }

    void withoutProgrammerNothingIsSent()
    {
        m_fixture = std::make_unique<LinkFixture>();
        // start(false) leaves no programmer attached, so the update ends with the connection line
        // and the failure line.
        m_fixture->start(false);
        m_view = std::make_unique<MemoryView>();
        runUpdate();
        QCOMPARE(m_view->log(), QStringList({"请检查设备是否连接！", kFailed}));
    }
};

QTEST_MAIN(TestFirmwareUpdate)
#include "tst_firmware_update.moc"
