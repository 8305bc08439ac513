/*
 * Checks how a status query turns the simulator's replies into ProgrammerStatus fields,
 * information lines, toolbar and menu states and the selected MCU type. init gives each test a new
 * LinkFixture; a test sets the simulated state through connectProgrammer, calls
 * OnQueryProgrammerStatus and inspects the shared globals and controls. Catalogue rows filled by
 * FillCatalogue decide which model row is found and whether sums, sizes and class values come from
 * the catalogue. The last tests show that a failed or refused query leaves earlier results and the
 * device untouched.
 */
#include "LinkFixture.h"

#include "link/ReportLayer.h"
#include "link/TransferLock.h"
#include "tests/support/LockHoldingThread.h"

using sim::SimIdentity;
using sim::SimState;

// Lets QFETCH read the SimIdentity column.
Q_DECLARE_METATYPE(sim::SimIdentity)

namespace {

// Control ids read through the fixture's controls: the information lines and the MCU list.
constexpr int kProgrammerInfo = 1026;
constexpr int kMcuList = 1010;

// Every state built here reports hardware version 210, which the lines show as "2.1.0" where the
// identity carries it.
SimState stateOf(SimIdentity identity, std::uint32_t firmwareVersion, const QByteArray& versionText = {})
{
    SimState state;
    state.identity = identity;
    state.firmwareVersion = firmwareVersion;
    state.hardwareVersion = 210;
    state.versionText = versionText;
    return state;
}

// A current programmer holding an image of catalogue row 1.
SimState storedImage()
{
    SimState state;
    state.imageModel = "SN8P2711";
    state.imageClass = 99;
    state.imageSubClass = 98;
    state.imageThirdClass = 3;
    // 0x0D00 has both the 0x0400 and 0x0100 bits, so read-out and upload are enabled for this
    // image.
    state.imageFlags = 0x0D00;
    state.programSum = 0x1234;
    state.optionSum = 0xBEEF;
    state.dataSum = 0x0042;
    state.package = "SOP8";
    state.successCount = 1234;
    state.deviceInfo = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    state.imageExtra = {0x1111, 0x2222, 0x3333, 0x4444};
    return state;
}

}  // namespace

class TestProgrammerStatus : public QObject {
    Q_OBJECT

private:
    // Rebuilt in init and dropped in cleanup, so no link or simulator state carries over between
    // tests.
    std::unique_ptr<LinkFixture> m_fixture;

    void connectProgrammer(const SimState& state)
    {
        // The state is set before createLink so the link meets the programmer with it; QVERIFY
        // returns only from this helper, so a failed find is recorded while the calling test goes
        // on.
        m_fixture->setState(state);
        m_fixture->createLink(true, m_hooks);
        QVERIFY(FindProgrammerDevice(m_fixture->link->transport(), kTestVendorId));
    }

    QStringList infoLines() const { return m_fixture->controls.lines(kProgrammerInfo); }

    // Passed to createLink; init resets them and sets modelSelected to count how often a query
    // selects a catalogue row.
    ProgrammerLink::Hooks m_hooks;
    int m_modelSelections = 0;

private slots:
    void init()
    {
        m_fixture = std::make_unique<LinkFixture>();
        m_modelSelections = 0;
        m_hooks = {};
        m_hooks.modelSelected = [this] { ++m_modelSelections; };
    }

    void cleanup() { m_fixture.reset(); }

    void identitiesDecode_data()
    {
        QTest::addColumn<SimState>("state");
        QTest::addColumn<std::uint32_t>("hardwareVersion");
        QTest::addColumn<std::uint32_t>("firmwareVersion");
        QTest::addColumn<QString>("versionText");
        QTest::addColumn<bool>("bootloader");
        QTest::addColumn<bool>("rollingCodeEntry");
        QTest::addColumn<QStringList>("firstLines");
        QTest::addColumn<int>("lineCount");

        // The None identity decodes to hardware 100 and bootloader mode whatever the state holds,
        // and the None and Bootloader rows show two lines where the others show seven. A current
        // firmware number is shown through its decimal digits, 2100000 as "2.1.00 000", so a
        // one-digit 7 leaves the short "7.. ". Among older identities only the V2.0 text turns the
        // rolling-code entry off.
        QTest::newRow("no identity")
            << stateOf(SimIdentity::None, 0, " V1.9") << 100u << 1u << " V1.9" << true << true
            << QStringList{"硬件版本：1.0.0", "固件版本： V1.9"} << 2;
        QTest::newRow("older, V2.0")
            << stateOf(SimIdentity::Older, 0, " V2.0.3") << 210u << 1u << " V2.0.3" << false << false
            << QStringList{"硬件版本：2.1.0", "固件版本： V2.0.3"} << 7;
        QTest::newRow("older, V2.1")
            << stateOf(SimIdentity::Older, 0, " V2.1") << 210u << 1u << " V2.1" << false << true
            << QStringList{"硬件版本：2.1.0", "固件版本： V2.1"} << 7;
        QTest::newRow("older, V1")
            << stateOf(SimIdentity::Older, 0, " V1.5") << 210u << 0u << " V1.5" << false << true
            << QStringList{"硬件版本：2.1.0", "固件版本： V1.5"} << 7;
        QTest::newRow("bootloader")
            << stateOf(SimIdentity::Bootloader, 2100000) << 210u << 2100000u << "Bootloader 2.1.0" << true << true
            << QStringList{"硬件版本：2.1.0", "固件版本：Bootloader 2.1.0"} << 2;
        QTest::newRow("current")
            << stateOf(SimIdentity::Current, 2100000) << 210u << 2100000u << "2.1.00 000" << false << true
            << QStringList{"硬件版本：2.1.0", "固件版本：2.1.00 000"} << 7;
        QTest::newRow("current, short number")
            << stateOf(SimIdentity::Current, 7) << 210u << 7u << "7.. " << false << true
            << QStringList{"硬件版本：2.1.0", "固件版本：7.. "} << 7;
    }

    void identitiesDecode()
    {
        QFETCH(SimState, state);
        QFETCH(std::uint32_t, hardwareVersion);
        QFETCH(std::uint32_t, firmwareVersion);
        QFETCH(QString, versionText);
        QFETCH(bool, bootloader);
        QFETCH(bool, rollingCodeEntry);
        QFETCH(QStringList, firstLines);
        QFETCH(int, lineCount);
        connectProgrammer(state);

        QVERIFY(m_fixture->link->OnQueryProgrammerStatus());
        const ProgrammerStatus status = CurrentProgrammerStatus();
        QCOMPARE(status.m_nHardwareVersion, hardwareVersion);
        QCOMPARE(status.m_nFirmwareVersion, firmwareVersion);
        QCOMPARE(FixedText(status.m_szVersionText), versionText);
        QCOMPARE(bool(g_bBootloaderMode), bootloader);
        QCOMPARE(ToolbarEnableEntry(ID_ROLLING_CODE).load(), rollingCodeEntry ? 1 : 0);
        QCOMPARE(g_bStatusRefreshed.load(), 1);
        QCOMPARE(infoLines().mid(0, 2), firstLines);
        QCOMPARE(infoLines().size(), lineCount);
        // The identities without a version number of their own ask for the text.
        const bool askedForText = state.identity == SimIdentity::None || state.identity == SimIdentity::Older;
        QCOMPARE(m_fixture->programmer->requests().size(), askedForText ? 2 : 1);
    }

    void currentIdentityDecodesEveryField()
    {
        SimState state = storedImage();
        state.rollUnitCount = 2;
        state.rollIncrement = -3;
        state.rollAddress = 0x01234567;
        state.rollStart = {0x12, 0x34, 0, 0};
        state.rollEnd = {0xFF, 0xFF, 0, 0};
        state.rollCurrent = {0x15, 0x34, 0, 0};
        connectProgrammer(state);
        QVERIFY(m_fixture->link->OnQueryProgrammerStatus());

        const ProgrammerStatus status = CurrentProgrammerStatus();
        QCOMPARE(FixedText(status.m_szIdentity), QStringLiteral("MORVIKGANG4_UNIT"));
        // Index 11 is the last of the twelve device-info bytes set by storedImage.
        QCOMPARE(status.m_abDeviceInfo[11], 12);
        QCOMPARE(FixedText(status.m_szImageModel), QStringLiteral("SN8P2711"));
        QCOMPARE(status.m_nImageClass, 99);
        QCOMPARE(status.m_nImageSubClass, 98);
        QCOMPARE(status.m_nImageThirdClass, 3);
        QCOMPARE(status.m_wImageFlags, 0x0D00);
        QCOMPARE(status.m_nImageProgramSum, 0x1234u);
        QCOMPARE(status.m_nImageOptionSum, 0xBEEFu);
        QCOMPARE(status.m_nImageDataSum, 0x0042u);
        QCOMPARE(FixedText(status.m_szImagePackage), QStringLiteral("SOP8"));
        QCOMPARE(status.m_nRollUnitCount, 2);
        QCOMPARE(status.m_nRollIncrement, -3);
        QCOMPARE(status.m_nRollAddress, 0x01234567u);
        QCOMPARE(status.m_RollStartUnits[1], 0x34u);
        QCOMPARE(status.m_RollEndUnits[0], 0xFFu);
        QCOMPARE(status.m_RollCurrentUnits[0], 0x15u);
        QCOMPARE(status.m_nSuccessCount, 1234u);
        QCOMPARE(status.m_awImageExtra[3], 0x4444);
        // Not in the catalogue: no sizes.
        QCOMPARE(status.m_nImageOptionSize, 0);
        // No catalogue was filled, so the lookup finds no row.
        QCOMPARE(g_nFoundModelIndex.load(), -1);
    }

    void programmerInformationLines_data()
    {
        QTest::addColumn<SimState>("state");
        QTest::addColumn<QStringList>("catalogue");
        QTest::addColumn<QStringList>("lines");

        const SimState plain = storedImage();
        // With the model found in the catalogue the option and data sums are listed too; without
        // it those two lines are left out, and a unit count of 0 shows the rolling code as off.
        QTest::newRow("model in the catalogue")
            << plain << QStringList{"OTHER", "SN8P2711"}
            << QStringList{"硬件版本：2.0.0", "固件版本：2.1.00 301", "MCU名称：SN8P2711", "MCU封装：SOP8",
                           "程序校验和：0x1234", "选项校验和：0xBEEF", "数据校验和：0x0042", "滚动码：关",
                           "当前烧录成功计数：1234"};
        QTest::newRow("model not in the catalogue")
            << plain << QStringList{"OTHER"}
            << QStringList{"硬件版本：2.0.0", "固件版本：2.1.00 301", "MCU名称：SN8P2711", "MCU封装：SOP8",
                           "程序校验和：0x1234", "滚动码：关", "当前烧录成功计数：1234"};

        SimState bytes = plain;
        bytes.rollUnitCount = 2;
        bytes.rollIncrement = -1;
        bytes.rollAddress = 0x3FF;
        bytes.rollStart = {0x12, 0x34, 0, 0};
        bytes.rollCurrent = {0x13, 0x34, 0, 0};
        bytes.rollEnd = {0xFF, 0xFF, 0, 0};
        bytes.successCount = 0;
        // Units print from the highest index down: 8-bit units {0x12, 0x34} give 0x3412 with two
        // hex digits each, 16-bit words {0x1234, 0x5678, 0x9ABC} give 0x9ABC56781234 with four
        // each. The address prints as four hex digits, 0x3FF as 0x03FF, and the increment keeps
        // its sign.
        QTest::newRow("rolling code, 8-bit units")
            << bytes << QStringList{}
            << QStringList{"硬件版本：2.0.0", "固件版本：2.1.00 301", "MCU名称：SN8P2711", "MCU封装：SOP8",
                           "程序校验和：0x1234", "滚动码：开    首地址：0x03FF", "地址个数：2    增量：-1",
                           "滚动码初始值：0x3412", "滚动码当前值：0x3413", "滚动码结束值：0xFFFF",
                           "当前烧录成功计数：0"};

        SimState words = bytes;
        words.rollUnitCount = 3;
        words.rollIncrement = 1;
        words.rollStart = {0x1234, 0x5678, 0x9ABC, 0};
        words.rollCurrent = {0x1235, 0x5678, 0x9ABC, 0};
        words.rollEnd = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
        QTest::newRow("rolling code, 16-bit words")
            << words << QStringList{"SN8P2711"}
            << QStringList{"硬件版本：2.0.0", "固件版本：2.1.00 301", "MCU名称：SN8P2711", "MCU封装：SOP8",
                           "程序校验和：0x1234", "选项校验和：0xBEEF", "数据校验和：0x0042",
                           "滚动码：开    首地址：0x03FF", "地址个数：3    增量：1", "滚动码初始值：0x9ABC56781234",
                           "滚动码当前值：0x9ABC56781235", "滚动码结束值：0xFFFFFFFFFFFFFFFF", "当前烧录成功计数：0"};
    }

    void programmerInformationLines()
    {
        QFETCH(SimState, state);
        QFETCH(QStringList, catalogue);
        QFETCH(QStringList, lines);
        FillCatalogue(catalogue);
        // A type counts as selected, so the query only looks the stored model up and does not
        // select it.
        g_bMcuSelected = true;
        connectProgrammer(state);
        QVERIFY(m_fixture->link->OnQueryProgrammerStatus());
        QCOMPARE(infoLines(), lines);
    }

    void storedModelIsLookedUp_data()
    {
        QTest::addColumn<QStringList>("catalogue");
        QTest::addColumn<QByteArray>("model");
        QTest::addColumn<int>("row");
        // Matching ignores case and accepts an entry that begins with the model. Rows from 1 on
        // are tried first and the first match wins, so "AB12" in row 1 beats an exact "AB1" in row
        // 2 or row 0; row 0 is found only when no later row matches, and no match or no stored
        // model gives -1.
        QTest::newRow("exact, ignoring case") << QStringList{"A", "SN8P2711"} << QByteArray("sn8p2711") << 1;
        QTest::newRow("beginning of an earlier entry")
            << QStringList{"X", "AB12", "AB1"} << QByteArray("AB1") << 1;
        QTest::newRow("first entry searched last") << QStringList{"AB1", "AB12"} << QByteArray("AB1") << 1;
        QTest::newRow("first entry") << QStringList{"AB1", "XY"} << QByteArray("AB1") << 0;
        QTest::newRow("not there") << QStringList{"AB1", "XY"} << QByteArray("ZZ") << -1;
        QTest::newRow("no stored model") << QStringList{"AB1", "XY"} << QByteArray() << -1;
        QTest::newRow("fourteen bytes") << QStringList{"", "ABCDEFGHIJKLMNOPQ"} << QByteArray("ABCDEFGHIJKLMNOP")
                                        << 1;
    }

    void storedModelIsLookedUp()
    {
        QFETCH(QStringList, catalogue);
        QFETCH(QByteArray, model);
        QFETCH(int, row);
        FillCatalogue(catalogue);
        SimState state = storedImage();
        state.imageModel = model;
        connectProgrammer(state);
        QVERIFY(m_fixture->link->OnQueryProgrammerStatus());
        QCOMPARE(g_nFoundModelIndex.load(), row);
    }

    void storedModelIsSelectedWhenNoneIs()
    {
        FillCatalogue({"OTHER", "SN8P2711"});
        // Row 1's third class of 7 shows that, once the stored model is selected, the class values
        // come from the catalogue row instead of the image's 99, 98 and 3; the sizes come from
        // that row as well.
        g_McuTypeCatalog.setText(MCU_ThirdClass, 1, QStringLiteral("7"));
        connectProgrammer(storedImage());
        QVERIFY(m_fixture->link->OnQueryProgrammerStatus());

        QCOMPARE(m_modelSelections, 1);
        QCOMPARE(m_fixture->controls.selectedLine(kMcuList), 1);
        QCOMPARE(g_nMcuIndex.load(), 1);
        QVERIFY(g_bMcuSelected);
        const ProgrammerStatus status = CurrentProgrammerStatus();
        QCOMPARE(status.m_nImageClass, 10);
        QCOMPARE(status.m_nImageSubClass, 2);
        QCOMPARE(status.m_nImageThirdClass, 7);
        QCOMPARE(status.m_nImageRomSize, 1024u);
        QCOMPARE(status.m_nImageOptionSize, 2);
        QCOMPARE(status.m_nImageEepromSize, 256);
        QCOMPARE(status.m_nImageInsWidth, 16);

        // Once a type is selected, later queries leave the selection alone.
        QVERIFY(m_fixture->link->OnQueryProgrammerStatus());
        QCOMPARE(m_modelSelections, 1);
    }

    void aSelectedTypeStays()
    {
        FillCatalogue({"OTHER", "SN8P2711"});
        g_bMcuSelected = true;
        g_nMcuIndex = 0;
        connectProgrammer(storedImage());
        QVERIFY(m_fixture->link->OnQueryProgrammerStatus());
        QCOMPARE(m_modelSelections, 0);
        // No selection was made, so the MCU list has no selected line and g_nMcuIndex keeps 0,
        // while the lookup still records row 1.
        QCOMPARE(m_fixture->controls.selectedLine(kMcuList), -1);
        QCOMPARE(g_nMcuIndex.load(), 0);
        QCOMPARE(g_nFoundModelIndex.load(), 1);
    }

    void capabilitiesFollowTheImageFlags_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("readChip");
        QTest::addColumn<bool>("upload");
        // Bit 0x0400 enables reading the chip and 0x0100 enables upload; 0x0A00 holds neither bit.
        // The two menu ids follow the same bits as the toolbar entries.
        QTest::newRow("both") << 0x0500 << true << true;
        QTest::newRow("read-out only") << 0x0400 << true << false;
        QTest::newRow("upload only") << 0x0100 << false << true;
        QTest::newRow("neither") << 0x0A00 << false << false;
    }

    void capabilitiesFollowTheImageFlags()
    {
        QFETCH(int, flags);
        QFETCH(bool, readChip);
        QFETCH(bool, upload);
        SimState state = storedImage();
        state.imageFlags = std::uint16_t(flags);
        connectProgrammer(state);
        QVERIFY(m_fixture->link->OnQueryProgrammerStatus());

        QCOMPARE(ToolbarEnableEntry(ID_READ_CHIP).load(), readChip ? 1 : 0);
        QCOMPARE(ToolbarEnableEntry(ID_UPLOAD).load(), upload ? 1 : 0);
        QCOMPARE(m_fixture->controls.menuEnabled(32820), readChip);
        QCOMPARE(m_fixture->controls.menuEnabled(32826), upload);
    }

    void aFailedQueryChangesNothing_data()
    {
        QTest::addColumn<SimIdentity>("identity");
        QTest::addColumn<int>("failingCode");
        // Failing the status code stops the first request; the None identity makes the query go on
        // to the version text, whose code fails instead.
        QTest::newRow("status") << SimIdentity::Current << 0x42;
        QTest::newRow("version text") << SimIdentity::None << 0xC4;
    }

    void aFailedQueryChangesNothing()
    {
        QFETCH(SimIdentity, identity);
        QFETCH(int, failingCode);
        connectProgrammer(storedImage());
        QVERIFY(m_fixture->link->OnQueryProgrammerStatus());
        const QStringList lines = infoLines();
        // Cleared so that any refresh during the failing query would show.
        g_bStatusRefreshed = 0;

        SimState state = m_fixture->state();
        state.identity = identity;
        // A new identity and firmware 1 would change the status if the failing query decoded
        // anything.
        state.firmwareVersion = 1;
        m_fixture->setState(state);
        InjectFault(*m_fixture->programmer, {sim::FaultKind::NoReply, sim::CommandId{0xF5, std::uint8_t(failingCode)}});
        QVERIFY(!m_fixture->link->OnQueryProgrammerStatus());

        // Firmware number, bootloader flag and lines are still those of the first query, and no
        // message reaches the desktop.
        QCOMPARE(CurrentProgrammerStatus().m_nFirmwareVersion, 2100301u);
        QVERIFY(!g_bBootloaderMode);
        QCOMPARE(infoLines(), lines);
        QCOMPARE(g_bStatusRefreshed.load(), 0);
        QVERIFY(m_fixture->desktop.messages().isEmpty());
    }

    void commandsAreRefusedDuringAnotherTransfer()
    {
        connectProgrammer(storedImage());
        // Another thread holds the transfer lock, so both commands are refused before sending: no
        // request is recorded and each refusal shows the busy message once.
        LockHoldingThread other;
        QVERIFY(other.holdsTheLock());
        QVERIFY(!m_fixture->link->OnQueryProgrammerStatus());
        m_fixture->link->OnBlankCheck();
        other.release();

        QVERIFY(m_fixture->programmer->requests().isEmpty());
        QCOMPARE(m_fixture->desktop.messageTexts(), (QStringList{kTransferBusyMessage, kTransferBusyMessage}));
    }
};

QTEST_MAIN(TestProgrammerStatus)
#include "tst_programmer_status.moc"
