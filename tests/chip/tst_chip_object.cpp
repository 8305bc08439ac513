/*
 * Tests the base chip's images, listings, sums and CRC through a minimal subclass. Each case
 * selects a catalogue row whose width and sizes fix the image sizes, constructs TestChip, fills
 * the images with counting or constant bytes, then checks the text written to in-memory controls
 * or the returned sums. The CRC table is built once for the whole run; the shared workbench state
 * is reset before every case.
 */
#include "chip/catalogue/McuTypeCatalog.h"
#include "chip/core/BaseChip.h"
#include "chip/core/Crc.h"
#include "chip/core/WorkbenchState.h"
#include "platform/MemoryControls.h"

#include "tests/support/CatalogueRow.h"
#include "tests/support/ChecksumFields.h"

#include <QtTest>

#include <algorithm>
#include <numeric>

namespace {

// Sizes are in units of the row's instruction width, except data, which counts bytes.
struct Row {
    int width = 8;
    int rom = 0;
    int option = 0;
    int eeprom = 0;
};

// Every row uses subtype 4 and third class 3 and only varies width and sizes. The chip is
// constructed directly, not through the factory.
void SelectRow(const Row& row)
{
    SelectCatalogueRow({.subtype = 4, .thirdClass = 3, .width = row.width, .rom = row.rom, .option = row.option,
                        .eeprom = row.eeprom});
}

// A concrete chip with check codes that tell which argument they got.
class TestChip : public BaseChip {
public:
    explicit TestChip(std::uint32_t startAddress = 0)
        : BaseChip(startAddress)
    {
    }
    // Loading and editing do nothing here. Check codes differ with the argument, so a field shows
    // which one was requested.
    LoadResult LoadProgramFile(platform::Controls&, const ProgramFile&) override { return LoadNothing; }
    void EditOptions(platform::Controls&) override {}
    std::uint32_t GetCheckCode(bool withOption) override { return withOption ? 0x2ABCDu : 0x12345u; }
};

// Byte i becomes i modulo 256, since the cast keeps the low eight bits.
void FillCounting(std::span<std::uint8_t> image)
{
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = std::uint8_t(i);
}

// CRC-32 (MSB first, no table) over words fed high byte first.
std::uint32_t ReferenceCrc(std::uint32_t crc, const std::vector<std::uint8_t>& bytes)
{
    // Only whole 4-byte groups are fed, and a short tail is ignored. Within a group, bytes go from
    // the fourth to the first. There is no final inversion.
    for (std::size_t word = 0; word + 4 <= bytes.size(); word += 4) {
        for (int k = 3; k >= 0; --k) {
            crc ^= std::uint32_t(bytes[word + k]) << 24;
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
        }
    }
    return crc;
}

}  // namespace

class TestChipObject : public QObject {
    Q_OBJECT

private slots:
    // The CRC table must exist before GetImageCrc32 runs.
    void initTestCase() { BuildCrc32Table(); }
    void init() { ResetWorkbenchState(); }

    void constructionReadsTheSelectedRow()
    {
        // Width 14 takes two bytes a word, so 10 program words make 20 bytes and 3 option units
        // make 6. The 5 data bytes are not scaled by the width.
        SelectRow({.width = 14, .rom = 10, .option = 3, .eeprom = 5});
        g_McuTypeCatalog.setText(MCU_Model, 0, QStringLiteral("VQ-TEST"));
        TestChip chip(0xE000);

        QCOMPARE(chip.m_strModel, QStringLiteral("VQ-TEST"));
        QCOMPARE(chip.m_nClass, 51);
        QCOMPARE(chip.m_nSubClass, 4);
        QCOMPARE(chip.m_nThirdClass, 3);
        QCOMPARE(chip.m_nInsWidth, 14);
        QCOMPARE(chip.m_nStartAddress, 0xE000u);
        QCOMPARE(chip.m_nOptionUnits, 3);
        QCOMPARE(chip.m_nConfigBytes, 0);
        QCOMPARE(chip.m_bOptionInProgram, false);
        QVERIFY(chip.m_strSeries.isEmpty());
        QVERIFY(chip.m_pOptionItems == nullptr);

        QCOMPARE(chip.ProgramByteCount(), 20);
        QCOMPARE(chip.OptionByteCount(), 6);
        QCOMPARE(chip.ProgramImage().size(), std::size_t(20));
        QCOMPARE(chip.OptionImage().size(), std::size_t(6));
        QCOMPARE(chip.DataImage().size(), std::size_t(5));
        QCOMPARE(chip.GetOptionBuffer().size(), std::size_t(6));
        // Fresh images are filled with 0xFF.
        for (auto image : {chip.ProgramImage(), chip.OptionImage(), chip.DataImage()})
            QVERIFY(std::ranges::all_of(image, [](std::uint8_t b) { return b == 0xFF; }));
    }

    void wordBytes_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("bytes");
        QTest::addRow("8 bits") << 8 << 1;
        QTest::addRow("9 bits") << 9 << 2;
        QTest::addRow("16 bits") << 16 << 2;
        QTest::addRow("no width") << 0 << 0;
    }

    // Bytes per word round the width up to whole bytes (9 bits give 2), zero width gives 0, and a
    // negative count gives an empty image.
    void wordBytes()
    {
        QFETCH(int, width);
        QFETCH(int, bytes);
        QCOMPARE(BaseChip::WordBytes(width), bytes);
        QCOMPARE(BaseChip::ImageBytes(3, width), 3 * bytes);
        QCOMPARE(BaseChip::ImageBytes(-3, width), 0);
    }

    // With no option or data bytes, the sums are 0. The option and data listings 1275 and 1277 are
    // cleared, while the option and data checksum calls leave fields 1024 and 1278 as they were.
    void absentImagesAreEmpty()
    {
        SelectRow({.width = 8, .rom = 16});
        TestChip chip;
        platform::MemoryControls controls;
        controls.setText(1024, QStringLiteral("kept"));
        controls.setText(1278, QStringLiteral("kept"));
        controls.setText(1275, QStringLiteral("old"));
        controls.setText(1277, QStringLiteral("old"));

        QVERIFY(chip.GetOptionBuffer().empty());
        QVERIFY(chip.DataImage().empty());
        QCOMPARE(chip.GetOptionChecksum(), 0u);
        QCOMPARE(chip.GetOptionSum(), 0u);
        QCOMPARE(chip.GetDataChecksum(), 0u);
        chip.ShowOption(controls);
        chip.ShowData(controls);
        chip.ShowOptionChecksum(controls);
        chip.ShowDataChecksum(controls);
        QCOMPARE(controls.text(1275), QString());
        QCOMPARE(controls.text(1277), QString());
        QCOMPARE(controls.text(1024), QStringLiteral("kept"));
        QCOMPARE(controls.text(1278), QStringLiteral("kept"));
    }

    // Sixteen words a line, only whole lines. 40 bytes list 32, and 15 16-bit words list nothing.
    // Wide words are shown with the second byte first: bytes 00 and 01 print as 0100. Labels count
    // words in hex, and a dash follows the eighth word.
    void showProgram_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("rom");
        QTest::addColumn<QStringList>("lines");
        QTest::addRow("8-bit, 40 bytes: two lines")
            << 8 << 40
            << QStringList{"0000H: 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F ",
                           "0010H: 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F "};
        QTest::addRow("14-bit, 32 words: word index labels, dash before the ninth")
            << 14 << 32
            << QStringList{"0000H: 0100 0302 0504 0706 0908 0B0A 0D0C 0F0E - 1110 1312 1514 1716 1918 1B1A 1D1C 1F1E ",
                           "0010H: 2120 2322 2524 2726 2928 2B2A 2D2C 2F2E - 3130 3332 3534 3736 3938 3B3A 3D3C 3F3E "};
        QTest::addRow("16-bit, 15 words: nothing") << 16 << 15 << QStringList{};
    }

    void showProgram()
    {
        QFETCH(int, width);
        QFETCH(int, rom);
        QFETCH(QStringList, lines);
        SelectRow({.width = width, .rom = rom});
        TestChip chip;
        FillCounting(chip.ProgramImage());
        platform::MemoryControls controls;
        // The earlier line must be gone, since ShowProgram replaces the list.
        controls.addLine(1002, QStringLiteral("earlier line"));

        chip.ShowProgram(controls, false);
        QCOMPARE(controls.lines(1002), lines);
    }

    void listingLabelsGrowPastFourDigits()
    {
        // 0x10020 bytes make 0x1002 whole lines. Labels keep four digits through FFF0H and grow to
        // five at 10000H.
        SelectRow({.width = 8, .rom = 0x10020});
        TestChip chip;
        FillCounting(chip.ProgramImage());
        platform::MemoryControls controls;

        chip.ShowProgram(controls, false);
        const QStringList lines = controls.lines(1002);
        QCOMPARE(lines.size(), 0x1002);
        QCOMPARE(lines[0xFFF], QStringLiteral("FFF0H: F0 F1 F2 F3 F4 F5 F6 F7 F8 F9 FA FB FC FD FE FF "));
        QCOMPARE(lines[0x1001], QStringLiteral("10010H: 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F "));
    }

    // All 40 bytes are summed, including the 8 left out of the listing: 0+1+...+39 = 780.
    void unlistedBytesAreSummed()
    {
        SelectRow({.width = 8, .rom = 40});
        TestChip chip;
        FillCounting(chip.ProgramImage());
        const std::uint32_t all = 39 * 40 / 2;
        QCOMPARE(chip.GetProgramChecksum(), all);
        QCOMPARE(chip.GetProgramSum(), all);
    }

    // Option listings show 8 wide words or 16 bytes a line, with two-digit labels, joined by CRLF
    // and with no trailing CRLF. Zero units give an empty text. Units beyond the image stop at its
    // end: 2 words here.
    void showOption_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("units");
        QTest::addColumn<QString>("text");
        QTest::addRow("16-bit, 5 units: one line") << 16 << 5 << 5 << "00H: 0100 0302 0504 0706 0908 ";
        QTest::addRow("16-bit, 9 units: two lines")
            << 16 << 9 << 9 << "00H: 0100 0302 0504 0706 0908 0B0A 0D0C 0F0E \r\n08H: 1110 ";
        QTest::addRow("8-bit, 17 units: 16 bytes a line")
            << 8 << 17 << 17 << "00H: 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F \r\n10H: 10 ";
        QTest::addRow("no units") << 16 << 4 << 0 << "";
        QTest::addRow("more units than the image holds") << 16 << 2 << 32 << "00H: 0100 0302 ";
    }

    void showOption()
    {
        QFETCH(int, width);
        QFETCH(int, option);
        QFETCH(int, units);
        QFETCH(QString, text);
        SelectRow({.width = width, .rom = 16, .option = option});
        TestChip chip;
        chip.m_nOptionUnits = units;
        FillCounting(chip.OptionImage());
        platform::MemoryControls controls;

        chip.ShowOption(controls);
        QCOMPARE(controls.text(1275), text);
    }

    // Data lines hold 16 bytes, and a short last line is shown. The label digits fit the last
    // address: 256 bytes end at FF (two digits), 4096 at FFF (three), 4097 need four.
    void showData_data()
    {
        QTest::addColumn<int>("eeprom");
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<QString>("lastLine");
        const QString full = "00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F ";
        QTest::addRow("256: two digits") << 256 << 16 << "00H: " + full << "F0H: F0 F1 F2 F3 F4 F5 F6 F7 F8 F9 FA FB FC FD FE FF ";
        QTest::addRow("257: three digits") << 257 << 17 << "000H: " + full << "100H: 00 ";
        QTest::addRow("4096: three digits") << 4096 << 256 << "000H: " + full
                                            << "FF0H: F0 F1 F2 F3 F4 F5 F6 F7 F8 F9 FA FB FC FD FE FF ";
        QTest::addRow("4097: four digits") << 4097 << 257 << "0000H: " + full << "1000H: 00 ";
        QTest::addRow("5 bytes") << 5 << 1 << "00H: 00 01 02 03 04 " << "00H: 00 01 02 03 04 ";
    }

    void showData()
    {
        QFETCH(int, eeprom);
        QFETCH(int, lineCount);
        QFETCH(QString, firstLine);
        QFETCH(QString, lastLine);
        SelectRow({.width = 8, .rom = 16, .eeprom = eeprom});
        TestChip chip;
        FillCounting(chip.DataImage());
        platform::MemoryControls controls;

        chip.ShowData(controls);
        const QStringList lines = controls.text(1277).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), lineCount);
        QCOMPARE(lines.first(), firstLine);
        QCOMPARE(lines.last(), lastLine);
    }

    // 0x10000 bytes of 0xFF sum to 0xFF0000; the field shows only the low 16 bits, 0x0000.
    void sumsWrapAndShowLow16Bits()
    {
        SelectRow({.width = 8, .rom = 0x10000});
        TestChip chip;
        platform::MemoryControls controls;
        QCOMPARE(chip.GetProgramChecksum(), 0xFF0000u);
        chip.ShowProgramChecksum(controls, false);
        QCOMPARE(controls.text(1008), QStringLiteral("0x0000"));
    }

    // Word sums pair bytes into little-endian 16-bit words whatever the width; an odd trailing
    // byte is left out.
    void wordSums_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("words");
        QTest::addColumn<quint32>("sum");
        // Image bytes 0, 1, 2, ...: word k is (2k+1) << 8 | 2k.
        QTest::addRow("16-bit, 3 words") << 16 << 3 << quint32(0x0100 + 0x0302 + 0x0504);
        QTest::addRow("8-bit, 3 bytes: only the whole word") << 8 << 3 << quint32(0x0100);
    }

    void wordSums()
    {
        QFETCH(int, width);
        QFETCH(int, words);
        QFETCH(quint32, sum);
        SelectRow({.width = width, .rom = words, .option = words});
        TestChip chip;
        FillCounting(chip.ProgramImage());
        FillCounting(chip.OptionImage());
        QCOMPARE(chip.GetProgramWordSum(), sum);
        QCOMPARE(chip.GetOptionWordSum(), sum);
    }

    // Two 16-bit option units are four bytes, 0..3; data stays three bytes, 0..2.
    void areaSums()
    {
        SelectRow({.width = 16, .rom = 4, .option = 2, .eeprom = 3});
        TestChip chip;
        FillCounting(chip.OptionImage());
        FillCounting(chip.DataImage());
        QCOMPARE(chip.GetOptionChecksum(), 0u + 1 + 2 + 3);
        QCOMPARE(chip.GetOptionSum(), 0u + 1 + 2 + 3);
        QCOMPARE(chip.GetDataChecksum(), 0u + 1 + 2);
        QCOMPARE(chip.GetDataSum(), 0u + 1 + 2);
        QCOMPARE(chip.GetCheckCode2(0), 0u);
    }

    // Radio ids 1284, 1285 and 1286 select modes 0, 1 and 2, and none gives -1. The ids are
    // checked in order, so 1285 wins over 1286.
    void checksumMode_data()
    {
        QTest::addColumn<QList<int>>("checked");
        QTest::addColumn<int>("mode");
        QTest::addRow("none") << QList<int>{} << -1;
        QTest::addRow("program") << QList<int>{1284} << 0;
        QTest::addRow("program and option") << QList<int>{1285} << 1;
        QTest::addRow("all") << QList<int>{1286} << 2;
        QTest::addRow("first checked wins") << QList<int>{1285, 1286} << 1;
    }

    void checksumMode()
    {
        QFETCH(QList<int>, checked);
        QFETCH(int, mode);
        platform::MemoryControls controls;
        for (int id : checked)
            controls.setChecked(id, true);
        QCOMPARE(ChecksumMode(controls), mode);
    }

    // 0x200 bytes of 0xFF sum to 0x1FE00; two option bytes to 0x1FE; four data bytes of 0x80 to
    // 0x200. Mode 1 shows 0x1FFFE as 0xFFFE and mode 2 shows 0x201FE as 0x01FE. Modes 0 and 1 show
    // the check code's low 16 bits; mode 2 and no mode clear it. Reading from the chip forces the
    // program-only result.
    void refreshChecksums_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("readFromChip");
        QTest::addColumn<QString>("checksum");
        QTest::addColumn<QString>("checkCode");
        // Program sum 0x1FE00, option 0x1FE, data 0x200; check codes 0x12345 and 0x2ABCD.
        QTest::addRow("program") << 0 << false << "0xFE00" << "0x2345";
        QTest::addRow("program and option") << 1 << false << "0xFFFE" << "0xABCD";
        QTest::addRow("all three, 16 bits of the sum") << 2 << false << "0x01FE" << "";
        QTest::addRow("no mode") << -1 << false << "" << "";
        QTest::addRow("read from chip ignores the mode") << 2 << true << "0xFE00" << "0x2345";
        QTest::addRow("read from chip without mode") << -1 << true << "0xFE00" << "0x2345";
    }

    void refreshChecksums()
    {
        QFETCH(int, mode);
        QFETCH(bool, readFromChip);
        QFETCH(QString, checksum);
        QFETCH(QString, checkCode);
        SelectRow({.width = 8, .rom = 0x200, .option = 2, .eeprom = 4});
        TestChip chip;
        std::ranges::fill(chip.DataImage(), 0x80);
        // The global flag is set per case, since refreshing reads it.
        g_bReadFromChip = readFromChip ? 1 : 0;
        platform::MemoryControls controls;
        if (mode >= 0)
            controls.setChecked(1284 + mode, true);
        controls.setText(1281, QStringLiteral("old"));

        chip.RefreshChecksums(controls, false);
        QCOMPARE(controls.text(1280), checksum);
        QCOMPARE(controls.text(1281), checkCode);
        // The per-area sums and the option listing are refreshed whatever the mode.
        QCOMPARE(controls.text(1008), QStringLiteral("0xFE00"));
        QCOMPARE(controls.text(1024), QStringLiteral("0x01FE"));
        QCOMPARE(controls.text(1278), QStringLiteral("0x0200"));
        QCOMPARE(controls.text(1275), QStringLiteral("00H: FF FF "));
    }

    void clearChecksumFields()
    {
        platform::MemoryControls controls;
        for (int id : kChecksumFields)
            controls.setText(id, QStringLiteral("x"));
        controls.setText(1034, QStringLiteral("caption"));

        // A static call that clears only the listed checksum fields; the caption field 1034 is
        // kept.
        BaseChip::ClearChecksumFields(controls);
        for (int id : kChecksumFields)
            QCOMPARE(controls.text(id), QString());
        QCOMPARE(controls.text(1034), QStringLiteral("caption"));
    }

    // The CRC takes whole 4-byte program words, so 6 bytes give 4, then the option image padded
    // with 0xFF to whole words. Three option bytes become four.
    void imageCrc32_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("rom");
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("coveredBytes");  // program bytes in the CRC
        QTest::addRow("program only") << 8 << 8 << 0 << 8;
        QTest::addRow("program remainder left out") << 8 << 6 << 0 << 4;
        QTest::addRow("option of whole words") << 16 << 4 << 2 << 8;
        QTest::addRow("option padded to a word") << 8 << 8 << 3 << 8;
    }

    void imageCrc32()
    {
        QFETCH(int, width);
        QFETCH(int, rom);
        QFETCH(int, option);
        QFETCH(int, coveredBytes);
        SelectRow({.width = width, .rom = rom, .option = option});
        TestChip chip;
        FillCounting(chip.ProgramImage());
        // Option bytes are 0x5A so that the 0xFF padding in the expected bytes is distinct from
        // them.
        std::ranges::fill(chip.OptionImage(), 0x5A);

        std::vector<std::uint8_t> bytes(chip.ProgramImage().begin(), chip.ProgramImage().begin() + coveredBytes);
        if (option > 0) {
            std::vector<std::uint8_t> optionWords(chip.OptionImage().begin(), chip.OptionImage().end());
            optionWords.resize((optionWords.size() + 3) / 4 * 4, 0xFF);  // fresh padding
            bytes.insert(bytes.end(), optionWords.begin(), optionWords.end());
        }
        // The expected value starts from 0xFFFFFFFF over the same program words and padded option
        // words.
        QCOMPARE(chip.GetImageCrc32(), ReferenceCrc(0xFFFFFFFFu, bytes));
    }
};

QTEST_GUILESS_MAIN(TestChipObject)
#include "tst_chip_object.moc"
