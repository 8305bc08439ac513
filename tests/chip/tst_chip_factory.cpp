/*
 * Tests the factory that turns the selected catalogue row into a chip object. Each case writes a
 * row through SelectRow, builds a chip with CreateChipForSelectedType, BuildChipForCatalogueRow or
 * BuildChip, and checks the chip's class, copied sizes and row settings, or that the row was
 * refused. Scripted desktop and in-memory controls record dialogs and field texts, so tests can
 * check which messages were shown and which fields were reset. The init slot clears the shared
 * workbench state and g_pChip before every case.
 */
#include "chip/catalogue/McuTypeCatalog.h"
#include "chip/core/ChipClassTable.h"
#include "chip/core/ChipFactory.h"
#include "chip/core/ChipSettings.h"
#include "chip/core/WorkbenchState.h"
#include "chip/families/c51/C51PlainChips.h"
#include "platform/MemoryControls.h"
#include "platform/ScriptedDesktop.h"

#include "tests/support/CatalogueRow.h"
#include "tests/support/ChecksumFields.h"

#include <QtTest>

#include <map>
#include <set>
#include <typeindex>

namespace {

// Defaults describe a family 51, subtype 1, 8-bit row with 0x100 program words; classTable maps
// this pair to Chip_VQ1302.
struct Row {
    int family = 51;
    int subtype = 1;
    int width = 8;
    int rom = 0x100;
    int option = 0;
    int eeprom = 0;
};

// Writes the row into the catalogue and marks a type as selected, so the factory reads it as the
// current row.
void SelectRow(const Row& row)
{
    SelectCatalogueRow({.family = row.family, .subtype = row.subtype, .width = row.width, .rom = row.rom,
                        .option = row.option, .eeprom = row.eeprom});
    g_bMcuSelected = true;
}

// Names the chip's exact dynamic type through typeid, so a subclass of a listed class gives
// "unknown". A null chip gives an empty string, which matches the empty class name expected for
// rows with no family.
QString ClassOf(const BaseChip* chip)
{
    static const std::map<std::type_index, QString> names{
        {typeid(C51Chip), "C51Chip"},           {typeid(Chip_VQ1302), "Chip_VQ1302"},
        {typeid(Chip_VQ1620), "Chip_VQ1620"},   {typeid(Chip_VQ21A01), "Chip_VQ21A01"},
        {typeid(Chip_VQ21503), "Chip_VQ21503"}, {typeid(Chip_VQ21A03), "Chip_VQ21A03"},
    };
    if (!chip)
        return QString();
    const auto found = names.find(typeid(*chip));
    return found == names.end() ? QStringLiteral("unknown") : found->second;
}

// Refusal text shown when a row's sizes do not suit its chip class; the test row's model appears
// in it.
const QString kRefusal = QStringLiteral("型号TESTMODEL的存储区大小与其芯片类不符，无法创建芯片对象！");

// Used as a prepare hook: it rewrites the selected row's program size in the catalogue.
void SetRomTo256()
{
    g_McuTypeCatalog.setText(ROM_Size, g_nMcuIndex, QStringLiteral("256"));
}

}  // namespace

// Lets Row be used as a QTest data column.
Q_DECLARE_METATYPE(Row)

class TestChipFactory : public QObject {
    Q_OBJECT

private slots:
    // Clears shared state and drops any chip left by an earlier case, so checks against g_pChip
    // start from null.
    void init()
    {
        ResetWorkbenchState();
        g_pChip.reset();
    }

    // The step mask and steps are expected per class: C51Chip, Chip_VQ21503 and Chip_VQ21A03 get
    // 0xFE, while Chip_VQ1620, Chip_VQ21A01 and the fallback Chip_VQ1302 get 0x3E. Steps are
    // always 0x36.
    void classTable_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("subtype");
        QTest::addColumn<QString>("className");
        QTest::addColumn<int>("stepMask");
        QTest::addColumn<int>("steps");

        QTest::addRow("20/0") << 20 << 0 << "C51Chip" << 0xFE << 0x36;
        QTest::addRow("20/9") << 20 << 9 << "C51Chip" << 0xFE << 0x36;
        QTest::addRow("32/1") << 32 << 1 << "Chip_VQ21503" << 0xFE << 0x36;
        QTest::addRow("32/51") << 32 << 51 << "Chip_VQ21503" << 0xFE << 0x36;
        QTest::addRow("51/7") << 51 << 7 << "Chip_VQ1620" << 0x3E << 0x36;
        QTest::addRow("51/20") << 51 << 20 << "Chip_VQ21A01" << 0x3E << 0x36;
        QTest::addRow("51/22") << 51 << 22 << "Chip_VQ21A03" << 0xFE << 0x36;
        // Subtypes not listed for family 51 fall to Chip_VQ1302, including 0, 100 and -1.
        for (int subtype : {0, 1, 4, 5, 23, 50, 98, 100, -1})
            QTest::addRow("51/%d", subtype) << 51 << subtype << "Chip_VQ1302" << 0x3E << 0x36;

        // Family codes outside the table.
        for (int family : {0, 21, 33, 50, 52, 101, -1})
            QTest::addRow("%d/1, no family", family) << family << 1 << "" << 0 << 0;
    }

    // Every built chip must copy the row's sizes unchanged (option 2, data 8, program 0x100). An
    // unknown family must give null with no dialog.
    void classTable()
    {
        QFETCH(int, family);
        QFETCH(int, subtype);
        QFETCH(QString, className);
        QFETCH(int, stepMask);
        QFETCH(int, steps);
        SelectRow({.family = family, .subtype = subtype, .option = 2, .eeprom = 8});
        platform::ScriptedDesktop desktop;
        platform::MemoryControls controls;

        // The factory both returns the chip and stores it in g_pChip, so the two must match,
        // including when both are null.
        BaseChip* chip = CreateChipForSelectedType(controls);
        QCOMPARE(chip, g_pChip.get());
        QCOMPARE(ClassOf(chip), className);
        QVERIFY(desktop.messages().isEmpty());
        if (!chip)
            return;
        QCOMPARE(int(chip->m_wStepMask), stepMask);
        QCOMPARE(int(chip->m_wSteps), steps);
        QCOMPARE(chip->m_nClass, family);
        QCOMPARE(chip->m_nSubClass, subtype);
        QCOMPARE(chip->m_nRomSize, 0x100);
        QCOMPARE(chip->m_nOptionSize, 2);
        QCOMPARE(chip->m_nEepromSize, 8);
        QCOMPARE(chip->m_nStartAddress, 0u);
        // Option units come from the option size here, because this row sets no units of its own.
        QCOMPARE(chip->m_nOptionUnits, 2);
        QVERIFY(chip->m_strSeries.isEmpty());
        QVERIFY(chip->m_pOptionItems == nullptr);
        QCOMPARE(chip->m_bOptionInProgram, false);
    }

    void everyCallResetsTheSettings_data()
    {
        QTest::addColumn<int>("family");
        QTest::addRow("with a chip class") << 20;
        QTest::addRow("without a chip class") << 77;
    }

    // The reset happens on each call, even when the family has no class and no chip is built. The
    // loop runs twice so a second call is checked too.
    void everyCallResetsTheSettings()
    {
        QFETCH(int, family);
        SelectRow({.family = family});
        platform::MemoryControls controls;
        // Set once outside the loop: the image number must survive every call.
        g_OfflineSettings.m_nImageNumber = 5;
        for (int call = 0; call < 2; ++call) {
            // Dirty every rolling-code field and the offline flags before each call, so the call
            // must reset them again.
            g_RollingCode.m_nUnitCount = 2;
            g_RollingCode.m_nAddress = 0x1234;
            g_RollingCode.m_StartUnits = {1, 2, 3, 4};
            g_RollingCode.m_EndUnits = {5, 6, 7, 8};
            g_RollingCode.m_nIncrement = -3;
            g_OfflineSettings.m_wOfflineFlags = 0x0FFF;
            for (int id : {1008, 1024, 1035, 1029, 1278, 1280, 1281, 1034, 1028, 1023})
                controls.setText(id, QStringLiteral("x"));

            CreateChipForSelectedType(controls);
            QCOMPARE(g_RollingCode.m_nUnitCount, std::uint8_t(0));
            QCOMPARE(g_RollingCode.m_nAddress, 0u);
            QCOMPARE(g_RollingCode.m_StartUnits, (std::array<std::uint32_t, 4>{}));
            QCOMPARE(g_RollingCode.m_EndUnits, (std::array<std::uint32_t, 4>{}));
            QCOMPARE(g_RollingCode.m_nIncrement, std::int8_t(0));
            // Offline flags come back as 0x0700, not zero.
            QCOMPARE(g_OfflineSettings.m_wOfflineFlags, std::uint16_t(0x0700));
            QCOMPARE(g_OfflineSettings.m_nImageNumber, 5u);
            // These three captions are written back, while the checksum fields are emptied.
            QCOMPARE(controls.text(1034), QStringLiteral("校验和"));
            QCOMPARE(controls.text(1028), QStringLiteral("校验码"));
            QCOMPARE(controls.text(1023), QStringLiteral("选项区"));
            for (int id : kChecksumFields)
                QCOMPARE(controls.text(id), QString());
        }
    }

    // An unsupported row after a built one must release the earlier chip, not keep it in g_pChip.
    void unsupportedRowLeavesNoChip()
    {
        platform::MemoryControls controls;
        SelectRow({.family = 20});
        QVERIFY(CreateChipForSelectedType(controls));
        SelectRow({.family = 15, .subtype = 2});
        QCOMPARE(CreateChipForSelectedType(controls), nullptr);
        QVERIFY(!g_pChip);
    }

    // Worked limits. Chip_VQ1620 and Chip_VQ21A01 need byte 0x8F, so 0x90 bytes suffice and 0x8F
    // do not; 0x48 16-bit words are 0x90 bytes. Chip_VQ1302 needs at least one program byte;
    // C51Chip accepts none. Negative sizes are refused. Program images may hold 0x40000 bytes,
    // whether as 0x40000 bytes, 0x20000 16-bit words or 0x10000 32-bit words. Data may hold
    // 0x1000000 bytes. Family 12 accepts 9-bit words but refuses 8 and 17.
    void refusedRows_data()
    {
        QTest::addColumn<Row>("row");
        QTest::addColumn<bool>("refused");
        QTest::addRow("VQ1620 without byte 0x8F") << Row{.subtype = 7, .rom = 0x8F} << true;
        QTest::addRow("VQ1620 with byte 0x8F") << Row{.subtype = 7, .rom = 0x90} << false;
        QTest::addRow("VQ1620, 16-bit words reach byte 0x8F") << Row{.subtype = 7, .width = 16, .rom = 0x48} << false;
        QTest::addRow("VQ21A01 without byte 0x8F") << Row{.subtype = 20, .rom = 0x8F} << true;
        QTest::addRow("VQ1302 without program bytes") << Row{.subtype = 1, .rom = 0} << true;
        QTest::addRow("VQ1302 with one byte") << Row{.subtype = 1, .rom = 1} << false;
        QTest::addRow("C51Chip without program bytes") << Row{.family = 20, .rom = 0} << false;
        QTest::addRow("negative program size") << Row{.family = 20, .rom = -1} << true;
        QTest::addRow("negative option size") << Row{.family = 20, .option = -1} << true;
        QTest::addRow("negative data size") << Row{.family = 20, .eeprom = -4} << true;
        QTest::addRow("program beyond 16 MiB") << Row{.family = 20, .rom = 0x1000001} << true;
        QTest::addRow("256 KiB of program bytes") << Row{.family = 20, .rom = 0x40000} << false;
        QTest::addRow("one program byte past 256 KiB") << Row{.family = 20, .rom = 0x40001} << true;
        QTest::addRow("256 KiB of 16-bit words") << Row{.family = 20, .width = 16, .rom = 0x20000} << false;
        QTest::addRow("one 16-bit word past 256 KiB") << Row{.family = 20, .width = 16, .rom = 0x20001} << true;
        QTest::addRow("256 KiB of 32-bit words") << Row{.family = 20, .width = 32, .rom = 0x10000} << false;
        QTest::addRow("data beyond 16 MiB") << Row{.family = 20, .eeprom = 0x1000001} << true;
        QTest::addRow("16 MiB of data") << Row{.family = 20, .eeprom = 0x1000000} << false;
        QTest::addRow("HT with byte-wide words") << Row{.family = 12, .width = 8, .rom = 8, .option = 64} << true;
        QTest::addRow("HT with 17-bit words") << Row{.family = 12, .width = 17, .rom = 8, .option = 32} << true;
        QTest::addRow("HT with 9-bit words") << Row{.family = 12, .width = 9, .rom = 8, .option = 32} << false;
    }

    // A refusal yields null and exactly one dialog with the shared refusal text and its own
    // caption; an accepted row shows none.
    void refusedRows()
    {
        QFETCH(Row, row);
        QFETCH(bool, refused);
        SelectRow(row);
        platform::ScriptedDesktop desktop;
        platform::MemoryControls controls;

        QCOMPARE(CreateChipForSelectedType(controls) == nullptr, refused);
        QCOMPARE(desktop.messageTexts(), refused ? QStringList{kRefusal} : QStringList{});
        if (refused)
            QCOMPARE(desktop.messages().first().caption, QStringLiteral("错误！"));
    }

    // A row of 0x10 words gives 0x10 bytes for widths 1 and 8, 0x20 for 9 and 0x40 for 32. Zero,
    // negative, non-numeric, over-32 and overflowing texts are refused.
    void instructionWidths_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<int>("romBytes");  // -1: refused
        QTest::addRow("1 bit") << "1" << 0x10;
        QTest::addRow("8 bits") << "8" << 0x10;
        QTest::addRow("9 bits") << "9" << 0x20;
        QTest::addRow("32 bits") << "32" << 0x40;
        QTest::addRow("0 bits") << "0" << -1;
        QTest::addRow("no digits") << "x" << -1;
        QTest::addRow("33 bits") << "33" << -1;
        QTest::addRow("negative") << "-8" << -1;
        QTest::addRow("ten digits") << "1000000000" << -1;
        QTest::addRow("int maximum") << "2147483647" << -1;
        QTest::addRow("past the int range") << "99999999999" << -1;
    }

    void instructionWidths()
    {
        QFETCH(QString, width);
        QFETCH(int, romBytes);
        SelectRow({.family = 20, .rom = 0x10});
        // Overwrites the width text of row 0, the row SelectRow selected.
        g_McuTypeCatalog.setText(MCU_InsWidth, 0, width);
        platform::ScriptedDesktop desktop;
        platform::MemoryControls controls;

        BaseChip* chip = CreateChipForSelectedType(controls);
        QCOMPARE(chip == nullptr, romBytes < 0);
        if (chip) {
            QCOMPARE(chip->ProgramImage().size(), std::size_t(romBytes));
            QVERIFY(desktop.messages().isEmpty());
        } else {
            QCOMPARE(desktop.messageTexts(),
                     QStringList{QStringLiteral("型号TESTMODEL的指令位宽超出1至32，无法创建芯片对象！")});
        }
    }

    // Builds chips for any row, not only the selected one. The caller owns the chip, and neither
    // g_nMcuIndex nor g_pChip may change.
    void anyCatalogueRowIsBuilt()
    {
        ResetMcuTypeCatalog();
        const QStringList models{"ROW0", "ROW1", "ROW2"};
        const QStringList families{"20", "99", "51"};
        const QStringList roms{"16", "32", "0x40"};
        for (int row = 0; row < 3; ++row) {
            g_McuTypeCatalog.setText(MCU_Model, row, models[row]);
            g_McuTypeCatalog.setText(MCU_Class, row, families[row]);
            g_McuTypeCatalog.setText(MCU_SubClass, row, "1");
            g_McuTypeCatalog.setText(MCU_InsWidth, row, "8");
            g_McuTypeCatalog.setText(ROM_Size, row, roms[row]);
        }
        g_nMcuTypeCount = 3;
        g_nMcuIndex = 1;
        platform::ScriptedDesktop desktop;

        // Row 0 is family 20 with 16 byte-wide words, so its program image is 16 bytes.
        const std::unique_ptr<BaseChip> first = BuildChipForCatalogueRow(0);
        QVERIFY(first);
        QCOMPARE(first->m_strModel, QStringLiteral("ROW0"));
        QCOMPARE(first->ProgramImage().size(), std::size_t(16));
        QCOMPARE(BuildChipForCatalogueRow(1), nullptr);  // family 99 has no class
        // Family 51 subtype 1 needs program bytes; "0x40" reads as 0.
        QCOMPARE(BuildChipForCatalogueRow(2), nullptr);
        // Only row 2 gives a dialog, and it names that row's model; the unknown family in row 1
        // stays silent.
        QCOMPARE(desktop.messageTexts(),
                 QStringList{QStringLiteral("型号ROW2的存储区大小与其芯片类不符，无法创建芯片对象！")});
        QCOMPARE(g_nMcuIndex.load(), 1);
        QVERIFY(!g_pChip);
    }

    // Invariants of the class table: every row has a constructor, steps lie within the step mask,
    // and the mask uses only bits 1 to 7 (0xFE). Each family has at most one fallback row with no
    // subtypes. Only a fallback row may list otherClassSubtypes, and no subtype appears twice in a
    // family.
    void tableIsConsistent()
    {
        std::map<int, std::set<int>> listed;
        std::map<int, int> otherSubtypeRows;
        for (const ChipClassRow& row : ChipClassTable()) {
            QVERIFY(row.construct);
            QCOMPARE(row.steps & ~row.stepMask, 0);
            QCOMPARE(row.stepMask & ~0x00FE, 0);
            if (row.subtypes.empty()) {
                QVERIFY2(++otherSubtypeRows[row.family] == 1, "one row for the other subtypes per family");
                continue;
            }
            QVERIFY(row.otherClassSubtypes.empty());
            for (int subtype : row.subtypes)
                QVERIFY2(listed[row.family].insert(subtype).second, "a subtype listed twice");
        }
    }

    // A config block must lie inside the program. One byte at 0x7FFF needs 0x8000 bytes, so 0x7FFF
    // bytes are refused. kConfigAtLastProgramByte resolves to size minus one: 0x1234 bytes give
    // 0x1233, and an empty program is refused.
    void rowSettings_data()
    {
        QTest::addColumn<int>("configBytes");
        QTest::addColumn<quint32>("configAddress");
        QTest::addColumn<int>("rom");
        QTest::addColumn<bool>("built");
        QTest::addColumn<quint32>("chipConfigAddress");
        QTest::addRow("byte at 0x7FFF") << 1 << quint32(0x7FFF) << 0x8000 << true << quint32(0x7FFF);
        QTest::addRow("byte at 0x7FFF, program too small") << 1 << quint32(0x7FFF) << 0x7FFF << false << 0u;
        QTest::addRow("16 bytes from 0x7FF0") << 16 << quint32(0x7FF0) << 0x8000 << true << quint32(0x7FF0);
        QTest::addRow("last program byte") << 1 << kConfigAtLastProgramByte << 0x1234 << true << quint32(0x1233);
        QTest::addRow("last program byte of none") << 1 << kConfigAtLastProgramByte << 0 << false << 0u;
    }

    // Builds from a hand-made table row to check that its series, option units, option items and
    // config block reach the chip.
    void rowSettings()
    {
        QFETCH(int, configBytes);
        QFETCH(quint32, configAddress);
        QFETCH(int, rom);
        QFETCH(bool, built);
        QFETCH(quint32, chipConfigAddress);
        SelectRow({.family = 51, .rom = rom, .option = 4});
        // Only its address is used, as the option-item pointer; the chip's pointer is compared,
        // never read.
        static const int items = 0;
        const ChipClassRow row{.family = 51,
                               .subtypes = {42},
                               .construct = &MakeChip<C51Chip>,
                               .stepMask = 0x00FE,
                               .steps = 0x0036,
                               .series = "2711-Series",
                               .optionUnits = 32,
                               .optionItems = reinterpret_cast<const OptionItem*>(&items),
                               .optionItemCount = 3,
                               .configBytes = configBytes,
                               .configAddress = configAddress};
        platform::ScriptedDesktop desktop;

        const std::unique_ptr<BaseChip> chip = BuildChip(row);
        QCOMPARE(bool(chip), built);
        QCOMPARE(desktop.messageTexts(), built ? QStringList{} : QStringList{kRefusal});
        if (!chip)
            return;
        QCOMPARE(chip->m_strSeries, QStringLiteral("2711-Series"));
        QCOMPARE(chip->m_nOptionUnits, 32);
        QCOMPARE(chip->m_nOptionItemCount, 3);
        QVERIFY(chip->m_pOptionItems == reinterpret_cast<const OptionItem*>(&items));
        // Every built case here has a config block, and the chip then reports its option inside
        // the program.
        QCOMPARE(chip->m_bOptionInProgram, true);
        QCOMPARE(chip->m_nConfigBytes, configBytes);
        QCOMPARE(chip->m_nConfigAddress, chipConfigAddress);
    }

    // The row has no program bytes but needs 256. The build succeeds only because prepare writes
    // 256 into the catalogue before the sizes are read and checked.
    void prepareRunsBeforeTheSizesAreRead()
    {
        SelectRow({.family = 100, .rom = 0});
        const ChipClassRow row{.family = 100,
                               .construct = &MakeChip<Chip_VQ1302>,
                               .needs = {.program = 256},
                               .prepare = &SetRomTo256};
        platform::ScriptedDesktop desktop;

        const std::unique_ptr<BaseChip> chip = BuildChip(row);
        QVERIFY(chip);
        QCOMPARE(chip->m_nRomSize, 256);
        QVERIFY(desktop.messages().isEmpty());
    }
};

// Runs the tests without a GUI application; the moc include supplies the meta-object code for the
// Q_OBJECT class in this file.
QTEST_GUILESS_MAIN(TestChipFactory)
#include "tst_chip_factory.moc"
