/*
 * Tests the family 10 chip classes, which keep their four option words in the last 8 bytes of the
 * program image: W1 at bytes 2–3, W0 at bytes 6–7 and 0xFA5A at bytes 4–5 on a blank image. The
 * tests cover factory selection and series by subtype, the lock rule, two ways of counting cleared
 * W1/W0 bits in the checksums, sn8 loading and the program listing. They also drive the option
 * dialog in both directions and check the read-back handling of the VQ19A01 option buffer. Tests
 * that drive the dialog set g_pChip; cleanup resets it.
 */
#include "chip/core/ChipClassTable.h"
#include "chip/core/WorkbenchState.h"
#include "chip/families/sn/Csn_configDlg.h"
#include "chip/families/sn/SnChips.h"
#include "platform/MemoryControls.h"
#include "platform/ScriptedDesktop.h"

#include "tests/support/CatalogueRow.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/FactoryTable.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QtTest>

namespace {

// 1024 words of 16 bits each, so 2048 program bytes.
constexpr int kWords = 1024;
constexpr int kBytes = 2 * kWords;

// Family 10's catalogue row for `subtype`: `words` program words and
// `optionWords` option words.
CatalogueRow SnRow(int subtype, int words, int optionWords)
{
    return {.model = QStringLiteral("SNTEST"), .family = 10, .subtype = subtype, .width = 16, .rom = words,
            .option = optionWords};
}

// The class that the factory builds for the row, after ResetImage.
std::unique_ptr<BaseChip> BuildSnChip(int subtype, int words = kWords, int optionWords = 0)
{
    // optionWords defaults to 0; tests that need the option block pass 16.
    return BuildChipForRow(SnRow(subtype, words, optionWords));
}

SNChip& Sn(const std::unique_ptr<BaseChip>& chip)
{
    // A reference dynamic_cast throws std::bad_cast if the built class is not an SNChip.
    return dynamic_cast<SNChip&>(*chip);
}

// W0 is the last word of the image (bytes 6 and 7 of the block, low byte first).
void SetW0(BaseChip& chip, std::uint16_t w0)
{
    auto block = chip.ProgramImage().last(8);
    block[6] = std::uint8_t(w0);
    block[7] = std::uint8_t(w0 >> 8);
}

// W1 is word n-3 (block bytes 2 and 3, low byte first).
void SetW1(BaseChip& chip, std::uint16_t w1)
{
    auto block = chip.ProgramImage().last(8);
    block[2] = std::uint8_t(w1);
    block[3] = std::uint8_t(w1 >> 8);
}

// A 256-byte header filled with `header`, then program byte i = i*7 truncated to 8 bits.
QByteArray Sn8File(int programBytes, char header = 'H')
{
    QByteArray file(256, header);
    for (int i = 0; i < programBytes; ++i)
        file.append(char(i * 7));
    return file;
}

QString ComboText(const platform::TemplateDialog& dialog, int id)
{
    return dialog.control<QComboBox>(id)->currentText();
}

QStringList ComboEntries(const platform::TemplateDialog& dialog, int id)
{
    QStringList entries;
    auto* list = dialog.control<QComboBox>(id);
    for (int i = 0; i < list->count(); ++i)
        entries << list->itemText(i);
    return entries;
}

bool Checked(const platform::TemplateDialog& dialog, int id)
{
    return dialog.control<QAbstractButton>(id)->isChecked();
}

}  // namespace

class TestSn : public QObject {
    Q_OBJECT

private slots:
    void init() { ResetWorkbenchState(); }
    // Resetting g_pChip after each test drops the chip that the dialog tests store there.
    void cleanup() { g_pChip.reset(); }

    // An empty series is expected for subtypes 3, 5, 8, 11 and 13.
    void factoryRows_data()
    {
        QTest::addColumn<int>("subtype");
        QTest::addColumn<QString>("series");
        QTest::newRow("SN2501B") << 1 << "2501-Series";
        QTest::newRow("SN2711B") << 2 << "2711-Series";
        QTest::newRow("SN2711B, subtype 7") << 7 << "2711-Series";
        QTest::newRow("SN2711B, subtype 9") << 9 << "2711-Series";
        QTest::newRow("SN2602C") << 3 << "";
        QTest::newRow("SN2722") << 4 << "2722-Series";
        QTest::newRow("SN2722, subtype 6") << 6 << "2722-Series";
        QTest::newRow("SN2614") << 5 << "";
        QTest::newRow("SN2614, subtype 8") << 8 << "";
        QTest::newRow("SN2712") << 11 << "";
        QTest::newRow("VQ19A01") << 12 << "2711-Series";
        QTest::newRow("VQ19A02") << 13 << "";
    }

    void factoryRows()
    {
        QFETCH(int, subtype);
        QFETCH(QString, series);
        platform::ScriptedDesktop desktop;
        const auto chip = BuildSnChip(subtype, kWords, 16);
        QVERIFY(chip);
        QCOMPARE(chip->m_strSeries, series);
        QCOMPARE(chip->m_wStepMask, StepFlags(0x0078));
        QCOMPARE(chip->m_wSteps, StepFlags(0x0030));
        const bool vq19a01 = dynamic_cast<Chip_VQ19A01*>(chip.get()) != nullptr;
        QCOMPARE(vq19a01, subtype == 12);
        // A VQ19A01 also casts to Chip_SN2711B, so it takes that class's behaviour unless it
        // overrides it.
        QCOMPARE(dynamic_cast<Chip_SN2711B*>(chip.get()) != nullptr, subtype == 2 || subtype == 7 || subtype == 9 || vq19a01);
        QCOMPARE(dynamic_cast<Chip_SN2712*>(chip.get()) != nullptr, subtype == 11 || subtype == 13);
        // Subtype 10 of family 10 has no class row.
        QVERIFY(!FindChipClassRow(10, 10));
    }

    void factoryRefusesRowsTooSmall_data()
    {
        AddFactoryTableColumns();
        // Three words cannot hold the four-word option block.
        QTest::newRow("no room for the option block") << SnRow(1, 3, 0) << false;
        // The VQ19A01 row needs 16 option words (32 bytes), 1024 or more program words, and the
        // block in its last 8 bytes.
        QTest::newRow("VQ19A01 without its 32 option bytes") << SnRow(12, kWords, 15) << false;
        QTest::newRow("VQ19A01 below 1024 words") << SnRow(12, 1023, 16) << false;
    }

    void factoryRefusesRowsTooSmall() { CheckFactoryTableRow(); }

    void blankImage_data()
    {
        QTest::addColumn<int>("subtype");
        for (int subtype : {1, 2, 3, 4, 5, 11, 12, 13})
            QTest::addRow("subtype %d", subtype) << subtype;
    }

    // Every subtype starts from the same blank block, FFFF FFFF FA5A FFFF.
    void blankImage()
    {
        QFETCH(int, subtype);
        const auto chip = BuildSnChip(subtype, kWords, 16);
        platform::MemoryControls controls;
        chip->ShowOption(controls);
        QCOMPARE(controls.lines(IDC_OPTION_WORD_LIST), QStringList{"00H: FFFF FFFF FA5A FFFF "});
        QCOMPARE(controls.text(IDC_OPTION_TEXT), QStringLiteral("00H: FFFF FFFF FA5A FFFF "));
        // 2046 bytes of 0xFF plus 0x5A and 0xFA sum to 0x7F756, whose low 16 bits are 0xF756.
        QCOMPARE(chip->GetProgramChecksum(), 0xF756u);
        // The odd words are all 0xFFFF, because FA5A lies in even word 1022, so 1024 bytes x 0xFF
        // = 0x3FC00, whose low 16 bits are 0xFC00.
        QCOMPARE(Sn(chip).GetOddWordChecksum(), 0xFC00u);
        QCOMPARE(chip->ProgramImage()[kBytes - 4], std::uint8_t(0x5A));
        QCOMPARE(chip->ProgramImage()[kBytes - 3], std::uint8_t(0xFA));
    }

    // For SN2501B a clear W0 bit 1 means locked; VQ19A01 reverses this, so bit 1 set means locked.
    void lockRule_data()
    {
        QTest::addColumn<int>("subtype");
        QTest::addColumn<int>("w0");
        QTest::addColumn<bool>("locked");
        QTest::newRow("SN2501B, Security bit 1") << 1 << 0xFFFF << false;
        QTest::newRow("SN2501B, Security bit 0") << 1 << 0xFFFD << true;
        QTest::newRow("SN2614, Security bit 0") << 5 << 0x0000 << true;
        QTest::newRow("VQ19A01, Security bit 1") << 12 << 0xFFFF << true;
        QTest::newRow("VQ19A01, Security bit 0") << 12 << 0xFFFD << false;
    }

    void lockRule()
    {
        QFETCH(int, subtype);
        QFETCH(int, w0);
        QFETCH(bool, locked);
        const auto chip = BuildSnChip(subtype, kWords, 16);
        SetW0(*chip, std::uint16_t(w0));
        // Locked adds 0x80 to the default steps 0x30.
        QCOMPARE(chip->GetStepFlags(), StepFlags(locked ? 0x00B0 : 0x0030));
    }

    // Blank 1024-word image: byte sum 0xF756, odd-word sum 0xFC00. Bytes B-6,
    // B-5 (word n-3) and B-1 (word n-1) lie in odd words.
    void checksumRules_data()
    {
        // The rows fit these rules: rule A counts W1 bits 0x01FF as set, and rule B counts W1 bits
        // 0xE1FF and W0 bits 0xC000 as set, the masks NormalizeOptionBits writes. For example,
        // rule B with W1 zero gives 0xF756 - 0x1FE + 0x1E0 = 0xF738.
        QTest::addColumn<int>("subtype");
        QTest::addColumn<int>("w1Low");
        QTest::addColumn<int>("w1High");
        QTest::addColumn<int>("w0High");
        QTest::addColumn<uint>("checksum");
        QTest::addColumn<uint>("oddWords");
        QTest::newRow("rule A, W1 zero") << 1 << 0x00 << 0x00 << 0xFF << 0xF658u << 0xFB02u;
        QTest::newRow("rule A, W0 high zero counts as it is") << 1 << 0xFF << 0xFF << 0x00 << 0xF657u << 0xFB01u;
        QTest::newRow("rule B, W1 zero") << 2 << 0x00 << 0x00 << 0xFF << 0xF738u << 0xFBE2u;
        QTest::newRow("rule B, W1 and W0 high zero") << 2 << 0x00 << 0x00 << 0x00 << 0xF6F9u << 0xFBA3u;
        // W1 zero adds back 0x100, but W0 high zero counts as it is: 0xF756 - 0xFE - 0xFF =
        // 0xF559.
        QTest::newRow("VQ19A01 counts rule A") << 12 << 0x00 << 0x00 << 0x00 << 0xF559u << 0xFA03u;
        QTest::newRow("set bits need no correction") << 2 << 0xFF << 0xE1 << 0xC0 << 0xF6F9u << 0xFBA3u;
    }

    void checksumRules()
    {
        QFETCH(int, subtype);
        QFETCH(int, w1Low);
        QFETCH(int, w1High);
        QFETCH(int, w0High);
        QFETCH(uint, checksum);
        QFETCH(uint, oddWords);
        const auto chip = BuildSnChip(subtype, kWords, 16);
        auto block = chip->ProgramImage().last(8);
        block[2] = std::uint8_t(w1Low);
        block[3] = std::uint8_t(w1High);
        block[7] = std::uint8_t(w0High);
        QCOMPARE(chip->GetProgramChecksum(), checksum);
        QCOMPARE(Sn(chip).GetOddWordChecksum(), oddWords);
    }

    void normalizeOptionBits_data()
    {
        QTest::addColumn<int>("subtype");
        QTest::addColumn<QString>("view");
        QTest::newRow("set A") << 1 << "00H: 0000 01FF 0000 0000 ";
        QTest::newRow("set B") << 2 << "00H: 0000 E1FF 0000 C000 ";
        QTest::newRow("VQ19A01 writes set B") << 12 << "00H: 0000 E1FF 0000 C000 ";
    }

    void normalizeOptionBits()
    {
        QFETCH(int, subtype);
        QFETCH(QString, view);
        const auto chip = BuildSnChip(subtype, kWords, 16);
        // Starting from all zeros, only the bits the subtype forces end up set.
        std::ranges::fill(chip->ProgramImage(), 0x00);
        chip->NormalizeOptionBits();
        platform::MemoryControls controls;
        chip->ShowOption(controls);
        QCOMPARE(controls.text(IDC_OPTION_TEXT), view);
    }

    // The program must be exactly 2048 bytes after the 256-byte header; shorter, longer and
    // header-only files are refused.
    void loadSn8_data()
    {
        QTest::addColumn<int>("programBytes");
        QTest::addColumn<int>("result");
        QTest::newRow("exact length") << kBytes << int(LoadOk);
        QTest::newRow("one byte short") << kBytes - 1 << int(LoadWrongLength);
        QTest::newRow("one byte long") << kBytes + 1 << int(LoadWrongLength);
        QTest::newRow("header only") << 0 << int(LoadWrongLength);
    }

    void loadSn8()
    {
        QFETCH(int, programBytes);
        QFETCH(int, result);
        const auto chip = BuildSnChip(1);
        // Pre-filling with 0x5A makes any write by a refused load visible.
        std::ranges::fill(chip->ProgramImage(), 0x5A);
        platform::MemoryControls controls;
        // Seeding the field shows that a refused load clears it.
        controls.setText(IDC_PROGRAM_CHECKSUM, QStringLiteral("0x1234"));

        // The path has no known extension, so only the length decides the result.
        QCOMPARE(chip->LoadProgramBytes(controls, {QStringLiteral("/p/any.name"), Sn8File(programBytes)}), result);
        const auto program = chip->ProgramImage();
        if (result == LoadOk) {
            QCOMPARE(program[0], std::uint8_t(0x00));
            QCOMPARE(program[1], std::uint8_t(0x07));
            // (2047 * 7) mod 256 = 249, that is 0xF9.
            QCOMPARE(program[kBytes - 1], std::uint8_t((kBytes - 1) * 7));
            // 1024 words at 16 a line give 64 lines.
            QCOMPARE(controls.lineCount(IDC_PROGRAM_LIST), 64);
            QCOMPARE(controls.text(IDC_OPTION_CHECKSUM_LABEL), QStringLiteral("保密区"));
        } else {
            QVERIFY(std::ranges::all_of(program, [](std::uint8_t b) { return b == 0x5A; }));
            QCOMPARE(controls.text(IDC_PROGRAM_CHECKSUM), QString());
        }
    }

    void checksumFieldsAfterLoad()
    {
        const auto chip = BuildSnChip(1);
        platform::MemoryControls controls;
        QByteArray file(256, '\0');
        // The file reproduces the blank image, FA5A block word included, so only byte 2 differs
        // from the blank sums.
        file.append(QByteArray(kBytes, char(0xFF)));
        file[256 + kBytes - 4] = char(0x5A);
        file[256 + kBytes - 3] = char(0xFA);
        file[256 + 2] = char(0x01);  // odd word 1, low byte

        QCOMPARE(chip->LoadProgramBytes(controls, {QStringLiteral("a.sn8"), file}), LoadOk);
        QCOMPARE(controls.text(IDC_PROGRAM_CHECKSUM), QStringLiteral("0xF658"));  // 0xF756 - 0xFE
        QCOMPARE(controls.text(IDC_OPTION_CHECKSUM), QStringLiteral("0xFB02"));   // 0xFC00 - 0xFE
        QCOMPARE(controls.text(IDC_OPTION_CHECKSUM_LABEL), QStringLiteral("保密区"));
    }

    // The last line starts at word 0x3F0 and shows only 12 words, because the four option words
    // are left out of the listing and shown in their own list.
    void listingHidesTheOptionWords()
    {
        const auto chip = BuildSnChip(1);
        platform::MemoryControls controls;
        chip->ShowProgram(controls, false);
        const QStringList lines = controls.lines(IDC_PROGRAM_LIST);
        QCOMPARE(lines.size(), 64);
        QCOMPARE(lines.last(), QStringLiteral("03F0H: FFFF FFFF FFFF FFFF FFFF FFFF FFFF FFFF - FFFF FFFF FFFF FFFF "));
        QCOMPARE(lines.first(),
                 QStringLiteral("0000H: FFFF FFFF FFFF FFFF FFFF FFFF FFFF FFFF - FFFF FFFF FFFF FFFF FFFF FFFF FFFF FFFF "));
        QCOMPARE(controls.lines(IDC_OPTION_WORD_LIST), QStringList{"00H: FFFF FFFF FA5A FFFF "});
    }

    // 40 words give two full lines of 16; the line at word 0x20 does not appear.
    void listingCutOnlyAtTheImagesEnd()
    {
        const auto chip = BuildSnChip(1, 40);  // 2 whole lines, the option block in the 8 words not listed
        platform::MemoryControls controls;
        chip->ShowProgram(controls, false);
        QCOMPARE(controls.lines(IDC_PROGRAM_LIST).size(), 2);
        QCOMPARE(controls.lines(IDC_PROGRAM_LIST).last(),
                 QStringLiteral("0010H: FFFF FFFF FFFF FFFF FFFF FFFF FFFF FFFF - FFFF FFFF FFFF FFFF FFFF FFFF FFFF FFFF "));
    }

    // On all-ones W0 and W1, the dialog decodes High_CLK as index 7, Fcpu as Fhosc/16 and LVD as
    // LVD_L, with Security clear because SN2501B locks only on a clear bit 1.
    void dialogOnBlankImage()
    {
        const auto chip = BuildSnChip(1);
        Csn_configDlg dialog(Sn(chip));
        dialog.show();
        QVERIFY(Checked(dialog, sndlg::ResetPin));
        QVERIFY(!Checked(dialog, sndlg::PortPin));
        QCOMPARE(ComboText(dialog, sndlg::WatchDog), QStringLiteral("Always_On"));
        QCOMPARE(dialog.control<QComboBox>(sndlg::HighClk)->currentIndex(), 7);
        QCOMPARE(ComboText(dialog, sndlg::HighClk), QStringLiteral("4M X'tal"));
        QCOMPARE(ComboText(dialog, sndlg::Fcpu), QStringLiteral("Fhosc/16"));
        QCOMPARE(dialog.control<QComboBox>(sndlg::Fcpu)->count(), 5);
        QVERIFY(!Checked(dialog, sndlg::Security));
        QVERIFY(Checked(dialog, sndlg::NoiseFilter));
        QCOMPARE(ComboText(dialog, sndlg::Lvd), QStringLiteral("LVD_L"));
        QCOMPARE(dialog.control<QLabel>(sndlg::OptionText)->text(), QStringLiteral("FFFF FFFF FA5A FFFF"));
        QCOMPARE(dialog.control<QLabel>(sndlg::Caption)->text(), QStringLiteral("SNTEST  Option"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("选项配置"));
        SaveScreenshot(dialog, QStringLiteral("sn_config_dialog.png"));
    }

    // Per subtype: the port-pin label, the LVD and Fcpu entry lists, High_CLK entry 1, and which
    // optional controls are visible.
    void dialogVariants_data()
    {
        QTest::addColumn<int>("subtype");
        QTest::addColumn<QString>("portPin");
        QTest::addColumn<QStringList>("lvd");
        QTest::addColumn<QStringList>("fcpu");
        QTest::addColumn<QString>("highClk1");
        QTest::addColumn<QStringList>("shown");
        const QStringList lvd3{"LVD_H", "LVD_M", "LVD_L"};
        const QStringList lvd4{"LVD_MAX", "LVD_H", "LVD_M", "LVD_L"};
        const QStringList fcpu5{"Fhosc/1", "Fhosc/2", "Fhosc/4", "Fhosc/8", "Fhosc/16"};
        const QStringList fcpu8 = fcpu5 + QStringList{"Fhosc/32", "Fhosc/64", "Fhosc/128"};
        const QStringList fcpu3{"Fhosc/4", "Fhosc/8", "Fhosc/16"};
        QTest::newRow("SN2501B") << 1 << "P11" << lvd3 << fcpu5 << "IHRC_RTC" << QStringList{};
        QTest::newRow("SN2711B") << 2 << "P04" << lvd3 << fcpu5 << "IHRC_16M" << QStringList{};
        QTest::newRow("VQ19A01") << 12 << "P04" << lvd3 << fcpu5 << "IHRC_16M"
                                 << QStringList{"P54 Big Drive", "P53 Big Drive"};
        QTest::newRow("SN2712") << 11 << "P01" << lvd4 << fcpu8 << "IHRC_RTC" << QStringList{"Low_Power"};
        QTest::newRow("VQ19A02") << 13 << "P01" << lvd4 << fcpu8 << "IHRC_RTC" << QStringList{"Low_Power"};
        QTest::newRow("SN2722") << 4 << "P03" << lvd3 << fcpu3 << "IHRC_16M" << QStringList{};
        QTest::newRow("SN2602C") << 3 << "P15" << lvd4 << fcpu8 << "IHRC_RTC" << QStringList{"Low_Power", "P5_Sink"};
        QTest::newRow("SN2614") << 5 << "P02" << lvd3 << fcpu3 << "IHRC_RTC" << QStringList{};
    }

    void dialogVariants()
    {
        QFETCH(int, subtype);
        QFETCH(QString, portPin);
        QFETCH(QStringList, lvd);
        QFETCH(QStringList, fcpu);
        QFETCH(QString, highClk1);
        QFETCH(QStringList, shown);
        const auto chip = BuildSnChip(subtype, kWords, 16);
        Csn_configDlg dialog(Sn(chip));
        dialog.show();
        QCOMPARE(dialog.control<QRadioButton>(sndlg::PortPin)->text(), portPin);
        QCOMPARE(ComboEntries(dialog, sndlg::Lvd), lvd);
        QCOMPARE(ComboEntries(dialog, sndlg::Fcpu), fcpu);
        QCOMPARE(dialog.control<QComboBox>(sndlg::HighClk)->itemText(1), highClk1);
        QCOMPARE(dialog.control<QComboBox>(sndlg::HighClk)->count(), 8);
        QStringList visible;
        // P5Sink is a combo box, so its fixed name is recorded; the other two are checkboxes whose
        // own text is read.
        for (int id : {sndlg::LowPower, sndlg::StrongPortDrive, sndlg::P5Sink}) {
            if (dialog.control(id)->isVisible())
                visible << (id == sndlg::P5Sink ? QStringLiteral("P5_Sink") : dialog.control<QCheckBox>(id)->text());
        }
        QCOMPARE(visible, shown);
        // The P5Sink label shows exactly when the P5Sink combo does.
        QCOMPARE(dialog.control(sndlg::P5SinkLabel)->isVisible(), shown.contains("P5_Sink"));
        if (subtype == 3)
            SaveScreenshot(dialog, QStringLiteral("sn_config_dialog_sn2602c.png"));
        if (subtype == 12)
            SaveScreenshot(dialog, QStringLiteral("sn_config_dialog_vq19a01.png"));
    }

    // Every change re-encodes all fields: on a blank image Watch_Dog 0xF becomes 0x0.
    void dialogEncodes_data()
    {
        QTest::addColumn<int>("subtype");
        QTest::addColumn<int>("w0");
        QTest::addColumn<int>("w1");
        QTest::addColumn<int>("control");
        // Every encoded W0 below shows bits 8–11 re-encoded to 0 for Always_On. Enable writes 5
        // (F5FF) and Disable writes A (FAFF); High_CLK index 2 puts 010 in bits 5–7, giving F05F.
        QTest::addColumn<int>("entry");  // -1: click the control
        QTest::addColumn<QString>("words");
        QTest::newRow("Security on clears bit 1") << 1 << 0xFFFF << 0xFFFF << sndlg::Security << -1
                                                  << "FFFF FFFF FA5A F0FD";
        QTest::newRow("VQ19A01: Security off clears bit 1") << 12 << 0xFFFF << 0xFFFF << sndlg::Security << -1
                                                            << "FFFF FFFF FA5A F0FD";
        QTest::newRow("VQ19A01: P54 Big Drive off clears bit 15") << 12 << 0xFFFF << 0xFFFF << sndlg::LowPower << -1
                                                                  << "FFFF FFFF FA5A 70FF";
        QTest::newRow("VQ19A01: P53 Big Drive off clears bit 14") << 12 << 0xFFFF << 0xFFFF << sndlg::StrongPortDrive
                                                                  << -1 << "FFFF FFFF FA5A B0FF";
        QTest::newRow("Noise_Filter off") << 1 << 0xFFFF << 0xFFFF << sndlg::NoiseFilter << -1 << "FFFF FFFF FA5A F0FE";
        QTest::newRow("port pin clears bit 12") << 1 << 0xFFFF << 0xFFFF << sndlg::PortPin << -1
                                                << "FFFF FFFF FA5A E0FF";
        QTest::newRow("Watch_Dog 0x3 becomes Always_On") << 1 << 0xF3FF << 0xFFFF << sndlg::NoiseFilter << -1
                                                         << "FFFF FFFF FA5A F0FE";
        QTest::newRow("Watch_Dog Enable") << 1 << 0xFFFF << 0xFFFF << sndlg::WatchDog << 1 << "FFFF FFFF FA5A F5FF";
        QTest::newRow("Watch_Dog Disable") << 1 << 0xFFFF << 0xFFFF << sndlg::WatchDog << 2 << "FFFF FFFF FA5A FAFF";
        QTest::newRow("High_CLK index 2") << 1 << 0xFFFF << 0xFFFF << sndlg::HighClk << 2 << "FFFF FFFF FA5A F05F";
        QTest::newRow("Fcpu Fhosc/4 on five entries") << 1 << 0xFFFF << 0xFFFF << sndlg::Fcpu << 2
                                                      << "FFFF FFFF FA5A F0EB";
        QTest::newRow("Fcpu Fhosc/16 written as 7") << 1 << 0xFFE3 << 0xFFFF << sndlg::Fcpu << 4
                                                    << "FFFF FFFF FA5A F0FF";
        QTest::newRow("Fcpu Fhosc/128 on eight entries") << 11 << 0xFFE3 << 0xFFFF << sndlg::Fcpu << 7
                                                         << "FFFF FFFF FA5A F0FF";
        QTest::newRow("Fcpu 5: Fhosc/16 again writes 7") << 1 << 0xFFF7 << 0xFFFF << sndlg::Fcpu << 4
                                                         << "FFFF FFFF FA5A F0FF";
        QTest::newRow("SN2722: Fhosc/16 again writes 3") << 4 << 0xFFFB << 0xFFFF << sndlg::Fcpu << 2
                                                         << "FFFF FFFF FA5A F0FF";
        QTest::newRow("SN2722: Fhosc/8 keeps bit 4") << 4 << 0xFFFF << 0xFFFF << sndlg::Fcpu << 1
                                                     << "FFFF FFFF FA5A F0F7";
        QTest::newRow("LVD_H without LVD_MAX writes 1") << 1 << 0xFFFF << 0xFFFF << sndlg::Lvd << 0
                                                        << "FFFF FBFF FA5A F0FF";
        QTest::newRow("SN2602C: LVD_MAX writes 0") << 3 << 0xFFFF << 0xFFFF << sndlg::Lvd << 0 << "FFFF F9FF FA5A F0FF";
        QTest::newRow("SN2602C: 15mA sets W1 bit 12") << 3 << 0xFFFF << 0xEFFF << sndlg::P5Sink << 1
                                                      << "FFFF FFFF FA5A F0FF";
        QTest::newRow("SN2712: Low_Power on clears bit 14") << 11 << 0xFFFF << 0xFFFF << sndlg::LowPower << -1
                                                            << "FFFF FFFF FA5A B0FF";
        QTest::newRow("LVD 0 without LVD_MAX stays 0") << 1 << 0xFFFF << 0xF9FF << sndlg::NoiseFilter << -1
                                                       << "FFFF F9FF FA5A F0FE";
    }

    void dialogEncodes()
    {
        QFETCH(int, subtype);
        QFETCH(int, w0);
        QFETCH(int, w1);
        QFETCH(int, control);
        QFETCH(int, entry);
        QFETCH(QString, words);
        // The chip is held in g_pChip, and the encoded words are also read back from the globals
        // on the last line.
        g_pChip = BuildSnChip(subtype, kWords, 16);
        SetW0(*g_pChip, std::uint16_t(w0));
        SetW1(*g_pChip, std::uint16_t(w1));
        Csn_configDlg dialog(Sn(g_pChip));
        dialog.show();
        // -1 clicks the control; any other value picks that combo entry.
        if (entry < 0)
            ClickControl(dialog.control(control));
        else
            ChooseEntry(dialog.control<QComboBox>(control), entry);
        QCOMPARE(dialog.control<QLabel>(sndlg::OptionText)->text(), words);
        // W1 is printed before W0, matching the block order shown in the label.
        QCOMPARE(QString::asprintf("FFFF %04X FA5A %04X", g_wSnOptionWord1, g_wSnOptionWord0), words);
    }

    void dialogDecodes_data()
    {
        QTest::addColumn<int>("subtype");
        QTest::addColumn<int>("w0");
        QTest::addColumn<int>("w1");
        QTest::addColumn<int>("control");
        QTest::addColumn<QString>("shown");
        QTest::newRow("SN2722: bits 3-2 = 2 show Fhosc/16") << 4 << 0xFFFB << 0xFFFF << sndlg::Fcpu << "Fhosc/16";
        QTest::newRow("SN2722: bits 3-2 = 1") << 4 << 0xFFF7 << 0xFFFF << sndlg::Fcpu << "Fhosc/8";
        QTest::newRow("Fcpu 5 shows Fhosc/16") << 1 << 0xFFF7 << 0xFFFF << sndlg::Fcpu << "Fhosc/16";
        QTest::newRow("SN2712: Fcpu 6") << 11 << 0xFFFB << 0xFFFF << sndlg::Fcpu << "Fhosc/64";
        // With three LVD entries, index i is written as code i+1, so code 0 maps to no entry and
        // the combo shows empty text.
        QTest::newRow("LVD 0 without LVD_MAX: nothing") << 1 << 0xFFFF << 0xF9FF << sndlg::Lvd << "";
        QTest::newRow("SN2602C: 40mA") << 3 << 0xFFFF << 0xEFFF << sndlg::P5Sink << "40mA";
        QTest::newRow("Watch_Dog Enable") << 1 << 0xF5FF << 0xFFFF << sndlg::WatchDog << "Enable";
        QTest::newRow("Watch_Dog Disable") << 1 << 0xFAFF << 0xFFFF << sndlg::WatchDog << "Disable";
    }

    void dialogDecodes()
    {
        QFETCH(int, subtype);
        QFETCH(int, w0);
        QFETCH(int, w1);
        QFETCH(int, control);
        QFETCH(QString, shown);
        const auto chip = BuildSnChip(subtype, kWords, 16);
        SetW0(*chip, std::uint16_t(w0));
        SetW1(*chip, std::uint16_t(w1));
        // The combos are checked without show(), so their decoded values are already set when the
        // dialog is constructed.
        Csn_configDlg dialog(Sn(chip));
        QCOMPARE(ComboText(dialog, control), shown);
    }

    void securityChecks_data()
    {
        QTest::addColumn<int>("subtype");
        QTest::addColumn<int>("w0");
        QTest::addColumn<bool>("checked");
        QTest::newRow("SN2501B bit 1 clear") << 1 << 0xFFFD << true;
        QTest::newRow("VQ19A01 bit 1 set") << 12 << 0xFFFF << true;
        QTest::newRow("VQ19A01 bit 1 clear") << 12 << 0xFFFD << false;
    }

    void securityChecks()
    {
        QFETCH(int, subtype);
        QFETCH(int, w0);
        QFETCH(bool, checked);
        const auto chip = BuildSnChip(subtype, kWords, 16);
        SetW0(*chip, std::uint16_t(w0));
        Csn_configDlg dialog(Sn(chip));
        QCOMPARE(Checked(dialog, sndlg::Security), checked);
    }

    // Clicking Security on an unlocked blank image clears W0 bit 1. OK writes the word into the
    // image, shows it, and locks the step flags.
    void editOptionsOkWritesTheImage()
    {
        g_pChip = BuildSnChip(1);
        platform::MemoryControls controls;
        WhenModal([](platform::TemplateDialog& dialog) {
            ClickControl(dialog.control(sndlg::Security));
            ClickControl(dialog.control(sndlg::Ok));
        });
        g_pChip->EditOptions(controls);
        QCOMPARE(controls.text(IDC_OPTION_TEXT), QStringLiteral("00H: FFFF FFFF FA5A F0FD "));
        QCOMPARE(g_pChip->GetStepFlags(), StepFlags(0x00B0));
        // 0xF756 - 0x0F (W0 high FF to F0) - 0x02 (bit 1)
        QCOMPARE(controls.text(IDC_PROGRAM_CHECKSUM), QStringLiteral("0xF745"));
    }

    // Cancel leaves W0 at 0xFFFF and draws no option view.
    void editOptionsCancelKeepsTheImage()
    {
        g_pChip = BuildSnChip(1);
        platform::MemoryControls controls;
        WhenModal([](platform::TemplateDialog& dialog) {
            ClickControl(dialog.control(sndlg::Security));
            ClickControl(dialog.control(sndlg::Cancel));
        });
        g_pChip->EditOptions(controls);
        QCOMPARE(Sn(g_pChip).OptionWord0(), std::uint16_t(0xFFFF));
        QCOMPARE(controls.text(IDC_OPTION_TEXT), QString());
    }

    // Option bytes 26–27 hold W1 (0x3412), bytes 28–29 a stored checksum (0xBEEF), and bytes 30–31
    // W0; byte 30 decides whether bit 1, the VQ19A01 protect bit, is set.
    void vq19a01ReadBack_data()
    {
        QTest::addColumn<int>("byte30");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("checksum");
        QTest::newRow("protected: words re-inserted, stored checksum") << 0x02 << "00H: FFFF 3412 FA5A 0002 "
                                                                       << "0xBEEF";
        // Bit 1 clear: program unchanged, the computed checksum (blank image)
        QTest::newRow("unprotected: program unchanged") << 0x00 << "00H: FFFF FFFF FA5A FFFF " << "0xF756";
    }

    void vq19a01ReadBack()
    {
        QFETCH(int, byte30);
        QFETCH(QString, view);
        QFETCH(QString, checksum);
        const auto chip = BuildSnChip(12, kWords, 16);
        auto option = chip->OptionImage();
        option[26] = 0x12;
        option[27] = 0x34;
        option[28] = 0xEF;
        option[29] = 0xBE;
        option[30] = std::uint8_t(byte30);
        option[31] = 0x00;
        g_bReadFromChip = 1;
        // The read-back rules must run before RefreshChecksums, which then shows the re-inserted
        // words and, if protected, the stored checksum.
        chip->ApplyReadBackRules();
        platform::MemoryControls controls;
        chip->RefreshChecksums(controls, true);
        QCOMPARE(controls.text(IDC_OPTION_TEXT), view);
        QCOMPARE(controls.text(IDC_PROGRAM_CHECKSUM), checksum);
        // On VQ19A01 read-back, the option checksum field and its label stay empty.
        QCOMPARE(controls.text(IDC_OPTION_CHECKSUM), QString());
        QCOMPARE(controls.text(IDC_OPTION_CHECKSUM_LABEL), QString());
    }

    void vq19a01OptionEditAfterReadBackStays()
    {
        g_pChip = BuildSnChip(12, kWords, 16);
        auto option = g_pChip->OptionImage();
        option[26] = 0x00;
        option[27] = 0x00;
        option[30] = 0x02;
        option[31] = 0x00;
        g_bReadFromChip = 1;
        // W0 becomes 0x0002 and W1 0x0000 in the program block, so the dialog decodes Noise_Filter
        // as off.
        g_pChip->ApplyReadBackRules();
        platform::MemoryControls controls;
        WhenModal([](platform::TemplateDialog& dialog) {
            ClickControl(dialog.control(sndlg::NoiseFilter));
            ClickControl(dialog.control(sndlg::Ok));
        });
        g_pChip->EditOptions(controls);
        g_pChip->RefreshChecksums(controls, true);
        // W0 0x0002 read back; Noise_Filter on sets bit 0, the re-encoded fields keep the rest
        QCOMPARE(controls.text(IDC_OPTION_TEXT), QStringLiteral("00H: FFFF 0000 FA5A 0003 "));
    }

    void vq19a01OptionPageWritesTheProgramBlock()
    {
        const auto chip = BuildSnChip(12, kWords, 16);
        // The option page is written through the last 8 bytes of the program image, while the
        // option buffer is the separate option image.
        QCOMPARE(chip->OptionPageBuffer().data(), chip->ProgramImage().last(8).data());
        QCOMPARE(chip->GetOptionBuffer().data(), chip->OptionImage().data());
        // The option image is all zero here, so its checksum is 0.
        QCOMPARE(chip->GetOptionChecksum(), 0u);
    }
};

QTEST_MAIN(TestSn)
#include "tst_sn.moc"
