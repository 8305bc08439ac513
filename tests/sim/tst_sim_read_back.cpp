/*
 * Tests the simulated programmer's read-back and bootloader commands. init fills slot 2 with known
 * program, option and data bytes and makes it current, while slot 0 holds other bytes so that
 * reading the wrong slot shows. Requests are written as raw bytes after the first report byte, and
 * ReadAll gathers replies until a 30 ms read gets nothing. BusTimePassed schedules a marker on the
 * bus and waits for it, because the bus runs its delayed actions in time order.
 */
#include "sim/SimBus.h"
#include "sim/SimProgrammer.h"
#include "tests/support/TestTimeouts.h"

#include <QTest>

#include <atomic>
#include <memory>

using namespace sim;

namespace {

constexpr std::uint16_t kVendor = 0x1209;

// Every report the programmer answers within a short while, bytes 1..64 each.
QList<QByteArray> ReadAll(platform::HidHandle& handle)
{
    QList<QByteArray> reports;
    for (;;) {
        std::uint8_t buffer[64] = {};
        const int count = handle.read64(buffer, 30);
        // Stops on a time-out (0) or a dead handle (-1) alike, so a missing reply shows as an
        // empty list.
        if (count <= 0)
            return reports;
        reports.append(QByteArray(reinterpret_cast<const char*>(buffer), count));
    }
}

// Whether the bus has run, within kEventWaitMs, every action due `delayMs`
// from now: it runs them in time order.
bool BusTimePassed(SimBus& bus, int delayMs)
{
    // Shared and captured by value, so a marker that runs after the wait gave up still writes to a
    // live flag.
    const auto passed = std::make_shared<std::atomic<bool>>(false);
    bus.schedule(delayMs, [passed] { *passed = true; });
    return ProcessEventsUntil([&] { return passed->load(); });
}

WireReport Request(std::initializer_list<std::uint8_t> bytes)
{
    WireReport report{};
    // Byte 0 is left zero and the bytes given fill from byte 1 on.
    std::copy(bytes.begin(), bytes.end(), report.begin() + 1);
    return report;
}

}  // namespace

class TestSimReadBack : public QObject {
    Q_OBJECT

private:
    std::shared_ptr<SimBus> m_bus;
    std::shared_ptr<SimProgrammer> m_programmer;
    QString m_path;

private slots:
    void init()
    {
        m_bus = SimBus::create();
        m_programmer = std::make_shared<SimProgrammer>();
        m_programmer->setIds(kVendor, protocol::kProductId);
        SimState state = m_programmer->state();
        // The read-back reads the current slot only.
        state.imageSlots[0].program = QByteArray(200, 0x55);
        state.currentSlot = 2;
        state.imageSlots[2].program = QByteArray(100, 0x11);
        state.imageSlots[2].option = QByteArray(3, 0x22);
        state.imageSlots[2].data = QByteArray(70, 0x33);
        // Short delays keep the waits for the bootloader's leave and return brief.
        state.bootloader.leaveDelayMs = 5;
        state.bootloader.returnDelayMs = 5;
        m_programmer->setState(state);
        m_path = m_bus->attach(m_programmer);
    }

    void cleanup()
    {
        m_programmer.reset();
        m_bus.reset();
    }

    // Each area comes in whole reports from its start, 0xFF past its end.
    void areasComeInWholeReports_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QList<QByteArray>>("reports");

        // 130 bytes take three whole reports of 64. The slot's 100 program bytes fill the first
        // report and 36 bytes of the second, and the rest of the second and all of the third are
        // 0xFF.
        QTest::newRow("program, 130 bytes")
            << QByteArray("\xF2\x81\x06\x00\x82\x00\x00\x33\x01", 9)
            << QList<QByteArray>{QByteArray(64, 0x11), QByteArray(36, 0x11) + QByteArray(28, char(0xFF)),
                                 QByteArray(64, char(0xFF))};
        QTest::newRow("option, 3 bytes, count little-endian")
            << QByteArray("\xF2\x82\x03\x00", 4) << QList<QByteArray>{QByteArray(3, 0x22) + QByteArray(61, char(0xFF))};
        // The last report's filler is what the area holds past the count.
        QTest::newRow("data, 65 bytes")
            << QByteArray("\xF2\x83\x02\x00\x41", 5)
            << QList<QByteArray>{QByteArray(64, 0x33), QByteArray(6, 0x33) + QByteArray(58, char(0xFF))};
        // A count of zero gives no reports at all.
        QTest::newRow("nothing asked") << QByteArray("\xF2\x81\x06\x00\x00\x00\x00\x33\x01", 9) << QList<QByteArray>();
    }

    void areasComeInWholeReports()
    {
        QFETCH(QByteArray, request);
        QFETCH(QList<QByteArray>, reports);
        auto handle = m_bus->open(m_path);
        WireReport report{};
        std::copy(request.begin(), request.end(), report.begin() + 1);
        QVERIFY(handle->write65(report.data()));
        QCOMPARE(ReadAll(*handle), reports);
    }

    // F2 12 restarts into the bootloader once its answer was read; the
    // bootloader answers F2 12 with E2 12.
    void theBootloaderComesBack()
    {
        auto handle = m_bus->open(m_path);
        QVERIFY(handle->write65(Request({0xF2, 0x12}).data()));
        // The restart waits until the answer has been read, so after the leave delay the
        // programmer is still attached at its old path.
        QVERIFY(BusTimePassed(*m_bus, m_programmer->state().bootloader.leaveDelayMs));
        QCOMPARE(m_bus->pathOf(m_programmer), m_path);
        QCOMPARE(ReadAll(*handle).value(0).left(2), QByteArray("\xE2\x22"));

        QString back;
        // Return is seen as an attachment at a path other than m_path; back keeps it for opening.
        const auto returned = [&] {
            back = m_bus->pathOf(m_programmer);
            return !back.isEmpty() && back != m_path;
        };
        QTRY_VERIFY_WITH_TIMEOUT(returned(), kEventWaitMs);
        QCOMPARE(m_programmer->state().identity, SimIdentity::Bootloader);
        auto bootloader = m_bus->open(back);
        QVERIFY(bootloader->write65(Request({0xF2, 0x12}).data()));
        QCOMPARE(ReadAll(*bootloader).value(0).left(2), QByteArray("\xE2\x12"));
    }

    // An image whose sum does not match its header is refused, and the
    // bootloader stays.
    void aWrongSumIsRefused()
    {
        SimState state = m_programmer->state();
        // The state is switched to the bootloader directly, without the restart.
        state.identity = SimIdentity::Bootloader;
        m_programmer->setState(state);
        auto handle = m_bus->open(m_path);
        QVERIFY(handle->write65(Request({0xF2, 0xB2, 0x04, 0x7C, 0x00, 0x12, 0x34}).data()));
        WireReport data{};
        // 1520 zero-filled data reports follow the header.
        for (int i = 0; i < 1520; ++i)
            QVERIFY(handle->write65(data.data()));
        QCOMPARE(ReadAll(*handle).value(0).left(2), QByteArray("\xE2\x00", 2));
        // After the leave delay the programmer is still at its old path, and no image was
        // installed.
        QVERIFY(BusTimePassed(*m_bus, state.bootloader.leaveDelayMs));
        QCOMPARE(m_bus->pathOf(m_programmer), m_path);
        QVERIFY(m_programmer->state().bootloader.installedImage.isEmpty());
    }
};

QTEST_MAIN(TestSimReadBack)
#include "tst_sim_read_back.moc"
