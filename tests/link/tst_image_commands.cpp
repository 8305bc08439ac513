/*
 * Drives the image commands against the simulated programmer of DownloadFixture, checking the
 * bytes each request carries and how each reply is judged. Each test builds a fresh fixture, runs
 * the command through the helpers below and compares the recorded requests, the result or the
 * simulator's state. Faults injected on one command id make the simulator answer that command
 * wrongly or not at all.
 */
#include "DownloadFixture.h"

#include "link/ImageCommands.h"

using sim::CommandId;
using sim::Fault;
using sim::FaultKind;

// QFETCH on FaultKind and TransferResult columns needs both types registered as metatypes.
Q_DECLARE_METATYPE(sim::FaultKind)
Q_DECLARE_METATYPE(TransferResult)

namespace {

// Class and code bytes that InjectFault targets; requests carry them at offsets 1 and 2.
constexpr CommandId kRollingCode{0xF5, 0x33};
constexpr CommandId kDelete{0xF5, 0xD2};

// The exchanges under the transfer lock, as their callers run them.
TransferResult SendRollingCode(const RollingCodeSettings& rolling)
{
    return DownloadFixture::exchange([&] { return SendRollingCodeSettings(rolling); });
}

bool DeleteImage(std::uint8_t imageNumber)
{
    return DownloadFixture::exchange([imageNumber] { return DeleteStoredImage(imageNumber); });
}

// Copies at most version.size() characters and leaves the rest zero, so longer text is cut; text
// must be null-terminated for strlen.
VersionText Version(const char* text)
{
    VersionText version{};
    std::copy_n(text, std::min(std::strlen(text), version.size()), version.begin());
    return version;
}

}  // namespace

class TestImageCommands : public QObject {
    Q_OBJECT

private slots:
    void init() { ResetLinkState(); }

    void rollingCodeReportIsByteExact()
    {
        DownloadFixture fixture;
        RollingCodeSettings rolling;
        rolling.m_nUnitCount = 2;
        rolling.m_nAddress = 0x00012345;
        rolling.m_StartUnits = {0x1234, 0xABCD, 0, 0};
        rolling.m_EndUnits = {0xFFFF, 0xFFFE, 0x0001, 0x0002};
        rolling.m_nIncrement = -3;
        QCOMPARE(SendRollingCode(rolling), TransferResult::Success);

        // Byte 0 stays zero and bytes 1..3 are the header. The unit count goes to byte 4, and the
        // address is split: its low 16 bits 0x2345 go high byte first to bytes 5..6, its high 16
        // bits 0x0001 to bytes 32..33. The four start units fill bytes 7..14 and the end units
        // bytes 15..22, two bytes each, high byte first; the increment -3 goes as its low
        // two's-complement byte 0xFD at byte 31.
        QByteArray expected(65, '\0');
        Put(expected, 1, {0xF5, 0x33, 0x1C, 2, 0x23, 0x45});
        Put(expected, 7, {0x12, 0x34, 0xAB, 0xCD, 0, 0, 0, 0});
        Put(expected, 15, {0xFF, 0xFF, 0xFF, 0xFE, 0x00, 0x01, 0x00, 0x02});
        Put(expected, 31, {0xFD, 0x00, 0x01});
        QCOMPARE(fixture.requests(), QList<QByteArray>{expected});
    }

    void rollingCodeOffIsStillSent()
    {
        DownloadFixture fixture;
        QCOMPARE(SendRollingCode(RollingCodeSettings{}), TransferResult::Success);
        // With default settings only the header is set and every other byte stays zero, yet the
        // report still goes out.
        QByteArray expected(65, '\0');
        Put(expected, 1, {0xF5, 0x33, 0x1C});
        QCOMPARE(fixture.requests(), QList<QByteArray>{expected});
    }

    void rollingCodeReplies_data()
    {
        QTest::addColumn<FaultKind>("fault");
        QTest::addColumn<TransferResult>("result");
        QTest::addRow("wrong class") << FaultKind::WrongClass << TransferResult::Mismatch;
        QTest::addRow("wrong code") << FaultKind::WrongCode << TransferResult::Mismatch;
        // The reply check compares class and code only, so a bad checksum still counts as success;
        // a missing reply is a CommunicationFailure, not a Mismatch.
        QTest::addRow("wrong bytes 4..5 are not tested") << FaultKind::WrongChecksum << TransferResult::Success;
        QTest::addRow("no reply") << FaultKind::NoReply << TransferResult::CommunicationFailure;
    }

    void rollingCodeReplies()
    {
        QFETCH(FaultKind, fault);
        QFETCH(TransferResult, result);
        DownloadFixture fixture;
        InjectFault(*fixture.programmer, Fault{fault, kRollingCode, 0});
        QCOMPARE(SendRollingCode(RollingCodeSettings{}), result);
    }

    void rollingCodeWithoutDevice()
    {
        DownloadFixture fixture;
        // With the device closed the command fails before writing, so no request is recorded.
        g_HidDevice.close();
        QCOMPARE(SendRollingCode(RollingCodeSettings{}), TransferResult::CommunicationFailure);
        QVERIFY(fixture.requests().isEmpty());
    }

    void deletionEmptiesTheSlot()
    {
        DownloadFixture fixture;
        // A download into slot 3 first gives a model, program and sum to clear; clearTrace then
        // leaves only the delete request.
        g_OfflineSettings.m_nImageNumber = 3;
        fixture.download();
        QCOMPARE(fixture.state().imageModel, QByteArray("VQ20TEST"));
        fixture.programmer->clearTrace();

        QVERIFY(DeleteImage(3));
        QByteArray expected(65, '\0');
        Put(expected, 1, {0xF5, 0xD2, 3});
        QCOMPARE(fixture.requests(), QList<QByteArray>{expected});
        const sim::SimState state = fixture.state();
        QVERIFY(state.imageSlots[3].program.isEmpty());
        QVERIFY(state.imageSlots[3].config.isEmpty());
        QCOMPARE(state.imageModel, QByteArray());
        QCOMPARE(state.programSum, std::uint16_t(0));
    }

    void deletionOfAnotherSlotKeepsTheStatus()
    {
        DownloadFixture fixture;
        g_OfflineSettings.m_nImageNumber = 3;
        fixture.download();
        QVERIFY(DeleteImage(4));
        QCOMPARE(fixture.state().imageModel, QByteArray("VQ20TEST"));
        QCOMPARE(fixture.state().imageSlots[3].program.size(), 100);
    }

    void deletionFailures_data()
    {
        QTest::addColumn<FaultKind>("fault");
        QTest::addColumn<bool>("deleted");
        // Deletion checks the confirmation rather than class and code, so a wrong checksum fails
        // and a wrong class still succeeds.
        QTest::addRow("wrong confirmation") << FaultKind::WrongChecksum << false;
        QTest::addRow("class and code are not tested") << FaultKind::WrongClass << true;
        QTest::addRow("no reply") << FaultKind::NoReply << false;
    }

    void deletionFailures()
    {
        QFETCH(FaultKind, fault);
        QFETCH(bool, deleted);
        DownloadFixture fixture;
        InjectFault(*fixture.programmer, Fault{fault, kDelete, 0});
        QCOMPARE(DeleteImage(0), deleted);
    }

    void slotBeyondFifteenIsNotDeleted()
    {
        DownloadFixture fixture;
        QVERIFY(!DeleteImage(16));
    }

    void deletionWithoutDevice()
    {
        DownloadFixture fixture;
        g_HidDevice.close();
        QVERIFY(!DeleteImage(0));
    }

    void firmwareBuild_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<qulonglong>("build");
        // The characters after "2.1.00 " are read as hexadecimal digits up to the first other
        // character: "301" gives 0x301 and "3a1x" stops at 'x' for 0x3A1. Nothing after the
        // seventh character gives 0, and all sixteen characters leave nine digits, 0x123456789.
        QTest::addRow("build 301") << "2.1.00 301" << qulonglong(0x301);
        QTest::addRow("build 300") << "2.1.00 300" << qulonglong(0x300);
        QTest::addRow("stops at a non-digit") << "2.1.00 3a1x" << qulonglong(0x3A1);
        QTest::addRow("bootloader") << "Bootloader 2.1.0" << qulonglong(0xDE);
        QTest::addRow("short text") << " V3.0.1" << qulonglong(0);
        QTest::addRow("sixteen characters") << "2.1.00 123456789" << qulonglong(0x123456789);
    }

    void firmwareBuild()
    {
        QFETCH(QString, version);
        QFETCH(qulonglong, build);
        QCOMPARE(qulonglong(FirmwareBuildOf(Version(version.toLatin1().constData()))), build);
    }
};

QTEST_MAIN(TestImageCommands)
#include "tst_image_commands.moc"
