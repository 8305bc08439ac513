/*
 * Qt tests of BaseChip program loading across many catalogue rows. The first test fills the
 * program, option and data images with 0x5A and loads an in-memory file through LoadProgramBytes.
 * It then checks which option and data bytes the load overwrote and that no message box appeared.
 * The second test writes a sparse file of a chosen length into a temporary directory, loads it by
 * path with LoadProgram, and compares the result, the message texts and captions, and, for any
 * result other than LoadOk, an untouched program image. init resets workbench state before each
 * run so that rows stay independent.
 */
#include "chip/core/BaseChip.h"
#include "chip/core/WorkbenchState.h"
#include "platform/MemoryControls.h"
#include "platform/ScriptedDesktop.h"

#include "tests/support/CatalogueRow.h"
#include "tests/support/SectionFile.h"

#include <QtTest>

#include <algorithm>

namespace {

// Uppercase hex with no separators, in the same form as the expected strings, e.g. "5A5A".
QString Hex(std::span<const std::uint8_t> image)
{
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(image.data()), qsizetype(image.size())).toHex().toUpper());
}

// Builds expected hex for count equal bytes, e.g. Repeated("00", 32) is 64 characters.
QString Repeated(const char* hexByte, int count)
{
    return QString::fromLatin1(hexByte).repeated(count);
}

// A .cmx file of a 4-word program whose option block starts 01 02 03 04.
QByteArray CmxFile()
{
    // Zero-filled except for the four bytes at 0xA0, which the CMS row expects as the first option
    // bytes.
    QByteArray file(0x108, '\0');
    file.replace(0xA0, 4, QByteArray::fromHex("01020304"));
    return file;
}

// Shared by both ELAN rows, so the same bytes must load from memory and from a sparse file on
// disk.
const QByteArray kCdsFile = QByteArray::fromHex("04000100020003000400");

}  // namespace

class TestProgramLoads : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test run, so selection state or recorded messages from one row cannot reach
    // the next.
    void init() { ResetWorkbenchState(); }

    // Every image starts 0x5A; a load blanks only what the class's own steps
    // blank, and the rest keeps its content.
    void loadBlanksOnlyWhatTheClassBlanks_data()
    {
        QTest::addColumn<CatalogueRow>("row");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("data");

        const QByteArray bin = QByteArray::fromHex("01020304");
        // Intel HEX text: one data record holding the same four bytes as bin, then an end-of-file
        // record.
        const QByteArray hex = ":0400000001020304F2\n:00000001FF\n";
        // Every row sets eeprom to 2, so the data image holds two bytes and each expected data
        // string has four hex digits.
        auto row8051 = [](int family, int subtype, int rom, int option) {
            return CatalogueRow{.family = family, .subtype = subtype, .rom = rom, .option = option, .eeprom = 2};
        };
        QTest::newRow("VQ1302: option and data kept")
            << row8051(51, 1, 16, 4) << "p.bin" << bin << int(LoadOk) << "5A5A5A5A" << "5A5A";
        QTest::newRow("VQ21503: option and data kept")
            << row8051(32, 1, 16, 2) << "p.hex" << hex << int(LoadOk) << "5A5A" << "5A5A";
        QTest::newRow("VQ21A03: option and data kept")
            << row8051(51, 22, 16, 2) << "p.bin" << bin << int(LoadOk) << "5A5A" << "5A5A";
        QTest::newRow("family 20: option and data kept")
            << row8051(20, 1, 16, 2) << "p.bin" << bin << int(LoadOk) << "5A5A" << "5A5A";
        QTest::newRow("VQ1527: option 0x00, data kept")
            << row8051(51, 2, 16, 32) << "p.bin" << bin << int(LoadOk) << Repeated("00", 32) << "5A5A";
        QTest::newRow("VQ17A83: option 0xFF, data kept")
            << row8051(51, 9, 16, 28) << "p.bin" << bin << int(LoadOk) << Repeated("FF", 28) << "5A5A";
        QTest::newRow("VQ1521: option 0xFF, data kept")
            << row8051(51, 8, 0x8000, 2) << "p.bin" << bin << int(LoadOk) << "FFFF" << "5A5A";
        QTest::newRow("VQ19A08: option and data kept")
            << row8051(51, 13, 0x10000, 2) << "p.bin" << bin << int(LoadOk) << "5A5A" << "5A5A";
        QTest::newRow("VQ20A03: option and data kept")
            << row8051(51, 12, 0x8000, 2) << "p.hex" << hex << int(LoadOk) << "5A5A" << "5A5A";
        QTest::newRow("TX3729: option 0x00, data 0xFF")
            << row8051(51, 10, 16, 4) << "p.bin" << QByteArray(4, '\0') << int(LoadOk) << "00000000" << "FFFF";
        QTest::newRow("Kel8F3116: option defaults, data 0xFF")
            << row8051(51, 11, 16, 5) << "p.bin" << bin << int(LoadOk) << "FFBFFFFFCF" << "FFFF";
        QTest::newRow("VQ20A49: option 0x00, data 0xFF")
            << row8051(51, 21, 0x4000, 2) << "p.bin" << bin << int(LoadOk) << "0000" << "FFFF";
        QTest::newRow("ABOV: option 0x00, data kept")
            << CatalogueRow{.family = 14, .subtype = 1, .rom = 16, .option = 2, .eeprom = 2} << "p.s19"
            << QByteArray("S107E00001020304F0\nS9030000FC\n") << int(LoadOk) << "0000" << "5A5A";
        // With width 14 the option image holds five two-byte words, so ten bytes are expected.
        QTest::newRow("ELAN: option blank words, data kept")
            << CatalogueRow{.family = 16, .subtype = 0, .width = 14, .rom = 4, .option = 5, .eeprom = 2} << "p.cds" << kCdsFile
            << int(LoadOk) << "FF1FFF1FFF16FF1FFF1F" << "5A5A";
        QTest::newRow("TENX: option 0x00, data kept")
            << CatalogueRow{.family = 19, .subtype = 1, .width = 14, .rom = 8, .option = 16, .eeprom = 2} << "p.bin"
            << bin << int(LoadOk) << Repeated("00", 32) << "5A5A";
        QTest::newRow("U83: option blank words, data kept")
            << CatalogueRow{.family = 11, .subtype = 2, .width = 14, .rom = 8, .option = 2, .eeprom = 2} << "p.bin"
            << QByteArray(7 + 16, '\x01') << int(LoadOk) << "FF3FFF3F" << "5A5A";
        QTest::newRow("VQ1228: option blank words, data kept")
            << CatalogueRow{.family = 11, .subtype = 7, .width = 14, .rom = 8, .option = 5, .eeprom = 2} << "p.bin"
            << QByteArray(16, '\x01') << int(LoadOk) << "FF1FFF0FFF1FFF1FFF1F" << "5A5A";
        // Width 16 with 16 option units gives 32 bytes, all still 0x5A.
        QTest::newRow("VQ19A01: option and data kept")
            << CatalogueRow{.family = 10, .subtype = 12, .width = 16, .rom = 1024, .option = 16, .eeprom = 2}
            << "p.sn8" << QByteArray(256 + 2048, '\x01') << int(LoadOk) << Repeated("5A", 32) << "5A5A";
        // Four option units at 14 bits are eight bytes: the four from the file come first, and the
        // rest are blank words.
        QTest::newRow("CMS: option from the file over blank words, data kept")
            << CatalogueRow{.family = 15, .subtype = 1, .width = 14, .rom = 4, .option = 4, .eeprom = 2} << "p.cmx"
            << CmxFile() << int(LoadOk) << "01020304FF3FFF3F" << "5A5A";
        QTest::newRow("IR: option and data kept")
            << CatalogueRow{.family = 17, .subtype = 3, .rom = 16, .option = 2, .eeprom = 2} << "p.qbin" << bin
            << int(LoadOk) << "5A5A" << "5A5A";
        QTest::newRow("RL: option and data kept")
            << CatalogueRow{.family = 18, .subtype = 1, .rom = 16, .option = 2, .eeprom = 2} << "p.bin" << bin
            << int(LoadOk) << "5A5A" << "5A5A";
        QTest::newRow("SAM: option and data kept")
            << CatalogueRow{.family = 13, .subtype = 3, .rom = 16, .option = 2, .eeprom = 2} << "p.hex" << hex
            << int(LoadOk) << "5A5A" << "5A5A";
        // This load returns LoadWantsDataFile rather than LoadOk, yet the 64 option bytes are
        // still written, while the data image is 0xFF.
        QTest::newRow("HT without data section: data 0xFF")
            << CatalogueRow{.family = 12, .subtype = 1, .width = 14, .rom = 8, .option = 32, .eeprom = 2} << "p.otp"
            << SectionFile(QByteArray(16, '\x01'), QByteArray(64, '\0')) << int(LoadWantsDataFile)
            << Repeated("00", 64) << "FFFF";
    }

    void loadBlanksOnlyWhatTheClassBlanks()
    {
        QFETCH(CatalogueRow, row);
        QFETCH(QString, name);
        QFETCH(QByteArray, file);
        QFETCH(int, result);
        QFETCH(QString, option);
        QFETCH(QString, data);
        const std::unique_ptr<BaseChip> chip = BuildChipForRow(row);
        QVERIFY(chip);
        // Every image starts at 0x5A, so any byte the load writes or blanks stands out from the
        // untouched ones.
        for (std::span<std::uint8_t> image : {chip->ProgramImage(), chip->OptionImage(), chip->DataImage()})
            std::ranges::fill(image, 0x5A);
        // The desktop records any message box shown while it exists; these loads must show none.
        platform::ScriptedDesktop desktop;
        platform::MemoryControls controls;

        QCOMPARE(chip->LoadProgramBytes(controls, {name, file}), result);
        QCOMPARE(Hex(chip->OptionImage()), option);
        QCOMPARE(Hex(chip->DataImage()), data);
        QVERIFY(desktop.messages().isEmpty());
    }

    // A program file is judged on its length before it is read: a file too
    // long for the class is refused unread with the class's own result, a
    // text too large for any image with a box naming it, and a class that
    // reads the start of a file reads only that.
    void lengthDecidesBeforeTheRead_data()
    {
        QTest::addColumn<CatalogueRow>("row");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("messages");  // %1: the file's path

        // 600 MiB on disk, kept cheap because the file is sparse.
        constexpr qint64 kHuge = qint64(600) << 20;
        const CatalogueRow vq1302{.rom = 16};
        // Expected texts; %1 is replaced with the file's path before comparing.
        const QString tooLong = QStringLiteral("bin文件大小超出范围！");
        const QString tooLarge = QStringLiteral("程序文件超过32 MB，无法打开：%1");
        QTest::newRow("8051 bin") << vq1302 << "p.bin" << QByteArray() << kHuge << int(LoadWrongLength)
                                  << QStringList{tooLong};
        // The same oversized file with another extension is refused as an open error, with no
        // message.
        QTest::newRow("8051 other extension") << vq1302 << "p.txt" << QByteArray() << kHuge << int(LoadOpenError)
                                              << QStringList{};
        QTest::newRow("TENX bin") << CatalogueRow{.family = 19, .subtype = 1, .width = 14, .rom = 8, .option = 16}
                                  << "p.bin" << QByteArray() << kHuge << int(LoadWrongLength) << QStringList{tooLong};
        QTest::newRow("RL bin") << CatalogueRow{.family = 18, .subtype = 1, .rom = 16} << "p.bin" << QByteArray()
                                << kHuge << int(LoadWrongLength) << QStringList{tooLong};
        // A hex file of this size asks for conversion instead of being refused for its length.
        QTest::newRow("RL hex") << CatalogueRow{.family = 18, .subtype = 1, .rom = 16} << "p.hex" << QByteArray()
                                << kHuge << int(LoadNeedsConversion) << QStringList{};
        QTest::newRow("IR") << CatalogueRow{.family = 17, .subtype = 3, .rom = 16} << "p.qbin" << QByteArray()
                            << kHuge << int(LoadWrongLength) << QStringList{tooLong};
        QTest::newRow("SN") << CatalogueRow{.family = 10, .subtype = 4, .width = 16, .rom = 16} << "p.sn8"
                            << QByteArray() << kHuge << int(LoadWrongLength) << QStringList{};
        QTest::newRow("24Cxx") << CatalogueRow{.family = 100, .subtype = 2, .rom = 16} << "p.bin" << QByteArray()
                               << kHuge << int(LoadWrongLength) << QStringList{};
        // This row returns LoadNothing and shows no message.
        QTest::newRow("FL ftc") << CatalogueRow{.family = 11, .subtype = 1, .width = 13, .rom = 8, .option = 8}
                                << "p.ftc" << QByteArray() << kHuge << int(LoadNothing) << QStringList{};
        QTest::newRow("ELAN reads the word count and the program")
            << CatalogueRow{.family = 16, .subtype = 0, .width = 14, .rom = 4, .option = 5} << "p.cds" << kCdsFile << kHuge
            << int(LoadOk) << QStringList{};
        QTest::newRow("HT reads the sections")
            << CatalogueRow{.family = 12, .subtype = 1, .width = 14, .rom = 8, .option = 32} << "p.otp"
            << SectionFile(QByteArray(16, '\x01'), QByteArray(64, '\0')) << kHuge << int(LoadOk) << QStringList{};
        // Marker at the last place searched, and the longest option and data sections.
        QTest::newRow("HT reads the sections as far as they can reach")
            << CatalogueRow{.family = 12, .subtype = 1, .width = 14, .rom = 8, .option = 120, .eeprom = 240}
            << "p.otp" << QByteArray(99, '\0') + SectionFile(QByteArray(16, '\x01'), QByteArray(240, '\0'),
                                                               QByteArray(240, '\x02'))
            << kHuge << int(LoadOk) << QStringList{};
        QTest::newRow("CMS reads the option block and the program")
            << CatalogueRow{.family = 15, .subtype = 1, .width = 14, .rom = 4, .option = 4} << "p.cmx" << CmxFile()
            << kHuge << int(LoadOk) << QStringList{};

        // A file exactly at kLargestRecordFile is read, and its zeros fail as invalid hex; one
        // byte more is refused with the size message.
        const qint64 aboveCap = kLargestRecordFile + 1;
        QTest::newRow("8051 hex at the cap is read") << vq1302 << "p.hex" << QByteArray() << kLargestRecordFile
                                                     << int(LoadWrongLength) << QStringList{"无效的HEX文件！"};
        QTest::newRow("8051 hex above the cap") << vq1302 << "p.hex" << QByteArray() << aboveCap << int(LoadNothing)
                                                << QStringList{tooLarge};
        QTest::newRow("TENX hex") << CatalogueRow{.family = 19, .subtype = 1, .width = 14, .rom = 8, .option = 16}
                                  << "p.hex" << QByteArray() << aboveCap << int(LoadNothing) << QStringList{tooLarge};
        QTest::newRow("SAM, any extension") << CatalogueRow{.family = 13, .subtype = 3, .rom = 16} << "p.dat"
                                            << QByteArray() << aboveCap << int(LoadNothing) << QStringList{tooLarge};
        QTest::newRow("ABOV") << CatalogueRow{.family = 14, .subtype = 1, .rom = 16, .option = 2} << "p.s19"
                              << QByteArray() << aboveCap << int(LoadNothing) << QStringList{tooLarge};

        const CatalogueRow u83{.family = 11, .subtype = 2, .width = 14, .rom = 8, .option = 2};
        const QString listingTooLarge = QStringLiteral("程序文件超过8 MB，无法打开：%1");
        // A listing exactly at kLargestListing reaches the listing parser and fails there without
        // a message; one byte more is refused.
        QTest::newRow("U83 listing at the cap is read") << u83 << "p.lst" << QByteArray() << kLargestListing
                                                         << int(LoadListingError) << QStringList{};
        QTest::newRow("U83 listing above the cap") << u83 << "p.lst" << QByteArray() << kLargestListing + 1
                                                    << int(LoadNothing) << QStringList{listingTooLarge};
        QTest::newRow("VQ1228 listing") << CatalogueRow{.family = 11, .subtype = 7, .width = 14, .rom = 8, .option = 5}
                                        << "p.lst" << QByteArray() << kLargestListing + 1 << int(LoadNothing)
                                        << QStringList{listingTooLarge};
    }

    void lengthDecidesBeforeTheRead()
    {
        QFETCH(CatalogueRow, row);
        QFETCH(QString, name);
        QFETCH(QByteArray, head);
        QFETCH(qint64, size);
        QFETCH(int, result);
        QFETCH(QStringList, messages);
        // The temporary directory and its file are removed when this object is destroyed.
        QTemporaryDir directory;
        const QString path = directory.filePath(name);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(head), head.size());
        // resize extends the file past head with zeros.
        QVERIFY(file.resize(size));  // sparse: the rest reads as zeros
        file.close();
        const std::unique_ptr<BaseChip> chip = BuildChipForRow(row);
        QVERIFY(chip);
        // The program image is filled so that a refused load can be shown to have written nothing.
        std::ranges::fill(chip->ProgramImage(), 0x5A);
        platform::ScriptedDesktop desktop;
        platform::MemoryControls controls;

        QCOMPARE(chip->LoadProgram(controls, path), result);
        // Puts the real path into each expected text before comparing it with the recorded
        // messages.
        messages.replaceInStrings(QStringLiteral("%1"), path);
        QCOMPARE(desktop.messageTexts(), messages);
        // Every message box shown must use this single caption.
        for (const auto& message : desktop.messages())
            QCOMPARE(message.caption, QStringLiteral("错误！"));
        // Any load that ends in a result other than LoadOk must leave the program image all 0x5A;
        // successful loads are not checked here.
        if (result != LoadOk)
            QVERIFY(std::ranges::all_of(chip->ProgramImage(), [](std::uint8_t byte) { return byte == 0x5A; }));
    }
};

// Runs the tests inside a full application object; the moc include is needed because Q_OBJECT
// appears in a .cpp file.
QTEST_MAIN(TestProgramLoads)
#include "tst_program_loads.moc"
