/*
 * Checks the C51 chip tables through the chip factory, the blank images, the option editors and
 * the checksum code. Each test first builds a chip of one subtype from a catalogue row. It then
 * writes bytes straight into the program, option or data image. Dialogs are driven by callbacks
 * queued with WhenModal before the call that opens them. The test finally reads back the image
 * bytes, the step flags or the texts left in MemoryControls. init and cleanup clear the workbench
 * state and g_pChip, so each test starts with no current chip.
 */
#include "chip/catalogue/McuTypeCatalog.h"
#include "chip/core/ChipClassTable.h"
#include "chip/core/WorkbenchState.h"
#include "chip/families/c51/C51OptionCopy.h"
#include "chip/families/c51/C51TableChips.h"
#include "chip/families/c51/Chip_TX3729.h"
#include "chip/options/CCfgListDlg.h"
#include "chip/options/CConfigDlg.h"
#include "platform/MemoryControls.h"
#include "platform/ScriptedDesktop.h"

#include "tests/support/CatalogueRow.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/FactoryTable.h"

#include <QListWidget>
#include <QTableWidget>
#include <QtTest>

#include <algorithm>
#include <typeinfo>

namespace {

// Default catalogue sizes: a 64 KB program, 32 option bytes, 16 data bytes and 8-bit words. Tests
// override single fields with designated initializers.
struct RowSizes {
    int rom = 0x10000;
    int option = 32;
    int eeprom = 16;
    int width = 8;
};

// Family 51's catalogue row for `subtype`, of the given sizes.
CatalogueRow Row(int subtype, RowSizes sizes)
{
    // Every row uses the same model text and differs only in subtype and sizes, so the factory's
    // choice of class depends on the subtype alone.
    return {.model = QStringLiteral("VQTAB"), .subtype = subtype, .width = sizes.width, .rom = sizes.rom,
            .option = sizes.option, .eeprom = sizes.eeprom};
}

// The class of family 51's subtype, built by the factory for a row of the given sizes.
std::unique_ptr<BaseChip> Build(int subtype, RowSizes sizes = {})
{
    // Returns null when the factory refuses the row, as the factoryRows and rowsTooSmallAreRefused
    // tests check.
    return BuildChipForRow(Row(subtype, sizes));
}

// The chip of the subtype as the current chip, blank.
BaseChip& Current(int subtype, RowSizes sizes = {})
{
    // Replaces any earlier current chip. The option dialogs, such as the CCfgListDlg built with no
    // arguments below, are opened after this call.
    g_pChip = Build(subtype, sizes);
    return *g_pChip;
}

// Copies at most `count` bytes. Asking for 8 bytes of a 4-byte image yields 4, so a comparison
// also checks the image's length.
QByteArray Bytes(std::span<const std::uint8_t> image, std::size_t count)
{
    return QByteArray(reinterpret_cast<const char*>(image.data()), qsizetype(std::min(count, image.size())));
}

// Returns true on an empty image, as std::ranges::all_of does.
bool AllBytes(std::span<const std::uint8_t> image, std::uint8_t value)
{
    return std::ranges::all_of(image, [value](std::uint8_t b) { return b == value; });
}

// Scrolls first so the row's cell lies inside the viewport before its centre is clicked. Column 0
// is clicked, while column 1 holds the shown choice.
void ClickItemRow(CCfgListDlg& dialog, int row)
{
    QTableWidget* list = dialog.ItemList();
    list->scrollToItem(list->item(row, 0));
    const QRect cell = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
}

// QVERIFY returns only from this helper on failure; the test is still marked as failed.
void ClickListLine(QListWidget* list, int line)
{
    QVERIFY(list && line < list->count());
    list->scrollToItem(list->item(line));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(line)).center());
}

// Returns an empty string when nothing is selected, which a QCOMPARE against a choice's text then
// reports.
QString SelectedLine(QListWidget* list)
{
    const auto selected = list->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

// Joins the lines as Intel HEX records, each ending in CR LF.
QByteArray Hex(std::initializer_list<const char*> lines)
{
    QByteArray text;
    for (const char* line : lines)
        text += QByteArray(line) + "\r\n";
    return text;
}

}  // namespace

// Qt Test runs each private slot as a test, calling init before and cleanup after every one.
class TestC51Tables : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Cleared before every test, so globals such as g_bReadFromChip set by one test do not
        // leak into the next.
        ResetWorkbenchState();
        g_pChip.reset();
    }

    // Drops the chip so a dialog opened by a later test cannot see this test's chip.
    void cleanup() { g_pChip.reset(); }

    // One row per subtype, giving the class the factory builds and the fields it sets for a 64 KB
    // row. m_bOptionInProgram is expected to be true exactly when the chip has configuration bytes
    // inside the program image.
    void factoryRows_data()
    {
        QTest::addColumn<int>("subtype");
        QTest::addColumn<QString>("className");
        QTest::addColumn<int>("stepMask");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("configBytes");
        QTest::addColumn<int>("configAddress");
        // 64 KB rows: the last program byte is 0xFFFF.
        QTest::newRow("8 VQ1521") << 8 << typeid(Chip_VQ1521).name() << 0xFE << 0x36 << 2 << 1 << 0x7FFF;
        // Zero configuration bytes means the options live only in the option image, as for
        // VQ17A83, TX3729 and Kel8F3116.
        QTest::newRow("9 VQ17A83") << 9 << typeid(Chip_VQ17A83).name() << 0xFE << 0x36 << 3 << 0 << 0;
        // TX3729 alone has a different step mask and step set, 0x3C and 0x34.
        QTest::newRow("10 TX3729") << 10 << typeid(Chip_TX3729).name() << 0x3C << 0x34 << 0 << 0 << 0;
        QTest::newRow("11 Kel8F3116") << 11 << typeid(Chip_Kel8F3116).name() << 0xFE << 0x36 << 15 << 0 << 0;
        // VQ20A03's 16 configuration bytes run from 0x7FF0 up to 0x7FFF.
        QTest::newRow("12 VQ20A03") << 12 << typeid(Chip_VQ20A03).name() << 0xFE << 0x36 << 5 << 16 << 0x7FF0;
        QTest::newRow("13 VQ19A08") << 13 << typeid(Chip_VQ19A08).name() << 0xFE << 0x36 << 3 << 1 << 0xFFFF;
        QTest::newRow("14 VQ19A84") << 14 << typeid(Chip_VQ19A84).name() << 0xFE << 0x36 << 2 << 1 << 0x7FFF;
        QTest::newRow("15 VQ19A06") << 15 << typeid(Chip_VQ19A06).name() << 0xFE << 0x36 << 3 << 1 << 0xFFFF;
        QTest::newRow("19 VQ20A02") << 19 << typeid(Chip_VQ20A02).name() << 0xFE << 0x36 << 3 << 1 << 0xFFFF;
        // Subtype 99 builds the same class, with the same fields, as subtype 19.
        QTest::newRow("99 VQ20A02") << 99 << typeid(Chip_VQ20A02).name() << 0xFE << 0x36 << 3 << 1 << 0xFFFF;
        QTest::newRow("21 VQ20A49") << 21 << typeid(Chip_VQ20A49).name() << 0xFE << 0x36 << 2 << 1 << 0x3FFF;
    }

    // The class name is compared through typeid of the dynamic object, so a base-class pointer
    // still reports the derived class.
    void factoryRows()
    {
        QFETCH(int, subtype);
        QFETCH(QString, className);
        QFETCH(int, stepMask);
        QFETCH(int, steps);
        QFETCH(int, items);
        QFETCH(int, configBytes);
        QFETCH(int, configAddress);
        const std::unique_ptr<BaseChip> chip = Build(subtype);
        QVERIFY(chip);
        const auto& object = *chip;
        QCOMPARE(QString(typeid(object).name()), className);
        QCOMPARE(int(chip->m_wStepMask), stepMask);
        QCOMPARE(int(chip->m_wSteps), steps);
        QCOMPARE(chip->m_nOptionItemCount, items);
        QCOMPARE(chip->m_bOptionInProgram, configBytes != 0);
        QCOMPARE(chip->m_nConfigBytes, configBytes);
        QCOMPARE(int(chip->m_nConfigAddress), configAddress);
    }

    // Each pair sits on a boundary: the first row is one byte or word size too small and is
    // refused, while the second is just big enough. For example, VQ17A83 needs 28 option bytes
    // because its options reach byte 27, and VQ20A03 needs 0x8000 program bytes to hold 0x7FF0 to
    // 0x7FFF.
    void rowsTooSmallAreRefused_data()
    {
        AddFactoryTableColumns();
        QTest::newRow("TX3729 3 option bytes") << Row(10, {.rom = 0x2000, .option = 3, .width = 8}) << false;
        QTest::newRow("TX3729 4 option bytes") << Row(10, {.rom = 0x2000, .option = 4, .width = 8}) << true;
        QTest::newRow("Kel8F3116 4 option bytes") << Row(11, {.rom = 0x4000, .option = 4, .width = 8}) << false;
        QTest::newRow("Kel8F3116 5 option bytes") << Row(11, {.rom = 0x4000, .option = 5, .width = 8}) << true;
        QTest::newRow("VQ17A83 27 option bytes") << Row(9, {.rom = 0x4000, .option = 27, .width = 8}) << false;
        QTest::newRow("VQ17A83 28 option bytes") << Row(9, {.rom = 0x4000, .option = 28, .width = 8}) << true;
        QTest::newRow("VQ20A02 0x3FFF program") << Row(19, {.rom = 0x3FFF, .option = 32, .width = 8}) << false;
        QTest::newRow("VQ20A02 0x4000 program") << Row(19, {.rom = 0x4000, .option = 32, .width = 8}) << true;
        QTest::newRow("VQ20A49 0x3FFF program") << Row(21, {.rom = 0x3FFF, .option = 0, .width = 8}) << false;
        QTest::newRow("VQ19A06 0x1FFF program") << Row(15, {.rom = 0x1FFF, .option = 32, .width = 8}) << false;
        QTest::newRow("VQ19A06 0x2000 program") << Row(15, {.rom = 0x2000, .option = 32, .width = 8}) << true;
        QTest::newRow("VQ20A03 0x7FFF program") << Row(12, {.rom = 0x7FFF, .option = 0, .width = 8}) << false;
        QTest::newRow("VQ20A03 0x8000 program") << Row(12, {.rom = 0x8000, .option = 0, .width = 8}) << true;
        // VQ19A08's configuration byte is at 0xFFFF, so a 0xFFFF-byte program, whose last byte is
        // 0xFFFE, is refused.
        QTest::newRow("VQ19A08 0xFFFF program") << Row(13, {.rom = 0xFFFF, .option = 0, .width = 8}) << false;
        // Refused for its 14-bit word width even though 0x8000 bytes hold VQ1521's byte at 0x7FFF.
        QTest::newRow("VQ1521 14-bit words") << Row(8, {.rom = 0x8000, .option = 0, .width = 14}) << false;
    }

    void rowsTooSmallAreRefused() { CheckFactoryTableRow(); }

    // Expected contents after ResetImage. "kept" and a data value of 0x5A mean the reset leaves
    // that image as the test filled it.
    void blankPatterns_data()
    {
        QTest::addColumn<int>("subtype");
        QTest::addColumn<int>("program");  // -1: left as it was
        QTest::addColumn<QByteArray>("option");  // the first 32 option bytes
        QTest::addColumn<int>("data");
        const QByteArray kept(32, '\x5A');
        const QByteArray ramp = QByteArray::fromHex("00152A3F07122D38382D12073F2A1500");
        // TX3729 blanks its program to 0x00 and its options to 0x00, unlike the rest, which blank
        // the program to 0xFF.
        QTest::newRow("TX3729") << 10 << 0x00 << QByteArray(32, '\0') << 0xFF;
        QTest::newRow("Kel8F3116") << 11 << 0xFF
                                   << QByteArray::fromHex("FFBFFFFFCF") + QByteArray(27, '\xFF') << 0xFF;
        QTest::newRow("VQ17A83") << 9 << 0xFF << QByteArray(32, '\xFF') << 0x5A;
        QTest::newRow("VQ19A08") << 13 << 0xFF << kept << 0x5A;
        QTest::newRow("VQ20A02") << 19 << 0xFF
                                 << ramp + QByteArray::fromHex("FFFF000607122D00FF7F1207F7FFFF7F")
                                 << 0xFF;
        QTest::newRow("VQ20A49") << 21 << 0xFF << QByteArray(32, '\0') << 0xFF;
        QTest::newRow("VQ19A06") << 15 << 0xFF << ramp + ramp << 0xFF;
        QTest::newRow("VQ20A03") << 12 << 0xFF << kept << 0x5A;
        QTest::newRow("VQ19A84") << 14 << 0xFF << QByteArray(32, '\xFF') << 0x5A;
        QTest::newRow("VQ1521") << 8 << 0xFF << QByteArray(32, '\xFF') << 0x5A;
    }

    // Every image is first filled with 0x5A, so any byte the reset leaves alone still reads 0x5A
    // and can be told apart from a blank value.
    void blankPatterns()
    {
        QFETCH(int, subtype);
        QFETCH(int, program);
        QFETCH(QByteArray, option);
        QFETCH(int, data);
        const std::unique_ptr<BaseChip> chip = Build(subtype);
        QVERIFY(chip);
        // The spans are taken by value, but they view the chip's own buffers, so fill writes into
        // the images.
        for (auto image : {chip->ProgramImage(), chip->OptionImage(), chip->DataImage()})
            std::ranges::fill(image, 0x5A);
        chip->ResetImage();
        QVERIFY(AllBytes(chip->ProgramImage(), std::uint8_t(program)));
        QCOMPARE(Bytes(chip->OptionImage(), 32).toHex(), option.toHex());
        QVERIFY(AllBytes(chip->DataImage(), std::uint8_t(data)));
    }

    // With only 4 option bytes, VQ20A02's default pattern is cut at the image's end. Bytes clamps
    // 8 to 4, so the result is the pattern's first four bytes and nothing more.
    void optionDefaultsStopAtTheOptionImage()
    {
        const std::unique_ptr<BaseChip> chip = Build(19, {.option = 4});
        QVERIFY(chip);
        chip->ResetImage();
        QCOMPARE(Bytes(chip->OptionImage(), 8).toHex(), QByteArray("00152a3f"));
    }

    // A pick in the list editor, OK: the unit's field bits change, the others stay.
    void itemChoices_data()
    {
        // `at` indexes the program image when inProgram is set and the option image otherwise.
        // `before` is written there first, and `after` is the byte expected once the choice is
        // confirmed with OK.
        QTest::addColumn<int>("subtype");
        QTest::addColumn<int>("rom");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("inProgram");
        QTest::addColumn<int>("at");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        // OSC sits in bits 7-6 of option byte 0: choice 0 turns 0xFF into 0x7F, leaving 01 in
        // those bits while bits 5-0 stay set.
        QTest::newRow("Kel8F3116 OSC XOSC") << 11 << 0x4000 << 4 << 0 << false << 0 << 0xFF << 0x7F;
        QTest::newRow("Kel8F3116 IAP PR1 MOVC permitted") << 11 << 0x4000 << 12 << 1 << false << 3 << 0xFF << 0xFB;
        // Choice 0 of XTAL mode turns byte 1 from 0x00 into 0xBF, the same value Kel8F3116's blank
        // pattern puts in byte 1.
        QTest::newRow("Kel8F3116 XTAL mode HS") << 11 << 0x4000 << 5 << 0 << false << 1 << 0x00 << 0xBF;
        QTest::newRow("VQ17A83 LDOS when IDLE") << 9 << 0x4000 << 2 << 0 << false << 27 << 0xFF << 0xBF;
        QTest::newRow("VQ17A83 Security unProtect") << 9 << 0x4000 << 0 << 1 << false << 20 << 0x00 << 0x01;
        // The address follows the row size for in-program bytes of VQ19A06 and VQ20A02: 0x1FFF in
        // a 0x2000 row and 0x3FFF in a 0x4000 row, against 0xFFFF in the 64 KB rows of
        // factoryRows.
        QTest::newRow("VQ19A08 XTAL 4MHz") << 13 << 0x10000 << 2 << 0 << true << 0xFFFF << 0xFF << 0x7F;
        QTest::newRow("VQ20A02 HXT 4MHz") << 19 << 0x4000 << 2 << 1 << true << 0x3FFF << 0x00 << 0x80;
        QTest::newRow("VQ20A02 HXT 12MHz") << 19 << 0x4000 << 2 << 0 << true << 0x3FFF << 0xFF << 0x7F;
        QTest::newRow("VQ20A49 RESET I/O") << 21 << 0x4000 << 1 << 1 << true << 0x3FFF << 0x00 << 0x10;
        QTest::newRow("VQ19A06 Protect Enable") << 15 << 0x2000 << 0 << 0 << true << 0x1FFF << 0xFF << 0xFE;
        QTest::newRow("VQ20A03 LVRE 3.7V") << 12 << 0x8000 << 2 << 5 << true << 0x7FFF << 0xFF << 0xEF;
        QTest::newRow("VQ19A84 RSTS RESET") << 14 << 0x8000 << 1 << 0 << true << 0x7FFF << 0xFF << 0xBF;
        QTest::newRow("VQ1521 PROTECT Enable") << 8 << 0x8000 << 0 << 0 << true << 0x7FFF << 0xFF << 0xFE;
    }

    // The row's rom size is passed so the in-program configuration byte lands at the address given
    // in the data row.
    void itemChoices()
    {
        QFETCH(int, subtype);
        QFETCH(int, rom);
        QFETCH(int, row);
        QFETCH(int, choice);
        QFETCH(bool, inProgram);
        QFETCH(int, at);
        QFETCH(int, before);
        QFETCH(int, after);
        BaseChip& chip = Current(subtype, {.rom = rom});
        // The span views the chip's buffer, so the value written here is the one the editor reads
        // when it opens.
        const std::span<std::uint8_t> image = inProgram ? chip.ProgramImage() : chip.OptionImage();
        image[std::size_t(at)] = std::uint8_t(before);
        platform::MemoryControls controls;
        // Queued before EditOptions because the editor it opens is modal. The callback selects the
        // row, picks the entry and presses control 1, which these tests use as OK.
        WhenModal([row, choice](platform::TemplateDialog& dialog) {
            auto& editor = static_cast<CCfgListDlg&>(dialog);
            ClickItemRow(editor, row);
            ChooseEntry(editor.ChoiceBox(), choice);
            ClickControl(dialog.control(1));
        });
        chip.EditOptions(controls);
        QCOMPARE(int(image[std::size_t(at)]), after);
    }

    // Control 2 closes the editor without applying the pick. Leaving a row without a pick and then
    // pressing OK must also leave that field untouched.
    void cancelAndNoChoiceKeepTheBits()
    {
        BaseChip& chip = Current(11, {.rom = 0x4000});
        chip.OptionImage()[0] = 0x5A;
        platform::MemoryControls controls;
        // "OSC" holds 01 in 0x5A's bits 7-6: the row shows "XOSC"; the picked
        // line is cancelled.
        WhenModal([](platform::TemplateDialog& dialog) {
            auto& editor = static_cast<CCfgListDlg&>(dialog);
            QCOMPARE(editor.ItemList()->item(4, 1)->text(), QStringLiteral("XOSC"));
            ClickItemRow(editor, 4);
            ChooseEntry(editor.ChoiceBox(), 2);
            ClickControl(dialog.control(2));
        });
        chip.EditOptions(controls);
        QCOMPARE(int(chip.OptionImage()[0]), 0x5A);

        // Byte 1 = 0x00 matches no "XTAL mode" choice: its row opened and left
        // without a pick, then OK, keeps its bits.
        chip.OptionImage()[1] = 0x00;
        WhenModal([](platform::TemplateDialog& dialog) {
            auto& editor = static_cast<CCfgListDlg&>(dialog);
            QCOMPARE(editor.ItemList()->item(5, 1)->text(), QString());
            ClickItemRow(editor, 5);
            // Moving to row 6 leaves row 5 with no entry chosen, because byte 1's value 0x00
            // matched none of its choices.
            ClickItemRow(editor, 6);
            ClickControl(dialog.control(1));
        });
        chip.EditOptions(controls);
        QCOMPARE(int(chip.OptionImage()[1]), 0x00);
        // Byte 0 is checked again to show that the second OK did not rewrite the other fields.
        QCOMPARE(int(chip.OptionImage()[0]), 0x5A);
    }

    // On a blank Kel8F3116 the 15 rows match its 15 option items. The texts shown come from the
    // blank pattern, for example byte 1's 0xBF showing "HS mode".
    void kel8F3116BlankShowsItsDefaults()
    {
        Current(11, {.rom = 0x4000});
        CCfgListDlg dialog;
        dialog.show();
        QCOMPARE(dialog.ItemList()->rowCount(), 15);
        QCOMPARE(dialog.ItemList()->item(4, 1)->text(), QStringLiteral("HRC, software configurable"));
        QCOMPARE(dialog.ItemList()->item(5, 1)->text(), QStringLiteral("HS mode"));
        QCOMPARE(dialog.ItemList()->item(10, 1)->text(), QStringLiteral("Disable"));
        SaveScreenshot(dialog, QStringLiteral("c51_kel8f3116_options.png"));
    }

    // Only TX3729 adds a step when bit 7 of option byte 3 is set: 0x34 becomes 0xB4. The other
    // subtypes report 0x36 whatever byte 3 holds.
    void lockRules_data()
    {
        QTest::addColumn<int>("subtype");
        QTest::addColumn<int>("optionByte3");
        QTest::addColumn<int>("steps");
        QTest::newRow("TX3729 locked") << 10 << 0x80 << 0xB4;
        QTest::newRow("TX3729 unlocked") << 10 << 0x7F << 0x34;
        QTest::newRow("Kel8F3116 keeps its steps") << 11 << 0x00 << 0x36;
        QTest::newRow("VQ17A83 keeps its steps") << 9 << 0x80 << 0x36;
    }

    void lockRules()
    {
        QFETCH(int, subtype);
        QFETCH(int, optionByte3);
        QFETCH(int, steps);
        BaseChip& chip = Current(subtype, {.rom = 0x4000});
        chip.OptionImage()[3] = std::uint8_t(optionByte3);
        QCOMPARE(int(chip.GetStepFlags()), steps);
    }

    // Stored checksum at b (high), b + 1 (low); protect bit 0 of b + 3.
    void storedChecksum_data()
    {
        QTest::addColumn<int>("subtype");
        QTest::addColumn<int>("rom");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("high");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("protectByte");
        QTest::addColumn<bool>("readBack");
        QTest::addColumn<quint32>("checksum");
        // 0x4000 × 0xFF = 0x3FC000; the two stored bytes count as 0xFF whatever they hold.
        QTest::newRow("VQ20A02 blank") << 19 << 0x4000 << 0x3FFC << 0xFF << 0xFF << 0xFF << false << 0x3FC000u;
        QTest::newRow("VQ20A02 stored 1234") << 19 << 0x4000 << 0x3FFC << 0x12 << 0x34 << 0xFF << false << 0x3FC000u;
        // Sum 0x3FC000 - 0x1FE + 0x46 - 1 = 0x3FBE47: upper half 0x3F, low half counted as 0xC000 - 1.
        QTest::newRow("VQ20A02 protected, not read back")
            << 19 << 0x4000 << 0x3FFC << 0x12 << 0x34 << 0xFE << false << 0x3FBFFFu;
        // Read back from a protected chip, the checksum is the stored pair itself: 0x12 and 0x34
        // give 0x1234.
        QTest::newRow("VQ20A02 read back protected") << 19 << 0x4000 << 0x3FFC << 0x12 << 0x34 << 0xFE << true << 0x1234u;
        // Read back without protection, the full blank sum is used and the stored pair is counted
        // as 0xFF bytes.
        QTest::newRow("VQ20A02 read back unprotected")
            << 19 << 0x4000 << 0x3FFC << 0x12 << 0x34 << 0xFF << true << 0x3FC000u;
        QTest::newRow("VQ20A49 read back protected") << 21 << 0x4000 << 0x3FFC << 0xAB << 0xCD << 0xFE << true << 0xABCDu;
        // 0x2000 × 0xFF = 0x1FE000.
        QTest::newRow("VQ19A06 stored 0102") << 15 << 0x2000 << 0x1FFC << 0x01 << 0x02 << 0xFF << false << 0x1FE000u;
        QTest::newRow("VQ19A06 read back protected") << 15 << 0x2000 << 0x1FFC << 0x01 << 0x02 << 0xFE << true << 0x0102u;
        // In a 0x4000-byte VQ19A06 the stored bytes stay at 0x1FFC: 0x4000 × 0xFF = 0x3FC000.
        QTest::newRow("VQ19A06 larger row") << 15 << 0x4000 << 0x1FFC << 0x00 << 0x00 << 0xFF << false << 0x3FC000u;
    }

    // g_bReadFromChip selects between the stored pair and the computed sum, together with the
    // protect bit.
    void storedChecksum()
    {
        QFETCH(int, subtype);
        QFETCH(int, rom);
        QFETCH(int, b);
        QFETCH(int, high);
        QFETCH(int, low);
        QFETCH(int, protectByte);
        QFETCH(bool, readBack);
        QFETCH(quint32, checksum);
        BaseChip& chip = Current(subtype, {.rom = rom});
        chip.ProgramImage()[std::size_t(b)] = std::uint8_t(high);
        chip.ProgramImage()[std::size_t(b) + 1] = std::uint8_t(low);
        chip.ProgramImage()[std::size_t(b) + 3] = std::uint8_t(protectByte);
        g_bReadFromChip = readBack ? 1 : 0;
        QCOMPARE(chip.GetProgramChecksum(), checksum);
    }

    // Every control starts as "old", so a control showing an empty string proves it was cleared
    // rather than left untouched.
    void protectedReadBackShowsOnlyTheStoredChecksum()
    {
        BaseChip& chip = Current(15, {.rom = 0x2000});
        chip.ProgramImage()[0x1FFC] = 0x12;
        chip.ProgramImage()[0x1FFD] = 0x34;
        chip.ProgramImage()[0x1FFF] = 0xFE;
        platform::MemoryControls controls;
        for (int id : {IDC_PROGRAM_CHECKSUM, IDC_OPTION_CHECKSUM, IDC_DATA_CHECKSUM, IDC_TOTAL_CHECKSUM, IDC_CHECK_CODE})
            controls.setText(id, QStringLiteral("old"));
        g_bReadFromChip = 1;
        chip.RefreshChecksums(controls, true);
        // Read back and protected, only the total shows a value, and that value is the stored
        // pair.
        QCOMPARE(controls.text(IDC_TOTAL_CHECKSUM), QStringLiteral("0x1234"));
        for (int id : {IDC_PROGRAM_CHECKSUM, IDC_OPTION_CHECKSUM, IDC_DATA_CHECKSUM, IDC_CHECK_CODE})
            QCOMPARE(controls.text(id), QString());

        // Not read back: program 0x1FE000 - 0x46 - 1 + 0x1FE counted as 0xDFFF
        // (the protect byte is 0xFE), option 2 × 0x1F8, data 16 × 0xFF, total data + program.
        g_bReadFromChip = 0;
        chip.RefreshChecksums(controls, false);
        // Only the low 16 bits are shown, so 0x1FDFFF appears as 0xDFFF.
        QCOMPARE(controls.text(IDC_PROGRAM_CHECKSUM), QStringLiteral("0xDFFF"));
        QCOMPARE(controls.text(IDC_OPTION_CHECKSUM), QStringLiteral("0x03F0"));
        QCOMPARE(controls.text(IDC_DATA_CHECKSUM), QStringLiteral("0x0FF0"));
        // The total is 0xDFFF + 0x0FF0 = 0xEFEF; the option checksum is not part of it.
        QCOMPARE(controls.text(IDC_TOTAL_CHECKSUM), QStringLiteral("0xEFEF"));
        QCOMPARE(controls.text(IDC_CHECK_CODE), QString());
    }

    // Loading a 4-byte file into the 0x4000-byte VQ20A02 blanks the rest to 0xFF. The load also
    // refreshes the checksum controls.
    void binLoadWithStoredChecksum()
    {
        BaseChip& chip = Current(19, {.rom = 0x4000});
        platform::MemoryControls controls;
        QCOMPARE(chip.LoadProgramBytes(controls, {QStringLiteral("p.bin"), QByteArray::fromHex("01020304")}), LoadOk);
        // 10 + (0x4000 - 4) × 0xFF = 0x3FBC0E; data 16 × 0xFF = 0xFF0.
        QCOMPARE(controls.text(IDC_PROGRAM_CHECKSUM), QStringLiteral("0xBC0E"));
        // The total is 0xBC0E + 0x0FF0 = 0xCBFE.
        QCOMPARE(controls.text(IDC_TOTAL_CHECKSUM), QStringLiteral("0xCBFE"));
        // The protect byte after the stored pair keeps its blank 0xFF, so the computed sum is
        // shown rather than a stored one.
        QCOMPARE(int(chip.ProgramImage()[0x3FFF]), 0xFF);
    }

    // TX3729 refuses any data from 0x1FF0 through 0x1FFF. A byte at 0x1FEF is accepted, and its
    // program checksum is 0xAA + 0x77 = 0x0121.
    void tx3729Loads_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("checksum");
        QTest::addColumn<int>("messages");
        QTest::newRow("below 0x1FF0") << Hex({":01000000AA55", ":011FEF00777A", ":00000001FF"})
                                      << int(LoadOk) << QStringLiteral("0x0121") << 0;
        QTest::newRow("a byte at 0x1FFF") << Hex({":01000000AA55", ":011FFF0001E0", ":00000001FF"})
                                          << int(LoadNothing) << QString() << 1;
        QTest::newRow("a byte at 0x1FF0") << Hex({":011FF00001EF", ":00000001FF"}) << int(LoadNothing) << QString()
                                          << 1;
    }

    // A refused file must change nothing, a check made by planting 0x33 at byte 5. An accepted
    // file first blanks the image to 0x00, so the planted byte disappears.
    void tx3729Loads()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, result);
        QFETCH(QString, checksum);
        QFETCH(int, messages);
        BaseChip& chip = Current(10, {.rom = 0x2000, .option = 4});
        chip.ProgramImage()[5] = 0x33;  // what was there before
        platform::MemoryControls controls;
        platform::ScriptedDesktop desktop;
        QCOMPARE(chip.LoadProgramBytes(controls, {QStringLiteral("p.hex"), file}), result);
        QCOMPARE(desktop.messages().size(), messages);
        if (messages) {
            // The exact message and caption texts are compared, and one refusal yields exactly one
            // message.
            QCOMPARE(desktop.messages().first().text, QStringLiteral("0x1FF0~0x1FFF地址必须为空！"));
            QCOMPARE(desktop.messages().first().caption, QStringLiteral("错误！"));
            QCOMPARE(int(chip.ProgramImage()[5]), 0x33);
            // Byte 0 stays at its blank 0x00, so the first record's 0xAA was never written even
            // though it precedes the bad record.
            QCOMPARE(int(chip.ProgramImage()[0]), 0x00);
        } else {
            QCOMPARE(int(chip.ProgramImage()[5]), 0x00);
        }
        // The checksum control is left empty after a refused load.
        QCOMPARE(controls.text(IDC_PROGRAM_CHECKSUM), checksum);
    }

    // Each row starts from option byte 3, checks which choice the editor shows for the entry, and
    // then picks another. LVR uses bits 5-4: choice 3 sets both (0x10 to 0x30), while choice 0
    // clears both and keeps bits 1-0 (0x23 to 0x03).
    void tx3729Entries_data()
    {
        QTest::addColumn<int>("optionByte3");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("pick");
        QTest::addColumn<int>("after");
        QTest::newRow("LVR 0x10 3.8V, pick 2.7V") << 0x10 << 2 << QStringLiteral("3.8V") << 3 << 0x30;
        QTest::newRow("LVR 0x23 3.2V, pick 4.3V") << 0x23 << 2 << QStringLiteral("3.2V") << 0 << 0x03;
        QTest::newRow("Protect 0x00, pick Protect") << 0x00 << 0 << QStringLiteral("UnProtect") << 1 << 0x80;
        QTest::newRow("FRC 0xFF, pick FRC/1") << 0xFF << 4 << QStringLiteral("FRC/2 (8.2944MHz)") << 0 << 0xFE;
        QTest::newRow("MOVC 0x02, pick UnLock") << 0x02 << 3 << QStringLiteral("Lock") << 0 << 0x00;
    }

    void tx3729Entries()
    {
        QFETCH(int, optionByte3);
        QFETCH(int, entry);
        QFETCH(QString, shown);
        QFETCH(int, pick);
        QFETCH(int, after);
        BaseChip& chip = Current(10, {.rom = 0x2000, .option = 4});
        chip.OptionImage()[3] = std::uint8_t(optionByte3);
        // Byte 2 is not edited. It is set to 0x5A so the test can check that OK leaves it as it
        // was, both in the image and in g_C51OptionCopy.
        chip.OptionImage()[2] = 0x5A;
        platform::MemoryControls controls;
        WhenModal([entry, shown, pick](platform::TemplateDialog& dialog) {
            auto& editor = static_cast<CConfigDlg&>(dialog);
            ClickListLine(editor.control<QListWidget>(CConfigDlg::kEntryListId), entry);
            QCOMPARE(SelectedLine(editor.control<QListWidget>(CConfigDlg::kChoiceListId)), shown);
            ClickListLine(editor.control<QListWidget>(CConfigDlg::kChoiceListId), pick);
            if (entry == 2)
                SaveScreenshot(dialog, QStringLiteral("c51_tx3729_options.png"));
            ClickControl(dialog.control(1));
        });
        chip.EditOptions(controls);
        QCOMPARE(int(chip.OptionImage()[3]), after);
        QCOMPARE(int(chip.OptionImage()[2]), 0x5A);
        // After OK, g_C51OptionCopy holds the option bytes as well, at least byte 2.
        QCOMPARE(g_C51OptionCopy[2], std::uint8_t(0x5A));
    }

    // The user cannot empty the entry list: the entry stays selected and the
    // choice picked after it is encoded.
    void tx3729EntryStaysSelected_data()
    {
        QTest::addColumn<bool>("control");
        QTest::newRow("click below the entries") << false;
        QTest::newRow("Ctrl+click on the entry") << true;
    }

    // A click on empty space below the entries, or a Ctrl+click on the selected entry, would
    // normally clear a list's selection. Here LVR must stay selected and its choices visible, so
    // picking 2.7V still turns 0x10 into 0x30.
    void tx3729EntryStaysSelected()
    {
        QFETCH(bool, control);
        BaseChip& chip = Current(10, {.rom = 0x2000, .option = 4});
        chip.OptionImage()[3] = 0x10;
        platform::MemoryControls controls;
        QString selected;
        bool choicesShown = false;
        WhenModal([&](platform::TemplateDialog& dialog) {
            auto* entries = dialog.control<QListWidget>(CConfigDlg::kEntryListId);
            ClickListLine(entries, 2);  // LVR
            const QPoint at = control ? entries->visualItemRect(entries->item(2)).center()
                                      : QPoint(10, entries->viewport()->height() - 4);
            QTest::mouseClick(entries->viewport(), Qt::LeftButton, control ? Qt::ControlModifier : Qt::NoModifier, at);
            selected = SelectedLine(entries);
            choicesShown = dialog.control(CConfigDlg::kChoiceListId)->isVisible();
            ClickListLine(dialog.control<QListWidget>(CConfigDlg::kChoiceListId), 3);  // 2.7V
            ClickControl(dialog.control(1));
        });
        chip.EditOptions(controls);
        QCOMPARE(selected, QStringLiteral("LVR"));
        QVERIFY(choicesShown);
        QCOMPARE(int(chip.OptionImage()[3]), 0x30);
    }

    // Confirms the TX3729 editor has five entries, then checks that Cancel, control 2, discards
    // the pick of 2.7V and keeps 0x10.
    void tx3729CancelKeepsTheOptionByte()
    {
        BaseChip& chip = Current(10, {.rom = 0x2000, .option = 4});
        chip.OptionImage()[3] = 0x10;
        platform::MemoryControls controls;
        WhenModal([](platform::TemplateDialog& dialog) {
            auto& editor = static_cast<CConfigDlg&>(dialog);
            QCOMPARE(editor.control<QListWidget>(CConfigDlg::kEntryListId)->count(), 5);
            ClickListLine(editor.control<QListWidget>(CConfigDlg::kEntryListId), 2);
            ClickListLine(editor.control<QListWidget>(CConfigDlg::kChoiceListId), 3);
            ClickControl(dialog.control(2));
        });
        chip.EditOptions(controls);
        QCOMPARE(int(chip.OptionImage()[3]), 0x10);
    }
};

// Creates the application object and main function that run every test slot of TestC51Tables.
QTEST_MAIN(TestC51Tables)
#include "tst_c51_tables.moc"
