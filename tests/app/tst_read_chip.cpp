/*
 * Drives the main window's read-chip command against a simulated programmer and checks what it
 * asks for and what it stores. Each test first sets the programmer's stored model and current
 * image slot, then hands it to a MainWindowFixture. It clears the programmer's trace and runs
 * ID_READ_CHIP through ReadChip, which waits until the transfer ends. The checks cover the read
 * requests sent (those with byte 1 equal to 0xF2), the status lines and messages, the chip's
 * program, option and data images, and the g_bReadFromChip and g_bFileLoaded flags. The failure,
 * cancel and chip-replacement cases check that nothing read is stored.
 */
#include "MainWindowFixture.h"

#include "chip/core/ChipFactory.h"
#include "resources/ControlIds.h"

#include <QComboBox>
#include <QListWidget>

using sim::CommandId;
using sim::FaultKind;

Q_DECLARE_METATYPE(sim::FaultKind)

namespace {

// This is the success line a finished read adds to the status list. It starts with a line break,
// and tests compare it with the last status line.
const QString kSucceeded = QStringLiteral("\r\n读出芯片成功！");
// Refusal shown when the programmer's stored image is for a different type than the one selected.
const QString kOtherModel = QStringLiteral("选择型号与烧录器中不同，请先执行下载操作！");

// What the programmer's current image slot holds.
struct Areas {
    QByteArray program;
    QByteArray option;
    QByteArray data;
};

// `size` bytes of 0x01, the first one 0x5A.
QByteArray Area(int size, char fill = 0x01)
{
    // The 0x5A first byte marks where an area starts, so a shifted copy would show. For size 0 the
    // array stays empty.
    QByteArray bytes(size, fill);
    if (size > 0)
        bytes[0] = 0x5A;
    return bytes;
}

std::shared_ptr<sim::SimProgrammer> Programmer(const QByteArray& storedModel, const Areas& areas = {},
                                               sim::SimIdentity identity = sim::SimIdentity::Current)
{
    auto programmer = std::make_shared<sim::SimProgrammer>();
    // The state is taken as a local value and written back with setState, so the edits take effect
    // only through that call.
    sim::SimState state = programmer->state();
    state.identity = identity;
    // The window picks this stored model name when the fixture starts, as
    // readsEveryAreaOfEachChipClass checks.
    state.imageModel = storedModel;
    // Only the slot at currentSlot is filled, and the other slots keep their default contents.
    sim::SimImageSlot& slot = state.imageSlots[std::size_t(state.currentSlot)];
    slot.program = areas.program;
    slot.option = areas.option;
    slot.data = areas.data;
    programmer->setState(state);
    return programmer;
}

QByteArray Bytes(std::span<const std::uint8_t> image)
{
    return QByteArray(reinterpret_cast<const char*>(image.data()), qsizetype(image.size()));
}

// The read-back requests written, bytes 1..9 each.
QList<QByteArray> ReadRequests(const sim::SimProgrammer& programmer)
{
    QList<QByteArray> found;
    for (const QByteArray& request : programmer.requests()) {
        // Keeps the requests whose byte 1 is 0xF2 and returns bytes 1 to 9 of each, the part the
        // expected rows spell out.
        if (std::uint8_t(request[1]) == 0xF2)
            found.append(request.mid(1, 9));
    }
    return found;
}

// A catalogue with one row of the given sizes.
QString WriteCatalogue(const QString& directory, const QString& model, int family, int subtype, int rom,
                       int eeprom)
{
    // Writes a one-row catalogue with no option area and third class 0, so a test controls the
    // program and data sizes.
    const QString path = QDir(directory).filePath(QStringLiteral("catalogue.xml"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<MCU_TypeSetting><MCU_Type>"
                              "<MCU_ChipName>%1</MCU_ChipName><MCU_Model>%1</MCU_Model><MCU_Class>%2</MCU_Class>"
                              "<MCU_SubClass>%3</MCU_SubClass><MCU_InsWidth>8</MCU_InsWidth><ROM_Size>%4</ROM_Size>"
                              "<Option_Size>0</Option_Size><EEPROM_Size>%5</EEPROM_Size>"
                              "<Writer_Boarde>1</Writer_Boarde><Packaging_Num>1</Packaging_Num>"
                              "<MCU_ThirdClass>0</MCU_ThirdClass>"
                              "<Footprint name=\"DIP8\" note1=\"\" note2=\"\" note3=\"\">8,1,8,7,6,4,0,0,0,0,0,0,0,0,0,0"
                              "</Footprint></MCU_Type></MCU_TypeSetting>\n")
                   .arg(model)
                   .arg(family)
                   .arg(subtype)
                   .arg(rom)
                   .arg(eeprom)
                   .toUtf8());
    // The QFile closes when this function returns, so the catalogue is complete before the caller
    // opens it.
    return path;
}

void ReadChip(MainWindowFixture& fixture)
{
    // OnCommand starts the transfer and returns at once. The helper then waits for transferRunning
    // to turn false, so the checks see the finished read.
    fixture.window->OnCommand(ID_READ_CHIP);
    QVERIFY(ProcessEventsUntil([&] { return !fixture.window->transferRunning(); }));
}

}  // namespace

class TestReadChip : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetWindowGlobals(); }

    void readsEveryAreaOfEachChipClass_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("programBytes");
        QTest::addColumn<int>("optionBytes");
        QTest::addColumn<int>("dataBytes");
        QTest::addColumn<QList<QByteArray>>("requests");

        QTest::newRow("C51Chip") << "C5120A" << 8192 << 0 << 0
                                 << QList<QByteArray>{QByteArray("\xF2\x81\x06\x20\x00\x00\x00\x14\x01", 9)};
        QTest::newRow("Chip_VQ1302") << "VQ1302" << 8192 << 0 << 0
                                     << QList<QByteArray>{QByteArray("\xF2\x81\x06\x20\x00\x00\x00\x33\x01", 9)};
        QTest::newRow("Chip_VQ21503") << "VQ21503" << 16384 << 0 << 512
                                      << QList<QByteArray>{QByteArray("\xF2\x81\x06\x40\x00\x00\x00\x20\x01", 9),
                                                           QByteArray("\xF2\x83\x02\x02\x00\x00\x00\x00\x00", 9)};
        QTest::newRow("Chip_VQ1527") << "VQ1527" << 16384 << 32 << 0
                                     << QList<QByteArray>{QByteArray("\xF2\x81\x06\x40\x00\x00\x00\x33\x02", 9),
                                                          QByteArray("\xF2\x82\x20\x00\x00\x00\x00\x00\x00", 9)};
        QTest::newRow("HTChip") << "HT1001" << 2048 << 64 << 0
                                << QList<QByteArray>{QByteArray("\xF2\x81\x06\x08\x00\x00\x00\x0C\x01", 9),
                                                     QByteArray("\xF2\x82\x40\x00\x00\x00\x00\x00\x00", 9)};
        QTest::newRow("Chip_VQ1618") << "VQ1618" << 8192 << 64 << 256
                                     << QList<QByteArray>{QByteArray("\xF2\x81\x06\x20\x00\x00\x00\x0C\x13", 9),
                                                          QByteArray("\xF2\x82\x40\x00\x00\x00\x00\x00\x00", 9),
                                                          QByteArray("\xF2\x83\x02\x01\x00\x00\x00\x00\x00", 9)};
        QTest::newRow("SAMChip") << "SAM8003" << 4096 << 0 << 0
                                 << QList<QByteArray>{QByteArray("\xF2\x81\x06\x10\x00\x00\x00\x0D\x03", 9)};
        QTest::newRow("CMSChip") << "CM1401" << 4096 << 16 << 0
                                 << QList<QByteArray>{QByteArray("\xF2\x81\x06\x10\x00\x00\x00\x0F\x01", 9),
                                                      QByteArray("\xF2\x82\x10\x00\x00\x00\x00\x00\x00", 9)};
        QTest::newRow("IRChip") << "IR1003" << 2048 << 0 << 0
                                << QList<QByteArray>{QByteArray("\xF2\x81\x06\x08\x00\x00\x00\x11\x03", 9)};
        QTest::newRow("RLChip") << "RL1001" << 1024 << 0 << 0
                                << QList<QByteArray>{QByteArray("\xF2\x81\x06\x04\x00\x00\x00\x12\x01", 9)};
        QTest::newRow("TENX with data") << "VQ19A15" << 8192 << 32 << 128
                                        << QList<QByteArray>{QByteArray("\xF2\x81\x06\x20\x00\x00\x00\x13\x07", 9),
                                                             QByteArray("\xF2\x82\x20\x00\x00\x00\x00\x00\x00", 9),
                                                             QByteArray("\xF2\x83\x02\x00\x80\x00\x00\x00\x00", 9)};
        QTest::newRow("Chip_SN2501B") << "SN2501B" << 2048 << 0 << 0
                                      << QList<QByteArray>{QByteArray("\xF2\x81\x06\x08\x00\x00\x00\x0A\x01", 9)};
        QTest::newRow("Chip_VQ19A01") << "VQ19A01" << 2048 << 32 << 0
                                      << QList<QByteArray>{QByteArray("\xF2\x81\x06\x08\x00\x00\x00\x0A\x0C", 9),
                                                           QByteArray("\xF2\x82\x20\x00\x00\x00\x00\x00\x00", 9)};
    }

    void readsEveryAreaOfEachChipClass()
    {
        QFETCH(QString, model);
        QFETCH(int, programBytes);
        QFETCH(int, optionBytes);
        QFETCH(int, dataBytes);
        QFETCH(QList<QByteArray>, requests);

        // More than the chip's areas: only their sizes are asked for.
        const Areas areas{Area(programBytes + 64), QByteArray(optionBytes + 10, 0x00),
                                       Area(dataBytes + 64, 0x02)};
        const auto programmer = Programmer(model.toLatin1(), areas);
        MainWindowFixture fixture(QStringLiteral(RESOURCES_DIR "/MCU_TYPEDATA.xml"), programmer);
        QVERIFY(g_pChip);
        QCOMPARE(g_pChip->m_strModel, model);
        // A file is marked as loaded so the test can see a successful read clear that flag and set
        // g_bReadFromChip instead.
        g_bFileLoaded = 1;
        // Clearing the trace drops the traffic from the fixture's start-up, leaving only the
        // read's requests.
        programmer->clearTrace();
        ReadChip(fixture);

        // The one message is the confirmation that names the model and warns that the open code
        // data will be overwritten.
        QCOMPARE(fixture.desktop.messageTexts(),
                 QStringList{QStringLiteral("MCU类型：%1\r\n此操作将覆盖已打开的代码数据！").arg(model)});
        // There is one request per non-empty area, in program, option, data order, and areas of
        // size zero are never asked for.
        QCOMPARE(ReadRequests(*programmer), requests);
        QCOMPARE(StatusLines(*fixture.window).last(), kSucceeded);
        QCOMPARE(fixture.window->text(IDC_PERCENT), QStringLiteral("100"));
        QCOMPARE(g_bReadFromChip.load(), 1);
        QCOMPARE(g_bFileLoaded.load(), 0);

        const auto program = g_pChip->ProgramImage();
        // The stored image has the chip's size, so the extra bytes in the programmer's slot are
        // never taken.
        QCOMPARE(int(program.size()), programBytes);
        QCOMPARE(program[0], std::uint8_t(0x5A));
        // An interior byte must carry the 0x01 fill, showing the whole area came across and not
        // just its start.
        QCOMPARE(program[programBytes - 9], std::uint8_t(0x01));
        QCOMPARE(Bytes(g_pChip->OptionImage()), QByteArray(optionBytes, 0x00));
        QCOMPARE(Bytes(g_pChip->DataImage()), Area(dataBytes, 0x02));
        // The toolbar and the list are back.
        QVERIFY(fixture.window->control(IDC_MCU_LIST)->isEnabled());
        QVERIFY(fixture.window->toolbarAction(ID_OPEN_FILE)->isEnabled());
    }

    // Only the remaining bytes of the last report are stored.
    void areasThatAreNotWholeReports()
    {
        QTemporaryDir directory;
        // A catalogue of its own gives VQ21503 a 1000-byte program and a 100-byte data area,
        // neither a whole number of reports.
        const QString catalogue = WriteCatalogue(directory.path(), QStringLiteral("VQ21503"), 32, 1, 1000, 100);
        QByteArray program = Area(1000, 0x03);
        // A different fill follows each area for 64 bytes, so storing more than the catalogue size
        // would show up as 0x44 or 0x66 bytes.
        program += QByteArray(64, 0x44);
        QByteArray data = Area(100, 0x05);
        data += QByteArray(64, 0x66);
        const auto programmer = Programmer("VQ21503", {program, {}, data});
        MainWindowFixture fixture(catalogue, programmer);
        QVERIFY(g_pChip);
        programmer->clearTrace();
        ReadChip(fixture);

        QCOMPARE(ReadRequests(*programmer), QList<QByteArray>({QByteArray("\xF2\x81\x06\x03\xE8\x00\x00\x20\x01", 9),
                                                               QByteArray("\xF2\x83\x02\x00\x64\x00\x00\x00\x00", 9)}));
        int replies = 0;
        for (const sim::TraceEntry& entry : programmer->trace())
            replies += entry.direction == sim::TraceEntry::Direction::ToHost;
        // Counts the replies to the host: 16 carry the 1000 program bytes and 2 carry the 100 data
        // bytes, each area ending in a partly used reply.
        QCOMPARE(replies, 16 + 2);
        QCOMPARE(Bytes(g_pChip->ProgramImage()), Area(1000, 0x03));
        QCOMPARE(Bytes(g_pChip->DataImage()), Area(100, 0x05));
        QCOMPARE(StatusLines(*fixture.window).last(), kSucceeded);
    }

    // The record's family code and subtype against the selected model's.
    void refusals_data()
    {
        QTest::addColumn<QByteArray>("storedModel");
        QTest::addColumn<int>("imageClass");  // -1: as decoded
        QTest::addColumn<int>("imageSubClass");
        QTest::addColumn<QString>("message");

        // Overwriting the image class the programmer reported makes its record disagree with the
        // selected model, so the read is refused before any request goes out.
        QTest::newRow("same family, other subtype") << QByteArray("VQ1527") << 51 << 3 << kOtherModel;
        QTest::newRow("bootloader record") << QByteArray("VQ1302") << 0 << 0 << kOtherModel;
        // An empty stored model leaves no type selected, which is refused with its own message.
        QTest::newRow("no type selected") << QByteArray() << -1 << -1 << "请选择MCU类型！";
    }

    void refusals()
    {
        QFETCH(QByteArray, storedModel);
        QFETCH(int, imageClass);
        QFETCH(int, imageSubClass);
        QFETCH(QString, message);
        const auto programmer = Programmer(storedModel, {Area(16384), {}, {}});
        MainWindowFixture fixture(QStringLiteral(RESOURCES_DIR "/MCU_TYPEDATA.xml"), programmer);
        // Only the class fields of the current status change, and everything else stays as the
        // fixture read it.
        if (imageClass >= 0) {
            ProgrammerStatus status = CurrentProgrammerStatus();
            status.m_nImageClass = std::uint8_t(imageClass);
            status.m_nImageSubClass = std::uint8_t(imageSubClass);
            SetProgrammerStatus(status);
        }
        // The fixture's own start-up messages are cleared, leaving only the refusal to compare.
        fixture.desktop.clear();
        programmer->clearTrace();
        ReadChip(fixture);

        QCOMPARE(fixture.desktop.messageTexts(), QStringList{message});
        QCOMPARE(fixture.desktop.messages().first().caption, QStringLiteral("提示"));
        // A refusal sends no read request at all.
        QVERIFY(ReadRequests(*programmer).isEmpty());
    }

    void withoutProgrammer()
    {
        // With no programmer, the read stops at the connection check. Only the status list and the
        // device-state text report it, and no message box appears.
        MainWindowFixture fixture;
        ReadChip(fixture);
        QCOMPARE(StatusLines(*fixture.window).last(), QStringLiteral("请检查设备是否连接！"));
        QCOMPARE(fixture.window->text(IDC_DEVICE_STATE), QStringLiteral("请检查设备是否连接"));
        QVERIFY(fixture.desktop.messages().isEmpty());
    }

    void cancelReadsNothing()
    {
        const auto programmer = Programmer("VQ1302", {Area(8192), {}, {}});
        MainWindowFixture fixture(QStringLiteral(RESOURCES_DIR "/MCU_TYPEDATA.xml"), programmer);
        const QByteArray before = Bytes(g_pChip->ProgramImage());
        // Cancel answers the overwrite confirmation, and that must stop the read before any
        // request is sent.
        fixture.desktop.queueAnswer(platform::MessageAnswer::Cancel);
        programmer->clearTrace();
        ReadChip(fixture);

        QVERIFY(ReadRequests(*programmer).isEmpty());
        QCOMPARE(Bytes(g_pChip->ProgramImage()), before);
        QCOMPARE(g_bReadFromChip.load(), 0);
    }

    // A failed area leaves every image as it was.
    void aFailureLeavesTheImages_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("code");
        QTest::addColumn<sim::FaultKind>("fault");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("line");

        // Command codes 0x81, 0x82 and 0x83 carry the program, option and data reads, matching the
        // area named in each expected status line.
        QTest::newRow("program area, short report") << "VQ1527" << 0x81 << FaultKind::ShortReport << 10
                                                    << "读取IC程序区通信失败！";
        QTest::newRow("option area, no reply") << "VQ1527" << 0x82 << FaultKind::NoReply << 0
                                               << "读取IC选项区通信失败！";
        QTest::newRow("data area, missing reports") << "VQ21503" << 0x83 << FaultKind::MissingReports << 3
                                                    << "读取IC数据区通信失败！";
    }

    void aFailureLeavesTheImages()
    {
        QFETCH(QString, model);
        QFETCH(int, code);
        QFETCH(sim::FaultKind, fault);
        QFETCH(int, length);
        QFETCH(QString, line);
        const auto programmer = Programmer(model.toLatin1(), {Area(16384), QByteArray(32, 0x11), Area(512)});
        MainWindowFixture fixture(QStringLiteral(RESOURCES_DIR "/MCU_TYPEDATA.xml"), programmer);
        const QByteArray program = Bytes(g_pChip->ProgramImage());
        const QByteArray option = Bytes(g_pChip->OptionImage());
        const QByteArray data = Bytes(g_pChip->DataImage());
        // Both flags start set, so the test can see a failure clear the read-from-chip flag while
        // the file-loaded flag stays.
        g_bReadFromChip = 1;
        g_bFileLoaded = 1;
        // The fault hits only the request with this command, so areas read before it succeed. The
        // images must still not change, so nothing read is stored until every area has been read.
        InjectFault(*programmer, {fault, CommandId{0xF2, std::uint8_t(code)}, length});
        ReadChip(fixture);

        QCOMPARE(StatusLines(*fixture.window).last(), line);
        QCOMPARE(Bytes(g_pChip->ProgramImage()), program);
        QCOMPARE(Bytes(g_pChip->OptionImage()), option);
        QCOMPARE(Bytes(g_pChip->DataImage()), data);
        QCOMPARE(g_bReadFromChip.load(), 0);
        QCOMPARE(g_bFileLoaded.load(), 1);
        QVERIFY(fixture.window->control(IDC_MCU_LIST)->isEnabled());
    }

    // The chip object is replaced while the read-back runs, by a new one of
    // the same model (it may even come to the same address): the areas read
    // for the old one are not taken, and the status list says so.
    void aReadBackForAReplacedChipSaysSo()
    {
        const auto programmer = Programmer("VQ1302", {Area(8192), {}, {}});
        MainWindowFixture fixture(QStringLiteral(RESOURCES_DIR "/MCU_TYPEDATA.xml"), programmer);
        // The program read's reply is held back, which keeps the transfer running while the chip
        // is swapped.
        programmer->injectFault({FaultKind::HeldReply, CommandId{0xF2, 0x81}, 0});
        fixture.window->OnCommand(ID_READ_CHIP);
        QVERIFY(fixture.window->transferRunning());
        // Makes a new chip object for the same selected type while the read is still in flight.
        QVERIFY(CreateChipForSelectedType(*fixture.window));
        // Waits until the held read is really pending, so that releasing it lets the transfer
        // finish.
        QTRY_COMPARE_WITH_TIMEOUT(programmer->readsWaiting(), 1, kEventWaitMs);
        programmer->releaseHeldReplies();
        QTRY_VERIFY_WITH_TIMEOUT(!fixture.window->transferRunning(), kEventWaitMs);

        QCOMPARE(StatusLines(*fixture.window).last(), QStringLiteral("芯片型号已更改，读出的数据未载入！"));
        QVERIFY(!StatusLines(*fixture.window).contains(kSucceeded));
        // The new chip keeps its blank image, and none of the program read for the old chip
        // reaches it.
        QCOMPARE(Bytes(g_pChip->ProgramImage()), QByteArray(8192, char(0xFF)));
        QCOMPARE(g_bReadFromChip.load(), 0);
        QVERIFY(fixture.window->control(IDC_MCU_LIST)->isEnabled());
    }

    // A protected chip's program reads back blank.
    void theReadBackRulesRunOnce()
    {
        QByteArray option(32, 0x00);
        option[31] = char(0x80);  // user code protected
        const auto programmer = Programmer("VQ1527", {Area(16384), option, {}});
        MainWindowFixture fixture(QStringLiteral(RESOURCES_DIR "/MCU_TYPEDATA.xml"), programmer);
        ReadChip(fixture);

        // The protected program is stored as all 0xFF, not as the bytes held in the slot.
        QCOMPARE(Bytes(g_pChip->ProgramImage()), QByteArray(16384, char(0xFF)));
        // 16384 bytes of 0xFF sum to 0x3FC000, whose low 16 bits are the 0xC000 shown here.
        QCOMPARE(fixture.window->text(IDC_PROGRAM_CHECKSUM), QStringLiteral("0xC000"));
        // The screenshot directory may not exist yet, so mkpath creates it before the window image
        // is saved.
        QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
        fixture.window->grab().save(QStringLiteral(SCREENSHOT_DIR "/read_chip.png"));
    }
};

// QTEST_MAIN creates a full application object, which the window and its widgets need.
QTEST_MAIN(TestReadChip)
#include "tst_read_chip.moc"
