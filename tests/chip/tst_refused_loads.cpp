/*
 * Checks that a refused program load keeps the chip's images and the views drawn by the previous
 * good load, and that a section file lacking the chip's data section leaves the data page empty.
 * Each data row builds a chip from a catalogue row and loads a good file. The test then snapshots
 * the three images and every view in kViews, loads the refused file, and compares the result, the
 * desktop messages, the images and the views. Views listed in the row's `emptied` column must come
 * back empty instead of unchanged.
 */
#include "chip/core/BaseChip.h"
#include "chip/core/WorkbenchState.h"
#include "platform/MemoryControls.h"
#include "platform/ScriptedDesktop.h"
#include "resources/ControlIds.h"

#include "tests/support/CatalogueRow.h"
#include "tests/support/ChecksumFields.h"
#include "tests/support/SectionFile.h"

#include <QtTest>

#include <vector>

namespace {

// The views a load draws: the lists, the two pages and the checksum panel with its captions.
const QList<int> kViews{IDC_PROGRAM_LIST,
                        IDC_OPTION_WORD_LIST,
                        IDC_OPTION_TEXT,
                        IDC_DATA_TEXT,
                        IDC_PROGRAM_CHECKSUM,
                        IDC_OPTION_CHECKSUM,
                        IDC_TOTAL_CHECKSUM,
                        IDC_CHECK_CODE,
                        IDC_DATA_CHECKSUM,
                        IDC_MODE_CHECKSUM,
                        IDC_MODE_CHECK_CODE,
                        IDC_OPTION_CHECKSUM_LABEL,
                        IDC_TOTAL_CHECKSUM_LABEL,
                        IDC_CHECK_CODE_LABEL};
// The two listing views, which rows whose loads fail while reading a HEX file expect to be
// emptied.
const QList<int> kListings{IDC_PROGRAM_LIST, IDC_OPTION_WORD_LIST};

// A view's full state, so a check catches a change to either its text or its lines; a
// default-constructed value is the empty view expected for emptied ids.
struct ViewState {
    QString text;
    QStringList lines;
    bool operator==(const ViewState&) const = default;
};

// Reads both parts of a control, so one comparison covers text views and list views alike.
ViewState ViewOf(const platform::MemoryControls& controls, int id)
{
    return {controls.text(id), controls.lines(id)};
}

// Snapshot of the three images; the defaulted == compares them byte for byte in one step.
struct Images {
    std::vector<std::uint8_t> program, option, data;
    bool operator==(const Images&) const = default;
};

// Copies each image into its own vector, so the snapshot keeps the bytes as they were and does not
// follow later writes to the chip.
Images ImagesOf(const BaseChip& chip)
{
    return {{chip.ProgramImage().begin(), chip.ProgramImage().end()},
            {chip.OptionImage().begin(), chip.OptionImage().end()},
            {chip.DataImage().begin(), chip.DataImage().end()}};
}

// Byte i is first + i truncated to 8 bits, so runs past 256 wrap; for example Counting(4, 0x40)
// gives 40 41 42 43.
QByteArray Counting(int length, int first = 0)
{
    // Pre-sized with zeros so every index assigned below is in range.
    QByteArray bytes(length, '\0');
    for (int i = 0; i < length; ++i)
        bytes[i] = char(first + i);
    return bytes;
}

// An Intel HEX data record with its checksum, and a line end.
QByteArray HexRecord(int address, const QByteArray& data)
{
    // Record body: byte count, address high byte, address low byte, record type 0 (data), then the
    // data bytes.
    QByteArray record;
    record += char(data.size());
    record += char(address >> 8);
    record += char(address);
    record += '\0';
    record += data;
    // The checksum is the two's complement of the byte sum, so all record bytes add to 0 modulo
    // 256; HexRecord(0, "\x01") sums 01+00+00+00+01 = 2 and appends FE, giving ":0100000001FE".
    int sum = 0;
    for (char byte : record)
        sum += std::uint8_t(byte);
    record += char(-sum);
    return ':' + record.toHex().toUpper() + '\n';
}

// Intel HEX end-of-file record (type 01); a file without it is what the "no end record" rows
// refuse.
const QByteArray kHexEnd = ":00000001FF\n";

// A VQ1520 program of 0x2000 bytes whose byte `used` (0 for none) of the reserved words is 0x5A.
QByteArray Vq1520Program(int first, int used)
{
    // The first 16 bytes count up from `first`, and the rest up to 0x2000 bytes is zero.
    QByteArray program = Counting(16, first) + QByteArray(0x2000 - 16, '\0');
    // Byte 0 holds a counting byte, so 0 can mean none; the refused row sets byte 0x1FC1, which
    // lies in word 0x1FC1 / 2 = 0xFE0 when words are two bytes wide.
    if (used > 0)
        program[used] = '\x5A';
    return program;
}

}  // namespace

// Two kinds of refusal: a load that is rejected outright, and a section file that leaves the chip
// waiting for a data file.
class TestRefusedLoads : public QObject {
    Q_OBJECT
private slots:
    // Clears the workbench globals so no earlier test's read-back flag or settings reach these
    // loads.
    void init() { ResetWorkbenchState(); }

    // A refused load leaves the images of the file before, and every view shows
    // them, or is empty where the class empties it on a refusal.
    void refusedLoadShowsTheImagesKept_data()
    {
        // `row` builds the chip, the good file is loaded first, then the refused file, which must
        // return `result`, show exactly `messages` and empty only the views in `emptied`.
        QTest::addColumn<CatalogueRow>("row");
        QTest::addColumn<QString>("goodName");
        QTest::addColumn<QByteArray>("good");
        QTest::addColumn<QString>("refusedName");
        QTest::addColumn<QByteArray>("refused");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QList<int>>("emptied");

        // Both files carry 0x2000 program bytes and 64 option bytes; only the second sets a
        // reserved byte, which gives LoadNothing and leaves every view as it was.
        QTest::newRow("VQ1520, reserved words used")
            << CatalogueRow{.family = 12, .subtype = 11, .width = 14, .rom = 4096, .option = 32} << "a.otp"
            << SectionFile(Vq1520Program(1, 0), Counting(64, 0x40)) << "b.otp"
            << SectionFile(Vq1520Program(0x81, 0x1FC1), Counting(64, 0x10)) << int(LoadNothing)
            << QStringList{"0xFE0~0xFFF地址必须为空！"} << QList<int>{};
        // The second file adds a record at 0x1FF0, inside the range named in the message; the
        // checksum fields are emptied, while the lists and pages keep the first file.
        QTest::newRow("TX3729, reserved bytes used")
            << CatalogueRow{.family = 51, .subtype = 10, .width = 8, .rom = 8192, .option = 4} << "a.hex"
            << HexRecord(0, "\x01\x02\x03\x04") + kHexEnd << "b.hex"
            << HexRecord(0, "\x11\x22\x33\x44") + HexRecord(0x1FF0, "\x55") + kHexEnd << int(LoadNothing)
            << QStringList{"0x1FF0~0x1FFF地址必须为空！"} << kChecksumFields;
        // A 256-byte header, then 2048 words of 16 bits = 4096 bytes; the refused file has 4095
        // and shows no message.
        QTest::newRow("SN, one byte short")
            << CatalogueRow{.family = 10, .subtype = 4, .width = 16, .rom = 2048} << "a.sn8"
            << QByteArray(256, '\0') + Counting(4096, 3) << "b.sn8" << QByteArray(256, '\0') + Counting(4095, 7)
            << int(LoadWrongLength) << QStringList{} << kChecksumFields;
        // The refused file has a data record but no end record; besides the checksum fields, both
        // listings are emptied.
        QTest::newRow("TENX, no end record after a record")
            << CatalogueRow{.family = 19, .subtype = 1, .width = 14, .rom = 1024, .option = 16} << "a.hex"
            << HexRecord(0, "\x34\x12\x34\x12") + kHexEnd << "b.hex" << HexRecord(0, "\x78\x06\x78\x06")
            << int(LoadWrongLength) << QStringList{"无效的HEX文件！"} << kChecksumFields + kListings;
        // An 11-byte header, then 2048 program bytes; one byte short gives LoadNothing here rather
        // than LoadWrongLength.
        QTest::newRow("FL, one byte short")
            << CatalogueRow{.family = 11, .subtype = 1, .width = 13, .rom = 1024, .option = 8} << "a.ftc"
            << QByteArray(11, '\0') + Counting(2048, 5) << "b.ftc" << QByteArray(11, '\0') + Counting(2047, 9)
            << int(LoadNothing) << QStringList{} << kChecksumFields;
        // The fields stay: a SAM load empties them only after a successful read.
        QTest::newRow("SAM, no end record after a record")
            << CatalogueRow{.family = 13, .subtype = 0, .width = 8, .rom = 64} << "a.hex"
            << HexRecord(0, "\x01") + kHexEnd << "b.hex" << HexRecord(0, "\x02") << int(LoadWrongLength)
            << QStringList{"无效的HEX文件！"} << kListings;
    }

    void refusedLoadShowsTheImagesKept()
    {
        QFETCH(CatalogueRow, row);
        QFETCH(QString, goodName);
        QFETCH(QByteArray, good);
        QFETCH(QString, refusedName);
        QFETCH(QByteArray, refused);
        QFETCH(int, result);
        QFETCH(QStringList, messages);
        QFETCH(QList<int>, emptied);
        // BuildChipForRow can return null, which the next line turns into a test failure rather
        // than a crash.
        const std::unique_ptr<BaseChip> chip = BuildChipForRow(row);
        QVERIFY(chip);
        // Collects the messages the loads raise; the checks below read them after each load.
        platform::ScriptedDesktop desktop;
        platform::MemoryControls controls;
        // The good load must succeed silently so that the snapshot below is a valid baseline.
        QCOMPARE(chip->LoadProgramBytes(controls, {goodName, good}), LoadOk);
        QVERIFY(desktop.messages().isEmpty());
        const Images loaded = ImagesOf(*chip);
        QHash<int, ViewState> shown;
        for (int id : kViews)
            shown[id] = ViewOf(controls, id);
        // Guards the baseline: if these were already empty, an emptied view could not be told from
        // a kept one.
        QVERIFY(!shown[IDC_PROGRAM_LIST].lines.isEmpty());
        QVERIFY(!shown[IDC_PROGRAM_CHECKSUM].text.isEmpty());

        QCOMPARE(chip->LoadProgramBytes(controls, {refusedName, refused}), result);
        QCOMPARE(desktop.messageTexts(), messages);
        // No byte of the program, option or data image may change on a refusal.
        QVERIFY(ImagesOf(*chip) == loaded);
        for (int id : kViews) {
            const ViewState expected = emptied.contains(id) ? ViewState{} : shown[id];
            // The message names the control id, so a failure shows which view changed.
            QVERIFY2(ViewOf(controls, id) == expected, qPrintable(QString::number(id)));
        }
    }

    // A section file without the data section that the chip has: program and
    // option are loaded and shown, the data image stays blank, and the data
    // page shows nothing until a data file is read.
    void sectionFileWaitingForDataShowsNoDataPage()
    {
        // The eeprom size gives the chip a data section, which the second file leaves out.
        const std::unique_ptr<BaseChip> chip =
            BuildChipForRow({.family = 12, .subtype = 16, .width = 15, .rom = 2048, .option = 32, .eeprom = 64});
        QVERIFY(chip);
        platform::ScriptedDesktop desktop;
        platform::MemoryControls controls;
        const QByteArray program = Counting(16, 1);
        // Three sections load fully, and the data page shows the data section's counting bytes
        // from 0x30.
        QCOMPARE(chip->LoadProgramBytes(controls, {"a.otp", SectionFile(program, Counting(64), Counting(64, 0x30))}),
                 LoadOk);
        QVERIFY(controls.text(IDC_DATA_TEXT).startsWith("00H: 30 31 32 "));

        // Only program and option sections: the load succeeds partly and asks for a data file.
        QCOMPARE(chip->LoadProgramBytes(controls, {"b.otp", SectionFile(program, Counting(64))}), LoadWantsDataFile);
        // The data image is reset to 0xFF throughout rather than keeping the first file's data.
        QVERIFY(std::ranges::all_of(chip->DataImage(), [](std::uint8_t byte) { return byte == 0xFF; }));
        QCOMPARE(controls.text(IDC_DATA_TEXT), QString());
        QCOMPARE(controls.text(IDC_DATA_CHECKSUM), QStringLiteral("0x3FC0"));  // 64 x 0xFF
        // The program listing is still drawn from the second file's program section.
        QCOMPARE(controls.lineCount(IDC_PROGRAM_LIST), 128);

        // With no data file read, the data page stays empty and no message is shown.
        QCOMPARE(chip->LoadData(controls), LoadNothing);  // the data file dialog cancelled
        QCOMPARE(controls.text(IDC_DATA_TEXT), QString());
        QVERIFY(desktop.messages().isEmpty());
    }
};

QTEST_MAIN(TestRefusedLoads)
#include "tst_refused_loads.moc"
