/*
 * Checks that a download sends the programmer the configuration block and the program, option and
 * data areas as byte-exact reports, then ends with a status query. It uses a DownloadFixture whose
 * simulated programmer records every request. ParsePackageInfo, BuildWriterConfigBlock and
 * TakeDownloadSnapshot are tested directly. Full downloads run through the fixture, whose controls
 * and desktop collect status lines, control states and message boxes. Faults injected into the
 * programmer show which message ends a download at each area, and that nothing after the failing
 * area is sent.
 */
#include "DownloadFixture.h"

#include "link/WriterConfig.h"

using sim::CommandId;
using sim::Fault;
using sim::FaultKind;

// Registered so that FaultKind can be a QTest data column in the failure table.
Q_DECLARE_METATYPE(sim::FaultKind)

namespace {

// Codes sent under command class 0xF5: one for each area, plus the closing status query. Commands
// and fixture.Command pair each code with that class.
constexpr std::uint8_t kConfigure = 0xB1;
constexpr std::uint8_t kProgram = 0xB2;
constexpr std::uint8_t kOption = 0xB3;
constexpr std::uint8_t kData = 0xB4;
constexpr std::uint8_t kStatus = 0x42;

// The expected closing status lines: the first after a full download, the second after
// download(1), which only configures.
const QString kUserProgramDone = QStringLiteral("加载用户程序成功！请按烧录器按钮进行芯片烧录！");
const QString kConfigureDone = QStringLiteral("配置烧录器成功！请打开烧录文件并下载至烧录器！");

// A chip whose checksum operations give fixed, distinct values.
class FixedSumsChip : public BaseChip {
public:
    FixedSumsChip() : BaseChip(0) {}
    void EditOptions(platform::Controls&) override {}
    std::uint32_t GetProgramChecksum() override { return 0x00011234; }
    std::uint32_t GetProgramSum() override { return 0xABCD; }
    std::uint32_t GetOptionChecksum() override { return 0x0102; }
    std::uint32_t GetOptionSum() override { return 0x0304; }
    std::uint32_t GetDataChecksum() override { return 0x0506; }
    std::uint32_t GetDataSum() override { return 0x0708; }
    // 0xEEEE appears nowhere in the expected block, so the byte test shows that the block takes
    // GetCheckCode(false) and GetCheckCode2(0).
    std::uint32_t GetCheckCode(bool withOption) override { return withOption ? 0xEEEE : 0x0A0B; }
    std::uint32_t GetCheckCode2(int flag) override { return flag == 0 ? 0x0C0D : 0xEEEE; }

protected:
    // Loading always reports LoadOk, so the file step never stops a download that uses this chip.
    LoadResult LoadProgramFile(platform::Controls&, const ProgramFile&) override { return LoadOk; }
};

QByteArray Report(std::initializer_list<int> head)
{
    // A report is 65 bytes. Byte 0 is 0 in every request compared here, and the 64 bytes after it
    // carry the payload. The head is written from byte 0 on and the rest stays zero.
    QByteArray report(65, '\0');
    Put(report, 0, head);
    return report;
}

// The class and code of each request that is not a data report of an area.
QList<QByteArray> Commands(const QList<QByteArray>& requests)
{
    QList<QByteArray> commands;
    for (const QByteArray& request : requests) {
        // In a command report, byte 1 is the class 0xF5 and byte 2 is its code. Area data starts
        // right after byte 0, so this filter relies on the data reports in these tests not
        // starting with 0xF5.
        if (request[1] == char(0xF5))
            commands << request.mid(1, 2);
    }
    return commands;
}

}  // namespace

class TestDownload : public QObject {
    Q_OBJECT

private slots:
    // Clears the shared link globals so that settings written by one test do not carry into the
    // next.
    void init() { ResetLinkState(); }

    void packageInformationRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        // Each comma-separated part becomes one byte of a 16-byte field. An empty part gives 0 but
        // keeps its place, so "10,20,,30" becomes 0a 14 00 1e and the rest is zero.
        QTest::addRow("empty part") << "10,20,,30" << QByteArray::fromHex("0a14001e000000000000000000000000");
        // Parts past the sixteenth are dropped.
        QTest::addRow("more than 16") << "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18"
                                      << QByteArray::fromHex("0102030405060708090a0b0c0d0e0f10");
        QTest::addRow("empty text") << "" << QByteArray::fromHex("00000000000000000000000000000000");
        QTest::addRow("trailing comma") << "7,8," << QByteArray::fromHex("07080000000000000000000000000000");
        // Traced: 300 keeps its low byte 0x2C, -1 becomes 0xFF, " 12ab" reads as 12 after the
        // blank, and "x9" gives 0.
        QTest::addRow("low 8 bits, sign, blanks, junk")
            << " 300,-1, 12ab,x9" << QByteArray::fromHex("2cff0c00000000000000000000000000");
        QTest::addRow("catalogue text") << "8,1,8,7,6,4,0,0,0,0,0,0,0,0,0,0"
                                        << QByteArray::fromHex("08010807060400000000000000000000");
    }

    void packageInformationRule()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(Bytes(ParsePackageInfo(text)), bytes);
    }

    void configurationBlockIsByteExact()
    {
        // The model is longer than its 14-byte field and the package name is longer than its
        // 16-byte field, so truncation is checked as well as placement.
        SelectCatalogueRow({.model = QStringLiteral("MODEL-NAME-LONGER"), .family = 20, .subtype = 5,
                            .thirdClass = 2, .width = 8, .rom = 100, .option = 3, .eeprom = 5});
        FixedSumsChip chip;
        OfflineSettings offline;
        offline.m_wOfflineFlags = 0x0F31;
        offline.m_nLimitCount = 1000;
        offline.m_nMode = 0xAA;
        offline.m_nChannelCount = 4;
        offline.m_nVoltage = 1;
        offline.m_nSpeed = 1;
        offline.m_strPackageName = QStringLiteral("SOP8-WIDE-PACKAGE-X");
        offline.m_strPackageInfo = QStringLiteral("8,1,,300,-1");
        RollingCodeSettings rolling;
        rolling.m_nUnitCount = 2;
        rolling.m_nAddress = 0x00012345;
        rolling.m_StartUnits = {0x12, 0x34, 0, 0};
        rolling.m_EndUnits = {0xFF, 0x7F, 0, 0};
        rolling.m_nIncrement = -3;
        // The name is 72 UTF-16 units against a 64-byte field, so it is cut after 62 'x'.
        const QString fileName = QStringLiteral("程序") + QString(70, u'x');

        // From 0x0E come family, subtype, third class and width as single bytes, then rom 100 as
        // four little-endian bytes, then option 3 and eeprom 5 as two bytes each.
        QByteArray expected(192, '\0');
        Put(expected, 0x00, QByteArray("MODEL-NAME-LON"));
        Put(expected, 0x0E, {20, 5, 2, 8, 100, 0, 0, 0, 3, 0, 5, 0});
        Put(expected, 0x20, QByteArray("SOP8-WIDE-PACKAG"));
        Put(expected, 0x30, {8, 1, 0, 44, 255});
        // Each chip sum keeps its low 16 bits, little-endian: 0x00011234 becomes 34 12 and 0xABCD
        // becomes CD AB.
        Put(expected, 0x40, {0x34, 0x12, 0xCD, 0xAB, 0x02, 0x01, 0x04, 0x03, 0x06, 0x05, 0x08, 0x07});
        // The offline flags 0x0F31 as 31 0F, then the unit count 2, then the address 0x00012345 as
        // four little-endian bytes.
        Put(expected, 0x4C, {0x31, 0x0F, 2, 0x45, 0x23, 0x01, 0x00});
        // Start and end units take two bytes each, four units per set. At 0x63 the start units
        // appear again, and 0x6B holds the increment -3 as 0xFD.
        Put(expected, 0x53, {0x12, 0, 0x34, 0, 0, 0, 0, 0, 0xFF, 0, 0x7F, 0, 0, 0, 0, 0});
        Put(expected, 0x63, {0x12, 0, 0x34, 0, 0, 0, 0, 0, 0xFD});
        // The limit 1000 as E8 03 00 00, then the check codes 0x0A0B and 0x0C0D little-endian,
        // then mode 0xAA and the three one-byte settings.
        Put(expected, 0x74, {0xE8, 0x03, 0, 0, 0x0B, 0x0A, 0x0D, 0x0C, 0xAA, 1, 4, 1});
        Put(expected, 0x80, {0x0B, 0x8F});  // each UTF-16 unit narrowed to its low byte
        Put(expected, 0x82, QByteArray(62, 'x'));

        QCOMPARE(Bytes(BuildWriterConfigBlock(chip, offline, rolling, fileName)), expected);
    }

    void shortNamesAreFilled()
    {
        SelectCatalogueRow({.model = QStringLiteral("AB"), .family = 20, .rom = 4});
        FixedSumsChip chip;
        OfflineSettings offline;
        offline.m_strPackageName = QStringLiteral("SOP8");
        const WriterConfigBlock block = BuildWriterConfigBlock(chip, offline, {}, QStringLiteral("p.hex"));
        const QByteArray bytes = Bytes(block);
        // Short names are filled in two ways: the model and the file name with zero bytes, the
        // package name with spaces.
        QCOMPARE(bytes.mid(0x00, 14), QByteArray("AB") + QByteArray(12, '\0'));
        QCOMPARE(bytes.mid(0x20, 16), QByteArray("SOP8") + QByteArray(12, ' '));
        QCOMPARE(bytes.mid(0x30, 16), QByteArray(16, '\0'));  // the empty information text gives one 0
        QCOMPARE(bytes.mid(0x80, 64), QByteArray("p.hex") + QByteArray(59, '\0'));
    }

    void areasTooLargeForTheirHeadersAreRefused_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("eeprom");
        QTest::addColumn<QString>("refusal");
        // The option length must fit in one byte and the data length in two. So 256 and 65536 are
        // refused with their reason, while 255 and 65535 pass with an empty reason.
        QTest::addRow("option 256") << 256 << 0 << "选项区超过255字节，无法下载！";
        QTest::addRow("data 65536") << 0 << 65536 << "数据区超过65535字节，无法下载！";
        QTest::addRow("option 255, data 65535") << 255 << 65535 << "";
    }

    void areasTooLargeForTheirHeadersAreRefused()
    {
        QFETCH(int, option);
        QFETCH(int, eeprom);
        QFETCH(QString, refusal);
        SelectCatalogueRow({.family = 20, .rom = 64, .option = option, .eeprom = eeprom});
        FixedSumsChip chip;
        QString reason;
        // As the last row shows, a snapshot is taken even with chip index 0 and an empty file
        // name. Only its presence and the reason text are compared.
        const bool taken = TakeDownloadSnapshot(chip, 0, QString(), reason).has_value();
        QCOMPARE(taken, refusal.isEmpty());
        QCOMPARE(reason, refusal);
    }

    void downloadSendsEveryAreaByteExact()
    {
        DownloadFixture fixture;
        // Image number 7 must appear in the configuration header. Package index 0 supplies the
        // information text "10,20,,30", which shows up in the program header.
        g_OfflineSettings.m_nImageNumber = 7;
        g_OfflineSettings.m_strPackageName = QStringLiteral("SOP8");
        g_FootprintList.m_PackageNames = {QStringLiteral("SOP8")};
        g_FootprintList.m_InfoTexts = {QStringLiteral("10,20,,30")};
        g_FootprintList.m_NoteLineCounts = {0};
        g_nPackageIndex = 0;
        fixture.download();

        const QList<QByteArray> requests = fixture.requests();
        // The fixture's chip has 100 program bytes, 3 option bytes and 70 data bytes, so every
        // area is sent, in this order.
        QCOMPARE(Commands(requests),
                 QList<QByteArray>({fixture.Command(kConfigure), fixture.Command(kProgram), fixture.Command(kOption),
                                    fixture.Command(kData), fixture.Command(kStatus)}));
        // Config header and three block reports, program header and two reports, option header and
        // one report, data header and two reports, then the status query: 13 requests in all.
        QVERIFY(requests.size() >= 13);

        // Configuration header, then the block in three reports; the header's sum is the block's.
        int blockSum = 0;
        // The 192-byte block fills exactly three 64-byte reports.
        for (int i = 1; i <= 3; ++i) {
            QCOMPARE(requests[i][0], '\0');
            for (int k = 1; k <= 64; ++k)
                blockSum += std::uint8_t(requests[i][k]);
        }
        // The header carries the block's byte sum, low byte first, followed by the image number 7.
        QCOMPARE(requests[0].left(10), Report({0, 0xF5, 0xB1, 0x04, 0xC0, 0x00, blockSum & 0xFF, blockSum >> 8, 7, 0})
                                            .left(10));
        QCOMPARE(requests[0].mid(10), QByteArray(55, '\0'));
        // The block's model field starts at payload byte 1 of the first block report.
        QCOMPARE(requests[1].mid(1, 14), QByteArray("VQ20TEST") + QByteArray(6, '\0'));

        // Program header: 100 bytes, codes 20 1 0, checksum and sum 5050 = 0x13BA, option 0x60.
        QByteArray programHeader = Report({0, 0xF5, 0xB2, 0x18, 0x00, 0x64, 20, 1, 0x13, 0xBA, 0x00, 0x60});
        // The program header repeats the model, the sums, the package name padded to 16 bytes with
        // spaces, and the parsed information bytes.
        Put(programHeader, 12, QByteArray("VQ20TEST"));
        Put(programHeader, 26, {0, 0, 0, 0x13, 0xBA, 0x00, 0x60});
        Put(programHeader, 33, QByteArray(16, ' '));
        Put(programHeader, 49, {10, 20, 0, 30});
        QCOMPARE(requests[4], programHeader);
        QByteArray first(65, '\0');
        QByteArray last(65, '\0');
        // The fixture's program bytes run from 1 to 100. The first report carries 1 to 64 and the
        // second carries 65 to 100.
        for (int i = 1; i <= 64; ++i)
            first[i] = char(i);
        for (int i = 1; i <= 36; ++i)
            last[i] = char(64 + i);  // the remaining 36 bytes, then zero filler
        QCOMPARE(requests[5], first);
        QCOMPARE(requests[6], last);

        QCOMPARE(requests[7], Report({0, 0xF5, 0xB3, 3}));
        // 0x10 + 0x20 + 0x30 = 0x60, the option sum that the program header carries.
        QCOMPARE(requests[8], Report({0, 0x10, 0x20, 0x30}));
        QCOMPARE(requests[9], Report({0, 0xF5, 0xB4, 0x02, 0x00, 70}));
        // 70 data bytes of 0x02 are split 64 + 6. Their sum, 140 = 0x8C, appears in the status
        // text checked by the next test.
        QCOMPARE(requests[10], QByteArray(1, '\0') + QByteArray(64, '\x02'));
        QCOMPARE(requests[11], QByteArray(1, '\0') + QByteArray(6, '\x02') + QByteArray(58, '\0'));

        // A complete download leaves one closing line, the percent at 100 and the device shown as
        // connected.
        QCOMPARE(fixture.controls.statusLines(), QStringList{kUserProgramDone});
        QCOMPARE(fixture.controls.state(IDC_PERCENT).text, QStringLiteral("100"));
        QCOMPARE(fixture.controls.state(IDC_DEVICE_STATE).text, QStringLiteral("设备已连接"));
        QVERIFY(!fixture.controls.state(IDC_MCU_LIST).enabled);  // the worker's end restores it
    }

    void statusShowsWhatWasDownloaded()
    {
        DownloadFixture fixture;
        g_OfflineSettings.m_nImageNumber = 5;
        g_OfflineSettings.m_wOfflineFlags = 0x0F00;
        g_OfflineSettings.m_strPackageName = QStringLiteral("SOP8");
        fixture.download();

        const QStringList info = fixture.controls.lines(IDC_PROGRAMMER_INFO);
        // After the first two lines come the model and the package, then the three sums traced
        // above (5050 = 0x13BA, 0x60 and 0x8C), then rolling code off and a success count of zero.
        QCOMPARE(info.mid(2), QStringList({"MCU名称：VQ20TEST", "MCU封装：SOP8", "程序校验和：0x13BA",
                                           "选项校验和：0x0060", "数据校验和：0x008C", "滚动码：关",
                                           "当前烧录成功计数：0"}));
        const sim::SimState state = fixture.state();
        QCOMPARE(state.currentSlot, 5);
        // The programmer stores the offline flags and keeps each image in the slot given by the
        // image number, so slot 0 stays empty.
        QCOMPARE(state.imageFlags, std::uint16_t(0x0F00));
        const sim::SimImageSlot& slot = state.imageSlots[5];
        QCOMPARE(slot.program.size(), 100);
        QCOMPARE(slot.program.at(99), char(100));
        QCOMPARE(slot.option, QByteArray("\x10\x20\x30"));
        QCOMPARE(slot.data, QByteArray(70, '\x02'));
        QVERIFY(state.imageSlots[0].program.isEmpty());
    }

    void eachSlotKeepsItsImage()
    {
        DownloadFixture fixture;
        g_OfflineSettings.m_nImageNumber = 2;
        fixture.download();
        g_OfflineSettings.m_nImageNumber = 9;
        // The second image is all 0x01, so its sum is 100 × 1 = 100. Slot 2 still ends with byte
        // 100 from the first download.
        std::ranges::fill(g_pChip->ProgramImage(), 0x01);
        fixture.download();

        const sim::SimState state = fixture.state();
        QCOMPARE(state.currentSlot, 9);
        QCOMPARE(state.programSum, std::uint16_t(100));
        QCOMPARE(state.imageSlots[2].program.at(99), char(100));
        QCOMPARE(state.imageSlots[9].program, QByteArray(100, '\x01'));
    }

    void configureOnlyClosingLine()
    {
        DownloadFixture fixture;
        // download(1) sends the configuration only and shows only the configure closing line.
        fixture.download(1);
        QCOMPARE(fixture.controls.statusLines(), QStringList{kConfigureDone});
    }

    void hardwareVersion100SendsNoConfiguration()
    {
        // At hardware version 100 the configuration block is skipped. The program header becomes
        // request 0, and its bytes 4 and 5 carry the length 64 as 00 40.
        DownloadFixture fixture({.model = QStringLiteral("VQ20TEST"), .family = 20, .width = 8, .rom = 64}, 100);
        fixture.download();
        QCOMPARE(Commands(fixture.requests()),
                 QList<QByteArray>({fixture.Command(kProgram), fixture.Command(kStatus)}));
        QCOMPARE(fixture.requests()[0].mid(4, 2), QByteArray::fromHex("0040"));
        QCOMPARE(fixture.controls.statusLines(), QStringList{kUserProgramDone});
        // Without a block the programmer names its image from the program header.
        QCOMPARE(fixture.state().imageModel, QByteArray("VQ20TEST"));
    }

    void noOptionOrDataAreaNoExchange()
    {
        // With no option or data sizes, only the configuration and program areas are sent: 1 + 3
        // block reports, 1 + 2 for the 128 program bytes, and 1 status query.
        DownloadFixture fixture({.model = QStringLiteral("VQ20TEST"), .family = 20, .width = 8, .rom = 128});
        fixture.download();
        QCOMPARE(Commands(fixture.requests()),
                 QList<QByteArray>({fixture.Command(kConfigure), fixture.Command(kProgram), fixture.Command(kStatus)}));
        QCOMPARE(fixture.requests().size(), 1 + 3 + 1 + 2 + 1);
    }

    void failuresEndTheDownloadWithTheirMessage_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<FaultKind>("fault");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("box");
        const QString configError = QStringLiteral("配置烧录器错误！");
        // Configuration faults end with a message box and no status line. Area faults end with a
        // status line and no box.
        QTest::addRow("configuration sum") << int(kConfigure) << FaultKind::WrongChecksum << 0 << "" << configError;
        QTest::addRow("configuration silent") << int(kConfigure) << FaultKind::NoReply << 0 << "" << configError;
        QTest::addRow("configuration removed") << int(kConfigure) << FaultKind::RemovalInData << 2 << ""
                                               << configError;
        QTest::addRow("program sum") << int(kProgram) << FaultKind::WrongChecksum << 0
                                     << "下载程序区CheckSum校验失败！" << "";
        QTest::addRow("program silent") << int(kProgram) << FaultKind::NoReply << 0 << "下载程序区通信失败！" << "";
        QTest::addRow("program short") << int(kProgram) << FaultKind::ShortReport << 10 << "下载程序区通信失败！"
                                       << "";
        QTest::addRow("program removed") << int(kProgram) << FaultKind::RemovalInData << 1 << "下载程序区通信失败！"
                                         << "";
        QTest::addRow("option sum") << int(kOption) << FaultKind::WrongChecksum << 0
                                    << "下载选项区CheckSum校验失败！" << "";
        QTest::addRow("option silent") << int(kOption) << FaultKind::NoReply << 0 << "下载选项区通信失败！" << "";
        QTest::addRow("option short") << int(kOption) << FaultKind::ShortReport << 3 << "下载选项区通信失败！" << "";
        QTest::addRow("data sum") << int(kData) << FaultKind::WrongChecksum << 0 << "下载数据区CheckSum校验失败！"
                                  << "";
        QTest::addRow("data removed") << int(kData) << FaultKind::RemovalInData << 1 << "下载数据区通信失败！" << "";
    }

    void failuresEndTheDownloadWithTheirMessage()
    {
        QFETCH(int, code);
        QFETCH(FaultKind, fault);
        QFETCH(int, length);
        QFETCH(QString, line);
        QFETCH(QString, box);
        DownloadFixture fixture;
        // The fault is tied to one command, class 0xF5 with the area's code, so earlier areas are
        // sent without it.
        InjectFault(*fixture.programmer, Fault{fault, CommandId{0xF5, std::uint8_t(code)}, length});
        fixture.download();

        QCOMPARE(fixture.controls.statusLines(), line.isEmpty() ? QStringList() : QStringList{line});
        QCOMPARE(fixture.desktop.messageTexts(), box.isEmpty() ? QStringList() : QStringList{box});
        if (!box.isEmpty())
            QCOMPARE(fixture.desktop.messages().first().caption, QStringLiteral("错误！"));
        // Nothing after the failing area: no later area and no status query.
        QCOMPARE(Commands(fixture.requests()).last(), fixture.Command(std::uint8_t(code)));
        // A failed download never shows 100 percent.
        QVERIFY(fixture.controls.state(IDC_PERCENT).text != QStringLiteral("100"));
    }

    void noProgrammerNoDownload()
    {
        DownloadFixture fixture;
        // The programmer is pulled out and the controls are replaced, so only what this download
        // writes is compared.
        fixture.pullOut(fixture.programmer);
        fixture.controls = platform::MemoryControls{};
        fixture.download();
        QCOMPARE(fixture.controls.statusLines(), QStringList{"请检查设备是否连接！"});
        QCOMPARE(fixture.controls.state(IDC_DEVICE_STATE).text, QStringLiteral("请检查设备是否连接"));
        QVERIFY(fixture.requests().isEmpty());
    }
};

QTEST_MAIN(TestDownload)
#include "tst_download.moc"
