/*
 * Tests the chip classes the factory builds for families 15, 17, 18 and 13: which class each row
 * gives, its step flags, the rows it refuses, file loading, checksum display and read-back rules.
 * Small helpers build a chip from a catalogue row, load bytes under a file name, and test an image
 * against one byte value. init clears the workbench globals and g_pChip before every test, because
 * several tests set g_bReadFromChip or settings that change how the chips count.
 */
#include "chip/core/ChipClassTable.h"
#include "chip/core/WorkbenchState.h"
#include "chip/families/cms/CMSChip.h"
#include "chip/families/ir/IrChips.h"
#include "chip/families/rl/RLChip.h"
#include "chip/families/sam/SamChips.h"
#include "platform/MemoryControls.h"
#include "platform/ScriptedDesktop.h"
#include "platform/Settings.h"

#include "tests/support/CatalogueRow.h"
#include "tests/support/FactoryTable.h"

#include <QtTest>

#include <typeinfo>

namespace {

// All rows share the model name; width, program words and option words vary per test.
CatalogueRow Row(int family, int subtype, int width, int words, int optionWords)
{
    return {.model = QStringLiteral("SMALL"), .family = family, .subtype = subtype, .width = width, .rom = words,
            .option = optionWords};
}

// optionWords defaults to 0 for families that take no option block.
std::unique_ptr<BaseChip> Build(int family, int subtype, int width, int words, int optionWords = 0)
{
    return BuildChipForRow(Row(family, subtype, width, words, optionWords));
}

// Width 14 with 8 option words; the default 16 words make a 32-byte program image.
std::unique_ptr<BaseChip> Cms(int words = 16)
{
    return Build(15, 1, 14, words, 8);
}

// Hands the name and bytes to the chip, as a file read would; the name's extension selects the
// format for some families.
LoadResult Load(BaseChip& chip, platform::Controls& controls, const QString& name, const QByteArray& bytes)
{
    return chip.LoadProgramBytes(controls, {name, bytes});
}

// Grows the array one byte at a time; values wrap past 0xFF.
QByteArray Counting(int length, int first = 0)
{
    QByteArray bytes;
    for (int i = 0; i < length; ++i)
        bytes += char(first + i);
    return bytes;
}

// True for an empty span as well, since all_of holds on no elements.
bool All(std::span<const std::uint8_t> bytes, std::uint8_t value)
{
    return std::ranges::all_of(bytes, [value](std::uint8_t b) { return b == value; });
}

}  // namespace

class TestSmallFamilies : public QObject {
    Q_OBJECT

private slots:
    // Both resets are needed: several tests assign g_pChip or set g_bReadFromChip, and those would
    // leak into the next test.
    void init()
    {
        ResetWorkbenchState();
        g_pChip.reset();
    }

    // className comes from typeid, so the row checks the exact class built and not just a base
    // class.
    void factoryRows_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("subtype");
        QTest::addColumn<QString>("className");
        QTest::addColumn<int>("stepMask");
        QTest::addColumn<int>("steps");
        QTest::newRow("CMS") << 15 << 1 << typeid(CMSChip).name() << 0x38 << 0x30;
        QTest::newRow("IR 4910") << 17 << 1 << typeid(Chip_4910).name() << 0x30 << 0x30;
        QTest::newRow("IR 4911") << 17 << 2 << typeid(Chip_4911).name() << 0x30 << 0x30;
        QTest::newRow("IR other") << 17 << 3 << typeid(IRChip).name() << 0x30 << 0x30;
        // Family 18 is the only row with a different step mask and step set here.
        QTest::newRow("RL") << 18 << 7 << typeid(RLChip).name() << 0xBE << 0x36;
        QTest::newRow("SAM other") << 13 << 0 << typeid(SAMChip).name() << 0xF8 << 0x30;
        QTest::newRow("SAM VQ1224") << 13 << 1 << typeid(Chip_VQ1224).name() << 0xF8 << 0x30;
        QTest::newRow("SAM VQ1226") << 13 << 2 << typeid(Chip_VQ1226).name() << 0xF8 << 0x30;
    }

    void factoryRows()
    {
        QFETCH(int, family);
        QFETCH(int, subtype);
        QFETCH(QString, className);
        QFETCH(int, stepMask);
        QFETCH(int, steps);
        platform::ScriptedDesktop desktop;
        // Width 14 for family 15, because the factory refuses it with byte-wide words; 1024 words
        // clear the 1024-byte minimum of subtypes 1 and 2 of family 17.
        const auto chip = Build(family, subtype, family == 15 ? 14 : 8, 1024, 8);
        QVERIFY(chip);
        // typeid through a reference to a polymorphic object gives the dynamic type, which the
        // pointer itself would not.
        const auto& object = *chip;
        QCOMPARE(QString(typeid(object).name()), className);
        QCOMPARE(int(chip->m_wStepMask), stepMask);
        QCOMPARE(int(chip->m_wSteps), steps);
        QVERIFY(chip->m_strSeries.isEmpty());
        // Subtype 2 of family 15 has no class row.
        QVERIFY(!FindChipClassRow(15, 2));
    }

    void factoryRefusesSmallRows_data()
    {
        AddFactoryTableColumns();
        // Every row here must be refused by the factory; the expected false is the second column.
        QTest::newRow("CMS with 6 option bytes") << Row(15, 1, 14, 16, 3) << false;
        QTest::newRow("CMS with byte-wide words") << Row(15, 1, 8, 16, 8) << false;
        QTest::newRow("4910 below 1024 bytes") << Row(17, 1, 8, 1023, 0) << false;
        QTest::newRow("4911 below 1024 bytes") << Row(17, 2, 8, 1023, 0) << false;
        QTest::newRow("VQ1224 without byte 63") << Row(13, 1, 8, 63, 0) << false;
    }

    void factoryRefusesSmallRows() { CheckFactoryTableRow(); }

    // A blank word of width 14 is stored as FF 3F, so bytes alternate 0xFF and 0x3F in both
    // images.
    void cmsBlankAndLock()
    {
        const auto chip = Cms();
        QCOMPARE(chip->ProgramImage()[0], std::uint8_t(0xFF));
        QCOMPARE(chip->ProgramImage()[1], std::uint8_t(0x3F));
        QCOMPARE(chip->OptionImage()[15], std::uint8_t(0x3F));
        QCOMPARE(chip->GetStepFlags(), StepFlags(0x30));  // opt[0] bit 3 set
        // FF + 3F + FF + (3F | 3E) + 3F + 3F + 1FE
        QCOMPARE(chip->GetOptionChecksum(), 0x4F8u);
        // Clearing bit 3 of option byte 0 adds 0x80 to the step flags: 0x30 becomes 0xB0.
        chip->OptionImage()[0] = 0xF7;
        QCOMPARE(chip->GetStepFlags(), StepFlags(0xB0));
    }

    // The program starts at file offset 0x100, so 16 words need 0x100 + 32 bytes; longer files are
    // accepted, shorter ones return -1.
    void cmsFile_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("result");
        QTest::newRow("exact") << 0x100 + 32 << 1;
        QTest::newRow("longer") << 0x100 + 40 << 1;
        QTest::newRow("one byte short") << 0x100 + 31 << -1;
        QTest::newRow("empty") << 0 << -1;
    }

    void cmsFile()
    {
        QFETCH(int, length);
        QFETCH(int, result);
        const auto chip = Cms();
        platform::MemoryControls controls;
        QCOMPARE(Load(*chip, controls, QStringLiteral("a.anything"), Counting(length)), result);
        if (result == 1) {
            // Counting from 0 makes byte 0x100 read as 0x00 after wrapping, so program byte k
            // holds k.
            QCOMPARE(chip->ProgramImage()[0], std::uint8_t(0x00));  // file byte 0x100
            QCOMPARE(chip->ProgramImage()[31], std::uint8_t(0x1F));
            // Option bytes come from file offset 0xA0, so Counting gives them the values 0xA0 to
            // 0xA7.
            QCOMPARE(chip->OptionImage()[0], std::uint8_t(0xA0));
            QCOMPARE(chip->OptionImage()[7], std::uint8_t(0xA7));
            QCOMPARE(chip->OptionImage()[8], std::uint8_t(0xFF));  // 8 option bytes copied, the rest blank
            QCOMPARE(chip->OptionImage()[9], std::uint8_t(0x3F));
            // Sixteen words fit on one listing line.
            QCOMPARE(controls.lineCount(IDC_PROGRAM_LIST), 1);
        } else {
            // A refused file leaves the blank FF 3F pattern in place.
            QVERIFY(chip->ProgramImage()[0] == 0xFF && chip->ProgramImage()[1] == 0x3F);
        }
    }

    // A file must hold the option block too where it reaches past the program.
    void cmsOptionBlockPastTheProgram()
    {
        const auto chip = Build(15, 1, 14, 1, 120);  // 2 program bytes, 120 option bytes from the file
        platform::MemoryControls controls;
        // The option block ends at 0xA0 + 120 = 0x118, past the program's end at 0x100 + 2 =
        // 0x102, so 0x117 bytes are one short and refused.
        QCOMPARE(Load(*chip, controls, QStringLiteral("a.cmx"), Counting(0xA0 + 119)), LoadWrongLength);
        QCOMPARE(chip->OptionImage()[0], std::uint8_t(0xFF));  // blank word 0 kept

        // At 0x118 bytes the option block and the program both load.
        QCOMPARE(Load(*chip, controls, QStringLiteral("a.cmx"), Counting(0xA0 + 120)), LoadOk);
        QCOMPARE(chip->OptionImage()[0], std::uint8_t(0xA0));
        QCOMPARE(chip->OptionImage()[119], std::uint8_t(0x17));  // file byte 0x117
        QCOMPARE(chip->OptionImage()[120], std::uint8_t(0xFF));  // blank word 60
        QCOMPARE(chip->ProgramImage()[1], std::uint8_t(0x01));  // file byte 0x101
    }

    void cmsChecksumDisplay_data()
    {
        QTest::addColumn<int>("words");
        QTest::addColumn<bool>("readBack");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("checkCode");
        // Protected: opt[0] = 0, stored 0x5678; option sum 0 + 3F + FF + 3F + 3F + 3F + 1FE = 0x3F9
        QTest::newRow("read back protected") << 16 << true << "0x5678" << "0x5A71";
        // 16 words FF 3F: 0x13E0; 0x13E0 + 0x3F9
        QTest::newRow("loaded") << 16 << false << "0x13E0" << "0x17D9";
        // 256 words FF 3F: 0x13E00; low 16 bits 0x3E00 + 0x3F9
        QTest::newRow("larger image") << 256 << false << "0x3E00" << "0x41F9";
    }

    // Option byte 0 is cleared so the chip counts as protected, and the stored checksum sits in
    // option bytes 4 and 6.
    void cmsChecksumDisplay()
    {
        QFETCH(int, words);
        QFETCH(bool, readBack);
        QFETCH(QString, program);
        QFETCH(QString, checkCode);
        const auto chip = Cms(words);
        // The returned view writes straight into the chip's option image.
        auto opt = chip->OptionImage();
        opt[0] = 0x00;
        // The stored value is built from byte 6 (high) and byte 4 (low), giving 0x5678 when read
        // back.
        opt[4] = 0x78;
        opt[6] = 0x56;
        // Both the global flag and the argument are set so the display follows the read-back
        // rules.
        g_bReadFromChip = readBack;
        platform::MemoryControls controls;
        chip->ShowProgramChecksum(controls, readBack);
        QCOMPARE(controls.text(IDC_PROGRAM_CHECKSUM), program);
        QCOMPARE(controls.text(IDC_CHECK_CODE), checkCode);
    }

    // The check code is the program checksum's low 16 bits plus the option checksum, and its sum
    // is shown without being cut to 16 bits.
    void cmsCheckCodeIsNotReduced()
    {
        const auto chip = Build(15, 1, 16, 256, 8);
        std::ranges::fill(chip->ProgramImage(), 0xFF);  // 512 x 0xFF = 0x1FE00, low 16 bits 0xFE00
        platform::MemoryControls controls;
        chip->ShowProgramChecksum(controls, false);
        QCOMPARE(controls.text(IDC_PROGRAM_CHECKSUM), QStringLiteral("0xFE00"));
        QCOMPARE(controls.text(IDC_CHECK_CODE), QStringLiteral("0x102F8"));  // 0xFE00 + 0x4F8
    }

    // The chip has 2048 bytes, but files over 1024 bytes are refused with a message; an empty file
    // is refused silently.
    void irFile_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("1024 bytes") << 1024 << 1 << QStringList{};
        QTest::newRow("shorter") << 10 << 1 << QStringList{};
        QTest::newRow("1025 bytes") << 1025 << -1 << QStringList{"bin文件大小超出范围！"};
        QTest::newRow("empty") << 0 << -1 << QStringList{};
    }

    void irFile()
    {
        QFETCH(int, length);
        QFETCH(int, result);
        QFETCH(QStringList, boxes);
        const auto chip = Build(17, 3, 8, 2048);
        // Pre-filling with 0x77 makes any write by a refused load visible.
        std::ranges::fill(chip->ProgramImage(), 0x77);
        platform::ScriptedDesktop desktop;
        platform::MemoryControls controls;
        QCOMPARE(Load(*chip, controls, QStringLiteral("a.qBin"), QByteArray(length, '\x11')), result);
        QCOMPARE(desktop.messageTexts(), boxes);
        if (result == 1) {
            QCOMPARE(chip->ProgramImage()[0], std::uint8_t(0x11));
            // Bytes past the file end are zeroed, not left at 0x77; for 1024 bytes the index 1024
            // is still inside the 2048-byte image.
            QCOMPARE(chip->ProgramImage()[length], std::uint8_t(0x00));
        } else {
            QVERIFY(All(chip->ProgramImage(), 0x77));
        }
    }

    // The scramble seed comes from the global settings: each program byte is the file byte XORed
    // with the byte before it, with the seed standing before byte 0.
    void ir4910Descrambles()
    {
        platform::Settings settings = platform::settings();
        settings.irScrambleStart = 0x5A;
        platform::setSettings(settings);
        const auto chip = Build(17, 1, 8, 1024);
        QByteArray file(1024, '\x33');
        file[0] = char(0x12);
        file[1] = char(0x12);
        file[2] = char(0x0F);
        platform::MemoryControls controls;
        QCOMPARE(Load(*chip, controls, QStringLiteral("a.qBin"), file), 1);
        const auto prg = chip->ProgramImage();
        QCOMPARE(prg[0], std::uint8_t(0x48));  // 0x12 ^ 0x5A
        QCOMPARE(prg[1], std::uint8_t(0x00));  // equal neighbours
        QCOMPARE(prg[2], std::uint8_t(0x1D));  // 0x0F ^ 0x12
        QCOMPARE(prg[3], std::uint8_t(0x3C));  // 0x33 ^ 0x0F
        QCOMPARE(prg[509], std::uint8_t(0x00));
        // From byte 4 on, the file is all 0x33, so each XOR with an equal neighbour gives 0.
        QVERIFY(All(prg.subspan(510), 0x00));
    }

    // For subtype 1, the loaded sum is 1 + 2 + 3 + 4 + 0x10 = 0x1A, and read-back leaves out bytes
    // 249, 505, 761 and 1017, leaving 0x10. For subtype 2, 0x80 + 0x80 = 0x100 loaded but XOR 0
    // read back.
    void irChecksumsAfterReadBack_data()
    {
        QTest::addColumn<int>("subtype");
        QTest::addColumn<QList<int>>("bytes");  // offset, value pairs over a zero image
        QTest::addColumn<uint>("loaded");
        QTest::addColumn<uint>("readBack");
        QTest::newRow("4910 leaves four bytes out") << 1 << QList<int>{249, 1, 505, 2, 761, 3, 1017, 4, 0, 0x10} << 0x1Au
                                                    << 0x10u;
        QTest::newRow("4911: 0x0F and 0xF0 count as their XOR") << 2 << QList<int>{771, 0x0F, 772, 0xF0} << 0xFFu << 0xFFu;
        QTest::newRow("4911: 0x80 and 0x80") << 2 << QList<int>{771, 0x80, 772, 0x80} << 0x100u << 0x0u;
        QTest::newRow("IRChip: plain sum") << 3 << QList<int>{249, 1, 771, 0x80} << 0x81u << 0x81u;
    }

    void irChecksumsAfterReadBack()
    {
        QFETCH(int, subtype);
        QFETCH(QList<int>, bytes);
        QFETCH(uint, loaded);
        QFETCH(uint, readBack);
        const auto chip = Build(17, subtype, 8, 1024);
        for (int i = 0; i < bytes.size(); i += 2)
            chip->ProgramImage()[bytes[i]] = std::uint8_t(bytes[i + 1]);
        // Only the low 16 bits are compared.
        QCOMPARE(chip->GetProgramChecksum() & 0xFFFF, loaded);
        // Switching to read-back changes only how the same image is counted.
        g_bReadFromChip = 1;
        QCOMPARE(chip->GetProgramChecksum() & 0xFFFF, readBack);
    }

    // A hex extension in any case returns -3 with a status line; other non-bin extensions return
    // -5 silently; bin files are limited to 64 bytes.
    void rlFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("statusLines");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("hex") << "a.hex" << 4 << -3 << QStringList{"请先转码！"} << QStringList{};
        QTest::newRow("HEX") << "a.HEX" << 4 << -3 << QStringList{"请先转码！"} << QStringList{};
        QTest::newRow("BIN") << "a.BIN" << 64 << 1 << QStringList{} << QStringList{};
        QTest::newRow("too long") << "a.bin" << 65 << -1 << QStringList{} << QStringList{"bin文件大小超出范围！"};
        QTest::newRow("empty") << "a.bin" << 0 << -1 << QStringList{} << QStringList{};
        QTest::newRow("other extension") << "a.txt" << 4 << -5 << QStringList{} << QStringList{};
    }

    void rlFiles()
    {
        QFETCH(QString, name);
        QFETCH(int, length);
        QFETCH(int, result);
        QFETCH(QStringList, statusLines);
        QFETCH(QStringList, boxes);
        // 64 byte-wide words make a 64-byte image that starts blank at 0xFF.
        const auto chip = Build(18, 1, 8, 64);
        QVERIFY(All(chip->ProgramImage(), 0xFF));
        std::ranges::fill(chip->ProgramImage(), 0x77);
        platform::ScriptedDesktop desktop;
        platform::MemoryControls controls;
        QCOMPARE(Load(*chip, controls, name, Counting(length, 1)), result);
        QCOMPARE(controls.statusLines(), statusLines);
        QCOMPARE(desktop.messageTexts(), boxes);
        // Only a successful load replaces byte 0, with Counting's first value 0x01.
        QCOMPARE(chip->ProgramImage()[0], std::uint8_t(result == 1 ? 0x01 : 0x77));
        if (result == 1)
            QCOMPARE(controls.text(IDC_PROGRAM_CHECKSUM), QStringLiteral("0x0820"));  // 1 + 2 + ... + 64
    }

    void samHex_data()
    {
        QTest::addColumn<int>("subtype");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("checksum");
        // 64 bytes: 62 x 0xFF, byte 0 = 0x01 (record), byte 63 = 0x00 (record)
        const QString image = ":0100000001FE\n:01003F0000C0\n:00000001FF\n";
        QTest::newRow("SAMChip") << 0 << image << 1 << "0x3DC3";      // 62 x FF (0x3DC2) + 1 + 0
        QTest::newRow("VQ1224") << 1 << image << 1 << "0x3E43";       // byte 63 counted as 0x80
        QTest::newRow("VQ1226") << 2 << image << 1 << "0x3EBB";       // byte 63 counted as 0xF8
        QTest::newRow("no end record keeps the fields") << 0 << ":0100000001FE\n" << -1 << "0x1111";
    }

    // Each row loads a 64-byte image from HEX text and checks which checksum fields are cleared or
    // kept.
    void samHex()
    {
        QFETCH(int, subtype);
        QFETCH(QString, text);
        QFETCH(int, result);
        QFETCH(QString, checksum);
        const auto chip = Build(13, subtype, 8, 64);
        platform::ScriptedDesktop desktop;
        platform::MemoryControls controls;
        // Seeding the fields with 0x1111 shows whether a load clears them or leaves them.
        for (int id : {IDC_PROGRAM_CHECKSUM, IDC_OPTION_CHECKSUM, IDC_TOTAL_CHECKSUM, IDC_CHECK_CODE})
            controls.setText(id, QStringLiteral("0x1111"));
        QCOMPARE(Load(*chip, controls, QStringLiteral("s.any"), text.toLatin1()), result);
        QCOMPARE(controls.text(IDC_PROGRAM_CHECKSUM), checksum);
        for (int id : {IDC_OPTION_CHECKSUM, IDC_TOTAL_CHECKSUM, IDC_CHECK_CODE})
            QCOMPARE(controls.text(id), result == 1 ? QString() : QStringLiteral("0x1111"));
        if (result == -1) {
            // A failed read writes two status lines and shows no message box.
            QCOMPARE(controls.lines(IDC_STATUS_LIST),
                     (QStringList{"打开Hex文件失败：", "打开Hex文件错误或Hex文件的长度超出了所选芯片的flash范围！"}));
            QVERIFY(All(chip->ProgramImage(), 0xFF));
        } else {
            // 64 bytes at 16 a line give 4 listing lines.
            QCOMPARE(controls.lineCount(IDC_PROGRAM_LIST), 4);
        }
    }

    // For each of these classes, EditOptions must return without leaving a modal dialog open.
    void noOptionDialogs()
    {
        std::unique_ptr<BaseChip> chips[] = {Cms(), Build(17, 1, 8, 1024), Build(18, 1, 8, 64), Build(13, 1, 8, 64)};
        for (const auto& chip : chips) {
            platform::MemoryControls controls;
            chip->EditOptions(controls);
            QVERIFY(!QApplication::activeModalWidget());
        }
    }
};

QTEST_MAIN(TestSmallFamilies)
#include "tst_small_families.moc"
