/*
 * Checks the FL chip classes through BuildFlChip and the MCU catalogue. It covers which class each
 * subtype and shipped model yields, and which option-area sizes and word widths are refused with a
 * message. It also covers the blank pattern ResetImage leaves, how program files and listings load
 * or are refused, and how checksums and step flags come out. Most tests build their own chip and
 * MemoryControls window, and fill the images with 0x5A where they need to see what a call touched.
 * They read results back from window fields 1002, 1008, 1024 and 1275. init runs before each test,
 * so globals such as g_bReadFromChip start over.
 */
#include "chip/catalogue/McuTypeCatalog.h"
#include "chip/core/ChipFactory.h"
#include "chip/families/fl/ChipVQ1228.h"
#include "chip/families/fl/ChipVQ17A04.h"
#include "chip/families/fl/E53Series.h"
#include "chip/families/fl/U83Series.h"
#include "platform/MemoryControls.h"
#include "platform/ScriptedDesktop.h"

#include "FlChipRow.h"
#include "tests/support/ChecksumFields.h"

#include <QtTest>

#include <algorithm>

namespace {

QString ClassName(const BaseChip& chip)
{
    // typeid on the reference compares exact types, so a class derived from one of these four
    // reads as "other" rather than as its base.
    if (typeid(chip) == typeid(E53_Series))
        return QStringLiteral("E53_Series");
    if (typeid(chip) == typeid(U83_Series))
        return QStringLiteral("U83_Series");
    if (typeid(chip) == typeid(Chip_VQ17A04))
        return QStringLiteral("Chip_VQ17A04");
    if (typeid(chip) == typeid(Chip_VQ1228))
        return QStringLiteral("Chip_VQ1228");
    return QStringLiteral("other");
}

QByteArray Counting(int length)
{
    // Byte i is (i * 7 + 3) & 0xFF, e.g. 3, 10, 17 for i = 0, 1, 2. Because 7 is odd, all 256
    // values in each run of 256 bytes differ, so a slice taken at the wrong header offset cannot
    // match the expected one.
    QByteArray bytes(length, '\0');
    for (int i = 0; i < length; ++i)
        bytes[i] = char((i * 7 + 3) & 0xFF);
    return bytes;
}

bool AllBytes(std::span<const std::uint8_t> image, std::uint8_t value)
{
    // Also holds for an empty span.
    return std::ranges::all_of(image, [value](std::uint8_t b) { return b == value; });
}

// A window that shows something before the load.
void ShowBefore(platform::MemoryControls& window)
{
    // Checkbox 1284, the checksum fields and list 1002 get values a loader would have to overwrite
    // or clear, so refusal tests can tell what a load touched.
    window.setChecked(1284, true);
    for (int field : kChecksumFields)
        window.setText(field, QStringLiteral("before"));
    window.addLine(1002, QStringLiteral("before"));
}

// The checksum fields after a refused load: emptied by a loader that started,
// as they were before when the file was refused by its extension.
void VerifyChecksumFieldsAfterRefusal(const platform::MemoryControls& window, int result)
{
    // Only a LoadOpenError result keeps "before". Any other refusal, such as the length refusals
    // returning 0 or the listing refusals returning -4, expects the fields emptied.
    const QString expected = result == LoadOpenError ? QStringLiteral("before") : QString();
    for (int field : kChecksumFields)
        QVERIFY2(window.text(field) == expected, qPrintable(QString::number(field)));
}

QByteArray U83Listing(const QString& statement)
{
    // The "U83 LISTING" line is required: the same code line without it is refused in
    // listingsLoad. The code line puts word 0x315A at address 0001.
    return (QStringLiteral("U83 LISTING\n; prog.asm\n0001 315A    3       ") + statement + u'\n').toLatin1();
}

QByteArray Vq1228Listing(const QString& statement)
{
    // One line at LOC 0002 whose VALUE column holds only 5A. listingsLoad still expects word
    // 0x195A for MOVIA 5AH and refuses MOVX 5AH, so the expected word depends on the statement
    // text.
    return (QStringLiteral("LOC   LINE  VALUE      SOURCE\n0002     4  5A         ") + statement + u'\n').toLatin1();
}

}  // namespace

// Chips are built with BuildFlChip(subtype, program words, option words, word width); the subtype
// alone takes the helper's defaults.
class TestFlChips : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test, so workbench globals left by one test do not leak into the next.
    void init() { ResetWorkbenchState(); }

    void classesBySubtype_data()
    {
        QTest::addColumn<int>("subtype");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("series");
        QTest::addColumn<int>("units");
        QTest::addColumn<int>("items");
        // Subtypes 8 and 99 have no class of their own and still yield E53_Series, as do 0, 1, 3
        // and 4.
        for (int subtype : {0, 1, 3, 4, 8, 99})
            QTest::addRow("E53 %d", subtype) << subtype << "E53_Series" << "E53-Series" << 8 << 0;
        QTest::addRow("U83 2") << 2 << "U83_Series" << "U83-Series" << 8 << 0;
        QTest::addRow("U83 5") << 5 << "U83_Series" << "U83-Series" << 8 << 0;
        // VQ17A04 reports the E53 series name but only 4 option units and 16 option items; VQ1228
        // has an empty series name.
        QTest::addRow("VQ17A04") << 6 << "Chip_VQ17A04" << "E53-Series" << 4 << 16;
        QTest::addRow("VQ1228") << 7 << "Chip_VQ1228" << "" << 8 << 16;
    }

    void classesBySubtype()
    {
        QFETCH(int, subtype);
        QFETCH(QString, className);
        QFETCH(QString, series);
        QFETCH(int, units);
        QFETCH(int, items);
        std::unique_ptr<BaseChip> chip = BuildFlChip(subtype);
        QVERIFY(chip);
        QCOMPARE(ClassName(*chip), className);
        QCOMPARE(chip->m_strSeries, series);
        QCOMPARE(chip->m_nOptionUnits, units);
        QCOMPARE(chip->m_nOptionItemCount, items);
        // Every row expects the same step mask 0x0038, steps 0x0030 and program start address 0.
        QCOMPARE(chip->m_wStepMask, StepFlags(0x0038));
        QCOMPARE(chip->m_wSteps, StepFlags(0x0030));
        QCOMPARE(chip->m_nStartAddress, 0u);
    }

    void shippedModelsBuildTheirClasses()
    {
        // Loading fills g_McuTypeCatalog and g_nMcuTypeCount, which the loop below walks.
        LoadMcuTypeCatalog(QStringLiteral(RESOURCES_DIR));
        const QHash<QString, QString> expected{
            {"FLE5301", "E53_Series"}, {"FLU8302", "U83_Series"},     {"FLE5303", "E53_Series"},
            {"FLE5304", "E53_Series"}, {"FLU8305", "U83_Series"},     {"VQ17A04", "Chip_VQ17A04"},
            {"VQ1228", "Chip_VQ1228"},
        };
        int found = 0;
        // Rows of other models are skipped. Each matching row is selected through g_nMcuIndex
        // before CreateChipForSelectedType is called.
        for (int row = 0; row < g_nMcuTypeCount; ++row) {
            const QString model = g_McuTypeCatalog.text(MCU_Model, row);
            if (!expected.contains(model))
                continue;
            g_nMcuIndex = row;
            platform::MemoryControls window;
            BaseChip* chip = CreateChipForSelectedType(window);
            QVERIFY2(chip, qPrintable(model));
            QCOMPARE(ClassName(*chip), expected.value(model));
            ++found;
        }
        // Exactly seven matches: a model missing from the catalogue lowers the count and a
        // duplicated row raises it.
        QCOMPARE(found, 7);
        // Empties g_pChip so no chip is left behind for the next test.
        g_pChip.reset();
    }

    // The option bytes each class reads must lie inside the catalogue row's
    // option area, and its words must take two bytes.
    void smallOptionAreasAreRefused_data()
    {
        QTest::addColumn<int>("subtype");
        QTest::addColumn<int>("optionWords");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("built");
        // Minimum option words per class: E53 5, VQ17A04 6, U83 2, VQ1228 5. One word fewer is
        // refused.
        QTest::addRow("E53 4 words") << 1 << 4 << 14 << false;
        QTest::addRow("E53 5 words") << 1 << 5 << 14 << true;
        QTest::addRow("VQ17A04 5 words") << 6 << 5 << 14 << false;
        QTest::addRow("VQ17A04 6 words") << 6 << 6 << 14 << true;
        QTest::addRow("U83 1 word") << 2 << 1 << 14 << false;
        QTest::addRow("U83 2 words") << 2 << 2 << 14 << true;
        QTest::addRow("VQ1228 4 words") << 7 << 4 << 14 << false;
        QTest::addRow("VQ1228 5 words") << 7 << 5 << 14 << true;
        // For every class, 9 and 16 bits pass while 8 and 17 are refused even with ample words, as
        // a word must take two bytes.
        for (int subtype : {1, 2, 6, 7}) {
            QTest::addRow("subtype %d, 8-bit words", subtype) << subtype << 16 << 8 << false;
            QTest::addRow("subtype %d, 17-bit words", subtype) << subtype << 8 << 17 << false;
            QTest::addRow("subtype %d, 9-bit words", subtype) << subtype << 8 << 9 << true;
            QTest::addRow("subtype %d, 16-bit words", subtype) << subtype << 8 << 16 << true;
        }
    }

    void smallOptionAreasAreRefused()
    {
        QFETCH(int, subtype);
        QFETCH(int, optionWords);
        QFETCH(int, width);
        QFETCH(bool, built);
        // ScriptedDesktop records the messages shown while it lives. A refusal is seen as exactly
        // one message naming model FLTEST, and success as none.
        platform::ScriptedDesktop desktop;
        // A refused build returns nullptr instead of a chip with a short option area.
        QCOMPARE(BuildFlChip(subtype, 16, optionWords, width) != nullptr, built);
        QCOMPARE(desktop.messageTexts(),
                 built ? QStringList() : QStringList{"型号FLTEST的存储区大小与其芯片类不符，无法创建芯片对象！"});
    }

    void blankPatterns_data()
    {
        QTest::addColumn<int>("subtype");
        QTest::addColumn<int>("optionWords");
        QTest::addColumn<QString>("optionText");
        QTest::addColumn<int>("lastWord");
        // Blank option word per class: E53 0x1FFF; U83 and VQ17A04 0x3FFF; VQ1228 0x1FFF except
        // word 1, which is 0x0FFF.
        QTest::addRow("E53") << 1 << 8 << "00H: 1FFF 1FFF 1FFF 1FFF 1FFF 1FFF 1FFF 1FFF " << 0x1FFF;
        QTest::addRow("U83") << 2 << 2 << "00H: 3FFF 3FFF " << 0x3FFF;
        // The VQ17A04 text stops after four words because the class has 4 option units, though its
        // area holds 8.
        QTest::addRow("VQ17A04 lists four units") << 6 << 8 << "00H: 3FFF 3FFF 3FFF 3FFF " << 0x3FFF;
        QTest::addRow("VQ1228") << 7 << 8 << "00H: 1FFF 0FFF 1FFF 1FFF 1FFF 1FFF 1FFF 1FFF " << 0x1FFF;
        // Eight words per text line; the ninth starts a new line after "\r\n" with offset 08H.
        QTest::addRow("VQ1228 nine words") << 7 << 9 << "00H: 1FFF 0FFF 1FFF 1FFF 1FFF 1FFF 1FFF 1FFF \r\n08H: 1FFF "
                                           << 0x1FFF;
    }

    void blankPatterns()
    {
        QFETCH(int, subtype);
        QFETCH(int, optionWords);
        QFETCH(QString, optionText);
        QFETCH(int, lastWord);
        std::unique_ptr<BaseChip> chip = BuildFlChip(subtype, 16, optionWords);
        // Both images are filled with 0x5A first, so ResetImage has to overwrite every byte: the
        // program image ends all 0x00 and the option area takes the blank pattern.
        std::ranges::fill(chip->ProgramImage(), 0x5A);
        std::ranges::fill(chip->OptionImage(), 0x5A);
        chip->ResetImage();
        QVERIFY(AllBytes(chip->ProgramImage(), 0x00));
        QCOMPARE(OptionWord(*chip, optionWords - 1), lastWord);
        platform::MemoryControls window;
        chip->ShowOption(window);
        QCOMPARE(window.text(1275), optionText);
    }

    // File lengths for 1024 program words: 2048 program bytes.
    void programFiles_data()
    {
        QTest::addColumn<int>("subtype");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("header");
        // 1024 program words make 2048 bytes. E53 accepts an .ftc file at 2059 bytes (11-byte
        // header plus 2048) or at 2160, but not at 2058 or 2060. It accepts a .bin file only at
        // 2055 bytes (7-byte header plus 2048).
        QTest::addRow("E53 ftc 2059") << 1 << "prog.ftc" << 2059 << 1 << 11;
        QTest::addRow("E53 ftc 2160") << 1 << "prog.ftc" << 2160 << 1 << 11;
        QTest::addRow("E53 ftc 2058") << 1 << "prog.ftc" << 2058 << 0 << 0;
        QTest::addRow("E53 ftc 2060") << 1 << "prog.ftc" << 2060 << 0 << 0;
        QTest::addRow("E53 bin 2055") << 1 << "prog.bin" << 2055 << 1 << 7;
        QTest::addRow("E53 bin 2056") << 1 << "prog.bin" << 2056 << 0 << 0;
        // Extension matching ignores case and directories. Names ending in .bak or .lst, or
        // without any extension, are refused with -5, even when a directory is named a.ftc.
        QTest::addRow("E53 PROG.FTC") << 1 << "/tmp/PROG.FTC" << 2059 << 1 << 11;
        QTest::addRow("E53 prog.Ftc") << 1 << "prog.Ftc" << 2059 << 1 << 11;
        QTest::addRow("E53 prog.ftc.bak") << 1 << "prog.ftc.bak" << 2059 << -5 << 0;
        QTest::addRow("E53 listing") << 1 << "prog.lst" << 2059 << -5 << 0;
        QTest::addRow("E53 no extension") << 1 << "/tmp/a.ftc/prog" << 2059 << -5 << 0;
        QTest::addRow("E53 Unicode path") << 1 << "/tmp/程序.ftc" << 2059 << 1 << 11;
        // VQ17A04 follows the E53 .ftc rule but refuses a 2054-byte .bin. U83 loads .bin with a
        // 7-byte header and refuses .ftc. VQ1228 wants a bare 2048-byte .bin with no header and
        // refuses .hex.
        QTest::addRow("VQ17A04 ftc") << 6 << "prog.ftc" << 2160 << 1 << 11;
        QTest::addRow("VQ17A04 bin 2054") << 6 << "prog.bin" << 2054 << 0 << 0;
        QTest::addRow("U83 bin 2055") << 2 << "prog.BIN" << 2055 << 1 << 7;
        QTest::addRow("U83 bin 2048") << 2 << "prog.bin" << 2048 << 0 << 0;
        QTest::addRow("U83 ftc") << 2 << "prog.ftc" << 2059 << -5 << 0;
        QTest::addRow("VQ1228 bin 2048") << 7 << "prog.bin" << 2048 << 1 << 0;
        QTest::addRow("VQ1228 bin 2047") << 7 << "prog.bin" << 2047 << 0 << 0;
        QTest::addRow("VQ1228 bin 2049") << 7 << "prog.bin" << 2049 << 0 << 0;
        QTest::addRow("VQ1228 hex") << 7 << "prog.hex" << 2048 << -5 << 0;
    }

    void programFiles()
    {
        QFETCH(int, subtype);
        QFETCH(QString, name);
        QFETCH(int, length);
        QFETCH(int, result);
        QFETCH(int, header);
        // 1024 program words, 8 option words of 13 bits.
        std::unique_ptr<BaseChip> chip = BuildFlChip(subtype, 1024, 8, 13);
        // The 0x5A fill lets a refusal prove nothing was written and a success prove the option
        // area was reset.
        std::ranges::fill(chip->ProgramImage(), 0x5A);
        std::ranges::fill(chip->OptionImage(), 0x5A);
        platform::MemoryControls window;
        ShowBefore(window);
        const QByteArray bytes = Counting(length);

        QCOMPARE(chip->LoadProgramBytes(window, {name, bytes}), result);
        // Refused loads, 0 or negative, leave both images untouched and list 1002 as ShowBefore
        // set it.
        if (result != 1) {
            QVERIFY(AllBytes(chip->ProgramImage(), 0x5A));
            QVERIFY(AllBytes(chip->OptionImage(), 0x5A));
            VerifyChecksumFieldsAfterRefusal(window, result);
            QCOMPARE(window.lines(1002), QStringList{"before"});
            return;
        }
        const std::span<const std::uint8_t> program = chip->ProgramImage();
        // The program image must be exactly the 2048 bytes after the header; with Counting, a
        // header off by one shifts every value. For an E53 .ftc file, header 11 gives first bytes
        // 0x50 and 0x57.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(program.data()), qsizetype(program.size())),
                 bytes.mid(header, 2048));
        // Word 2 held 0x5A5A before the load and must be back at the blank value: 0x1FFF for E53
        // and VQ1228, 0x3FFF for the others.
        QCOMPARE(OptionWord(*chip, 2), subtype == 1 ? 0x1FFF : subtype == 7 ? 0x1FFF : 0x3FFF);
        // 64 lines for 1024 words, so list 1002 shows 16 words per line.
        QCOMPARE(window.lines(1002).size(), 64);
        // The first line shows the first word read little-endian, e.g. 0x5750 from bytes 0x50 and
        // 0x57 after an 11-byte header.
        QVERIFY(window.lines(1002).first().startsWith(
            QString::asprintf("0000H: %04X ", quint8(bytes[header]) | (quint8(bytes[header + 1]) << 8))));
        // Only the hex prefix is checked here; the checksum values are covered by
        // programChecksums.
        QVERIFY(window.text(1008).startsWith(QStringLiteral("0x")));
    }

    void listingsLoad_data()
    {
        QTest::addColumn<int>("subtype");
        QTest::addColumn<QByteArray>("listing");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("code");
        // U83 puts 0x315A at address 1. A second line with the unknown statement FOO refuses the
        // whole file with -4, and so does a code line without the "U83 LISTING" line.
        QTest::addRow("U83") << 2 << U83Listing("MOVIA 5AH") << 1 << 1 << 0x315A;
        QTest::addRow("U83 refused") << 2 << U83Listing("MOVIA 5AH\n0002 0000    4       FOO") << -4 << 0 << 0;
        QTest::addRow("U83 without header") << 2 << QByteArray("0001 315A    MOVIA 5AH\n") << -4 << 0 << 0;
        // VQ1228 expects 0x195A at address 2 for MOVIA 5AH and refuses MOVX 5AH with -4.
        QTest::addRow("VQ1228") << 7 << Vq1228Listing("MOVIA 5AH") << 1 << 2 << 0x195A;
        QTest::addRow("VQ1228 refused") << 7 << Vq1228Listing("MOVX 5AH") << -4 << 0 << 0;
    }

    void listingsLoad()
    {
        QFETCH(int, subtype);
        QFETCH(QByteArray, listing);
        QFETCH(int, result);
        QFETCH(int, address);
        QFETCH(int, code);
        // 16 program words give a 32-byte program image.
        std::unique_ptr<BaseChip> chip = BuildFlChip(subtype, 16, 8, 14);
        std::ranges::fill(chip->ProgramImage(), 0x5A);
        platform::MemoryControls window;
        ShowBefore(window);

        // The upper-case .LST extension still selects listing loading for these classes.
        QCOMPARE(chip->LoadProgramBytes(window, {QStringLiteral("prog.LST"), listing}), result);
        if (result != 1) {
            QVERIFY(AllBytes(chip->ProgramImage(), 0x5A));
            VerifyChecksumFieldsAfterRefusal(window, result);
            QCOMPARE(window.lines(1002), QStringList{"before"});
            return;
        }
        // A successful load clears the 0x5A fill: every byte is 0 except the one word, stored low
        // byte first. For U83, bytes 2 and 3 become 0x5A and 0x31.
        std::vector<std::uint8_t> expected(32, 0x00);
        expected[2 * address] = std::uint8_t(code);
        expected[2 * address + 1] = std::uint8_t(code >> 8);
        QVERIFY(std::ranges::equal(chip->ProgramImage(), expected));
        // 16 words fit one line of list 1002. For VQ1228 the byte sum 0x5A + 0x19 gives the 0x0073
        // below.
        QCOMPARE(window.lines(1002).size(), 1);
        // U83 shows the word sum, VQ1228 the byte sum.
        QCOMPARE(window.text(1008), subtype == 2 ? QStringLiteral("0x315A") : QStringLiteral("0x0073"));
    }

    void programChecksums_data()
    {
        QTest::addColumn<int>("subtype");
        QTest::addColumn<int>("word0");
        QTest::addColumn<int>("word1");
        QTest::addColumn<bool>("readBack");
        QTest::addColumn<int>("checksum");  // GetProgramChecksum
        QTest::addColumn<QString>("shown");  // field 1008
        // Program bytes 0x12 and 0x34 sum to 0x46. When the image is read back and word 1 has bit
        // 10 or bit 1 clear, E53 returns 0xABCD, option byte 6 over byte 8; otherwise it returns
        // the byte sum.
        QTest::addRow("E53 open") << 1 << 0x3FFF << 0x3FFF << true << 0x46 << "0x0046";
        QTest::addRow("E53 bit 10 clear") << 1 << 0x3FFF << 0x3BFF << true << 0xABCD << "0xABCD";
        QTest::addRow("E53 bit 1 clear") << 1 << 0x3FFF << 0x3FFD << true << 0xABCD << "0xABCD";
        QTest::addRow("E53 protected, not read back") << 1 << 0x3FFF << 0x3BFF << false << 0x46 << "0x0046";
        // VQ17A04 uses word 0 bit 5 instead and returns 0xCDEF from option bytes 8 and 10; its
        // word 1 bits have no effect here.
        QTest::addRow("VQ17A04 bit 5 clear") << 6 << 0x3FDF << 0x3FFF << true << 0xCDEF << "0xCDEF";
        QTest::addRow("VQ17A04 word 1 rule not used") << 6 << 0x3FFF << 0x3BFF << true << 0x46 << "0x0046";
        QTest::addRow("VQ17A04 not read back") << 6 << 0x3FDF << 0x3FFF << false << 0x46 << "0x0046";
        // VQ1228 computes 0x46 but field 1008 shows 0xABCD when word 1 bit 10 is clear. U83
        // computes 0x46 but shows the word sum 0x3412, bytes 0x12 and 0x34 read little-endian.
        QTest::addRow("VQ1228 shows the stored sum") << 7 << 0x1FFF << 0x0BFF << true << 0x46 << "0xABCD";
        QTest::addRow("VQ1228 open") << 7 << 0x1FFF << 0x0FFF << true << 0x46 << "0x0046";
        QTest::addRow("U83 word sum") << 2 << 0x3FFF << 0x0000 << true << 0x46 << "0x3412";
    }

    void programChecksums()
    {
        QFETCH(int, subtype);
        QFETCH(int, word0);
        QFETCH(int, word1);
        QFETCH(bool, readBack);
        QFETCH(int, checksum);
        QFETCH(QString, shown);
        std::unique_ptr<BaseChip> chip = BuildFlChip(subtype);
        chip->ProgramImage()[0] = 0x12;
        chip->ProgramImage()[1] = 0x34;
        SetOptionWord(*chip, 0, word0);
        SetOptionWord(*chip, 1, word1);
        // Option bytes 6, 8 and 10 hold the values the protected rows report in place of the
        // computed sum.
        chip->OptionImage()[6] = 0xAB;
        chip->OptionImage()[8] = 0xCD;
        chip->OptionImage()[10] = 0xEF;
        // Read-back is set globally for GetProgramChecksum and also passed to RefreshChecksums, so
        // both paths see the same case.
        g_bReadFromChip = readBack;

        QCOMPARE(chip->GetProgramChecksum(), std::uint32_t(checksum));
        platform::MemoryControls window;
        chip->RefreshChecksums(window, readBack);
        QCOMPARE(window.text(1008), shown);
    }

    void optionChecksums_data()
    {
        QTest::addColumn<int>("subtype");
        QTest::addColumn<int>("optionWords");
        QTest::addColumn<int>("word2");  // -1 keeps the blank pattern
        QTest::addColumn<int>("checksum");
        // E53 sums only the bytes of words 0 and 1: 0xFF + 0x1F twice is 0x23C, even with word 2
        // cleared.
        QTest::addRow("E53 words 0 and 1") << 1 << 8 << 0x0000 << 0xFF + 0x1F + 0xFF + 0x1F;
        // VQ17A04 gives the same sum whether word 2 is blank or zero, so its bytes 4 and 5 do not
        // come from the image.
        QTest::addRow("VQ17A04 blank") << 6 << 8 << -1 << 0x4D8;
        QTest::addRow("VQ17A04 bytes 4 and 5 fixed") << 6 << 8 << 0x0000 << 0x4D8;
        // U83 and VQ1228 sum every option byte. For VQ1228 that is seven 0x1FFF words plus word 1
        // at 0x0FFF.
        QTest::addRow("U83 all bytes") << 2 << 2 << -1 << 0xFF + 0x3F + 0xFF + 0x3F;
        QTest::addRow("VQ1228 all bytes") << 7 << 8 << -1 << 7 * (0xFF + 0x1F) + 0xFF + 0x0F;
    }

    void optionChecksums()
    {
        QFETCH(int, subtype);
        QFETCH(int, optionWords);
        QFETCH(int, word2);
        QFETCH(int, checksum);
        std::unique_ptr<BaseChip> chip = BuildFlChip(subtype, 16, optionWords);
        if (word2 >= 0)
            SetOptionWord(*chip, 2, word2);
        QCOMPARE(chip->GetOptionChecksum(), std::uint32_t(checksum));
        platform::MemoryControls window;
        // Field 1024 shows the same sum as four hex digits.
        chip->ShowOptionChecksum(window);
        QCOMPARE(window.text(1024), QString::asprintf("0x%04X", checksum));
    }

    void lockRule_data()
    {
        QTest::addColumn<int>("subtype");
        QTest::addColumn<int>("word1");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("reported");
        // E53 and VQ17A04 add 0x80 to the reported steps when word 1 bit 1 is clear, and drop it
        // when the bit is set; bit 10 alone does not count. U83 and VQ1228 report the stored steps
        // unchanged.
        QTest::addRow("E53 bit 1 clear") << 1 << 0x3FFD << 0x30 << 0xB0;
        QTest::addRow("E53 bit 1 set") << 1 << 0x3FFF << 0xB0 << 0x30;
        QTest::addRow("E53 bit 10 alone") << 1 << 0x3BFF << 0x30 << 0x30;
        QTest::addRow("VQ17A04 bit 1 clear") << 6 << 0x3FFD << 0x30 << 0xB0;
        QTest::addRow("U83 keeps its steps") << 2 << 0x3FFD << 0x30 << 0x30;
        QTest::addRow("VQ1228 keeps its steps") << 7 << 0x0FFD << 0xB0 << 0xB0;
    }

    void lockRule()
    {
        QFETCH(int, subtype);
        QFETCH(int, word1);
        QFETCH(int, steps);
        QFETCH(int, reported);
        std::unique_ptr<BaseChip> chip = BuildFlChip(subtype);
        SetOptionWord(*chip, 1, word1);
        chip->m_wSteps = StepFlags(steps);
        // GetStepFlags derives the flags on each call and leaves m_wSteps as it was set.
        QCOMPARE(chip->GetStepFlags(), StepFlags(reported));
        QCOMPARE(chip->m_wSteps, StepFlags(steps));
    }
};

QTEST_MAIN(TestFlChips)
#include "tst_fl_chips.moc"
