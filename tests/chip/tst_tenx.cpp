/*
 * Checks how Tenx chips are built from catalogue rows and how they load program files. Each case
 * builds a chip through BuildChipForRow with family 19, a 16-word ROM and the given subtype, width
 * and option-word count, then inspects its class, option tables and byte images. File loads run
 * against a ScriptedDesktop, which records message boxes, and MemoryControls, which records status
 * lines, so a row can compare the result code, the messages and the words written.
 */
#include "chip/core/ChipClassTable.h"
#include "chip/core/WorkbenchState.h"
#include "chip/families/tenx/TenxChips.h"
#include "chip/families/tenx/WordHexRecord.h"
#include "chip/options/ItemTableOptions.h"
#include "chip/options/OptionCodec.h"
#include "platform/MemoryControls.h"
#include "platform/ScriptedDesktop.h"

#include "tests/support/CatalogueRow.h"
#include "tests/support/FactoryTable.h"

#include <QtTest>

#include <typeinfo>

namespace {

constexpr int kWords = 16;  // 32 program bytes; 16 option words

// The factory decides from width and optionWords whether it builds anything; factoryRefuses shows
// 8-bit words or 15 option words give no chip.
CatalogueRow TenxRow(int subtype, int width, int optionWords)
{
    return {.model = QStringLiteral("TENXTEST"), .family = 19, .subtype = subtype, .width = width, .rom = kWords,
            .option = optionWords};
}

std::unique_ptr<BaseChip> BuildTenx(int subtype, int width = 16, int optionWords = 16)
{
    return BuildChipForRow(TenxRow(subtype, width, optionWords));
}

// Little-endian: bytes 0x34, 0x12 at 2 * index read as 0x1234; index must lie inside the image.
std::uint16_t Word(std::span<const std::uint8_t> image, int index)
{
    return std::uint16_t(image[2 * index] | image[2 * index + 1] << 8);
}

}  // namespace

class TestTenx : public QObject {
    Q_OBJECT

private slots:
    // Runs before every slot; hexFiles expects g_nWordHexBase to be 0 after a failed load, which
    // only tells something if no earlier row left a base set by an extended-address record.
    void init()
    {
        ResetWorkbenchState();
        g_pChip.reset();
        g_nWordHexBase = 0;
    }

    void factoryRows_data()
    {
        QTest::addColumn<int>("subtype");
        QTest::addColumn<QString>("className");
        QTest::addColumn<int>("items");
        // Subtypes 0 and 9 come back as plain TENXChip with no option items; items is the size of
        // OptionItemTable for the built chip.
        QTest::newRow("0") << 0 << typeid(TENXChip).name() << 0;
        QTest::newRow("1") << 1 << typeid(Chip_VQ19501).name() << 3;
        QTest::newRow("2") << 2 << typeid(Chip_VQ19501L).name() << 3;
        QTest::newRow("3") << 3 << typeid(Chip_VQ19502).name() << 4;
        QTest::newRow("4") << 4 << typeid(Chip_VQ19502L).name() << 4;
        QTest::newRow("5") << 5 << typeid(Chip_VQ19503).name() << 4;
        QTest::newRow("6") << 6 << typeid(Chip_VQ19503L).name() << 4;
        QTest::newRow("7") << 7 << typeid(Chip_VQ19A15).name() << 5;
        QTest::newRow("8") << 8 << typeid(Chip_VQ20A07).name() << 5;
        QTest::newRow("9") << 9 << typeid(TENXChip).name() << 0;
    }

    void factoryRows()
    {
        QFETCH(int, subtype);
        QFETCH(QString, className);
        QFETCH(int, items);
        const auto chip = BuildTenx(subtype);
        QVERIFY(chip);
        const auto& object = *chip;
        // typeid of the dereferenced object gives its dynamic class, so this checks which subclass
        // the factory chose.
        QCOMPARE(QString(typeid(object).name()), className);
        QCOMPARE(int(OptionItemTable(*chip).size()), items);
        // Every row shares step mask 0xFE, step count 0x36 and an empty series.
        QCOMPARE(int(chip->m_wStepMask), 0xFE);
        QCOMPARE(int(chip->m_wSteps), 0x36);
        QVERIFY(chip->m_strSeries.isEmpty());
    }

    void tablesCAndB()
    {
        QCOMPARE(TenxOptionItemsC()[2].m_pChoices[0].m_strLabel, QStringLiteral("LVR 1.1V and Disable in IDLE/STOP mode"));
        QCOMPARE(int(TenxOptionItemsC()[2].m_pChoices[0].m_nValue), 1);
        QCOMPARE(TenxOptionItemsB()[2].m_pChoices[0].m_strLabel, QStringLiteral("LVR 1.6V and Disable in IDLE/STOP mode"));
        QCOMPARE(TenxOptionItemsD()[2].m_pChoices[2].m_nValue, std::uint8_t(3));
    }

    void factoryRefuses_data()
    {
        AddFactoryTableColumns();
        QTest::newRow("byte-wide words") << TenxRow(1, 8, 32) << false;
        QTest::newRow("15 option words") << TenxRow(1, 16, 15) << false;
    }

    void factoryRefuses() { CheckFactoryTableRow(); }

    // n = 16 words: program words 0..15, option window words 16..31.
    void hexFiles_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("program0");
        QTest::addColumn<int>("program1");
        QTest::addColumn<int>("option0");
        QTest::addColumn<int>("option1");
        QTest::addColumn<QStringList>("boxes");
        const QString end = QStringLiteral(":00000001FF\n");
        // Record addresses count 16-bit words, two data bytes each: address 0 fills words 0 and 1,
        // and address 0x0010 lands on word 16, option word 0.
        QTest::newRow("words 0 and 1") << ":040000003412341270\n" + end << 1 << 0x1234 << 0x1234 << 0 << 0 << QStringList{};
        QTest::newRow("word n is option word 0") << ":02001000CDAB76\n" + end << 1 << 0 << 0 << 0xABCD << 0 << QStringList{};
        QTest::newRow("word n + 1 is option word 1") << ":02001100CDAB75\n" + end << 1 << 0 << 0 << 0 << 0xABCD
                                                     << QStringList{};
        // Words 0x20 to 0x2F are accepted but kept nowhere. ":04002E" writes words 0x2E and 0x2F
        // and ends exactly at 0x30; ":04002F" reaches word 0x30 and the load fails.
        QTest::newRow("word n + 20 is dropped") << ":02002400CDAB62\n" + end << 1 << 0 << 0 << 0 << 0 << QStringList{};
        QTest::newRow("reaching word n + 32 exactly") << ":04002E0000000000CE\n" + end << 1 << 0 << 0 << 0 << 0
                                                      << QStringList{};
        QTest::newRow("past word n + 32") << ":04002F0000000000CD\n" + end << -1 << 0 << 0 << 0 << 0
                                          << QStringList{"Hex文件的长度超出了所选芯片的容量！"};
        // The type 02 record with value 0x0001 shifts later addresses by 16 words, so address 0
        // lands on option word 0.
        QTest::newRow("base 0x0001 moves by 16 words") << ":020000020001FB\n:02000000CDAB86\n" + end << 1 << 0 << 0
                                                       << 0xABCD << 0 << QStringList{};
        QTest::newRow("no end record") << ":040000003412341270\n" << -1 << 0 << 0 << 0 << 0
                                       << QStringList{"无效的HEX文件！"};
        QTest::newRow("wrong checksum") << ":040000003412341271\n" + end << -1 << 0 << 0 << 0 << 0
                                        << QStringList{"第1行：HEX记录校验和错误！"};
        QTest::newRow("record cut short") << ":0400000034123412\n" + end << -1 << 0 << 0 << 0 << 0
                                          << QStringList{"第1行：HEX记录不完整，长度小于其字节数所示！"};
        QTest::newRow("a record running into the option words") << ":04000F003412CDAB2F\n" + end << 1 << 0 << 0
                                                                << 0xABCD << 0 << QStringList{};
    }

    void hexFiles()
    {
        QFETCH(QString, text);
        QFETCH(int, result);
        QFETCH(int, program0);
        QFETCH(int, program1);
        QFETCH(int, option0);
        QFETCH(int, option1);
        QFETCH(QStringList, boxes);
        const auto chip = BuildTenx(7);
        platform::ScriptedDesktop desktop;
        platform::MemoryControls controls;
        // The .HEX extension selects the hex reader; 1 is success and -1 a failed load.
        QCOMPARE(chip->LoadProgramBytes(controls, {QStringLiteral("p.HEX"), text.toLatin1()}), result);
        QCOMPARE(desktop.messageTexts(), boxes);
        QCOMPARE(int(Word(chip->ProgramImage(), 0)), program0);
        QCOMPARE(int(Word(chip->ProgramImage(), 1)), program1);
        QCOMPARE(int(Word(chip->OptionImage(), 0)), option0);
        QCOMPARE(int(Word(chip->OptionImage(), 1)), option1);
        // Every failed hex load adds the same two status lines and leaves the word base at 0.
        if (result == -1) {
            QCOMPARE(controls.lines(IDC_STATUS_LIST),
                     (QStringList{"打开Hex文件失败：", "打开Hex文件错误或Hex文件的长度超出了所选芯片的容量！"}));
            QCOMPARE(g_nWordHexBase, 0u);
        }
        // Only this row checks word 15: the record's first word stays in program memory while its
        // second crosses into the option window.
        if (QTest::currentDataTag() == QLatin1String("a record running into the option words"))
            QCOMPARE(int(Word(chip->ProgramImage(), 15)), 0x1234);
    }

    void binAndOtherFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("result");
        // A .bin file must hold exactly 2n = 32 bytes, and its extension is matched without regard
        // to case; an unknown extension returns -5 with no message.
        QTest::newRow("2n bytes") << "p.bin" << 32 << 1;
        QTest::newRow("2n + 1 bytes") << "p.BIN" << 33 << -1;
        QTest::newRow("other extension") << "p.txt" << 4 << -5;
    }

    void binAndOtherFiles()
    {
        QFETCH(QString, name);
        QFETCH(int, length);
        QFETCH(int, result);
        const auto chip = BuildTenx(1);
        platform::ScriptedDesktop desktop;
        platform::MemoryControls controls;
        QCOMPARE(chip->LoadProgramBytes(controls, {name, QByteArray(length, '\x5A')}), result);
        // Byte 31 is the last program byte; it is 0x5A only when the file was copied, and stays 0
        // when the load was refused.
        QCOMPARE(chip->ProgramImage()[31], std::uint8_t(result == 1 ? 0x5A : 0x00));
        QCOMPARE(desktop.messageTexts(), result == -1 ? QStringList{"bin文件大小超出范围！"} : QStringList{});
    }

    void lvrChoiceKeepsOtherBits()
    {
        std::uint8_t words[4] = {0x00, 0x00, 0xFF, 0xFF};  // option word 1 = 0xFFFF
        QVERIFY(ApplyItemChoice(TenxOptionItemsD(), 3, 8, words, 2));  // "LV Reset 3.25V"
        QCOMPARE(TenxOptionItemsD()[3].m_pChoices[8].m_strLabel, QStringLiteral("LV Reset 3.25V"));
        // Byte 2 keeps 0xFF and byte 3 goes from 0xFF to 0xF8: the choice clears three low bits of
        // the high byte of option word 1 and leaves its other bits set.
        QCOMPARE(words[2], std::uint8_t(0xFF));
        QCOMPARE(words[3], std::uint8_t(0xF8));
    }
};

QTEST_MAIN(TestTenx)
#include "tst_tenx.moc"
