/*
 * Exercises the chip classes the factory builds for family 12 catalogue rows: which class and step
 * settings each subtype gets, the blank images and checksums, loading of marker-framed section
 * files and .mem data files, packing of stored checksums into option bytes, and the option editing
 * dialogs. Before each test, init resets workbench state and drops g_pChip; the dialog tests set
 * g_pChip first, since CConfigDlg and CCfgListDlg show that chip. Dialog clicks change the working
 * copy g_HtOptionWords, and the chip's option image changes only when OK closes EditOptions. The
 * CRC table is built once in initTestCase, before any check code is computed.
 */
#include "chip/core/ChipClassTable.h"
#include "chip/core/Crc.h"
#include "chip/core/WorkbenchState.h"
#include "chip/families/ht/HtChecksums.h"
#include "chip/families/ht/HtChips.h"
#include "chip/families/ht/HtSectionFile.h"
#include "chip/options/CCfgListDlg.h"
#include "chip/options/CConfigDlg.h"
#include "platform/MemoryControls.h"
#include "platform/ScriptedDesktop.h"

#include "tests/support/CatalogueRow.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/FactoryTable.h"

#include <QListWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <typeinfo>

namespace {

// Catalogue fields that vary between tests; the defaults give a minimal row of 8 program words, 32
// option words, no data bytes and width 14.
struct HtRow {
    int subtype = 1;
    int words = 8;
    // Fewer than 32 makes the factory refuse the row (see factoryRefusesSmallRows).
    int optionWords = 32;
    int dataBytes = 0;
    int width = 14;
};

CatalogueRow HtCatalogueRow(const HtRow& row)
{
    // Model and family stay fixed, so only subtype and sizes decide which class the factory
    // builds.
    return {.model = QStringLiteral("HTTEST"), .family = 12, .subtype = row.subtype, .width = row.width,
            .rom = row.words, .option = row.optionWords, .eeprom = row.dataBytes};
}

std::unique_ptr<BaseChip> BuildHtChip(const HtRow& row)
{
    // Returns an empty pointer for a row the factory refuses, which factoryRows checks.
    return BuildChipForRow(HtCatalogueRow(row));
}

// A section file: `lead` bytes before the marker, the program section, an
// option header whose length byte is optionLength, the option bytes, then
// optionally a data section.
QByteArray SectionFile(int lead, const QByteArray& program, int optionLength, const QByteArray& option,
                       const QByteArray* data = nullptr, int dataLength = 0)
{
    // The 0x11 lead bytes shift the marker; the tests find it at offset 99 but not at offset 100.
    QByteArray file(lead, '\x11');
    // The two-byte marker, followed by the program length high byte first, so 16 bytes become 0x00
    // 0x10.
    file += QByteArray("\x65\x05", 2);
    file += char(program.size() >> 8);
    file += char(program.size() & 0xFF);
    // Three filler bytes, so the program starts 7 bytes after the lead; the cut-short rows count
    // from there.
    file += QByteArray(3, '\x22');
    file += program;
    // Two filler bytes, the length byte and five more make an 8-byte option header after the
    // program.
    file += QByteArray(2, '\x33');
    // Only the high nibble counts (0x2F loads like 0x20): 0x20 gives 32 option bytes, 0x10 gives
    // 16.
    file += char(optionLength);
    file += QByteArray(5, '\x44');
    file += option;
    if (data) {
        file += '\x55';
        file += '\x65';
        // dataLength need not match data's size, so a test can declare more data bytes than
        // follow.
        file += char(dataLength);
        file += QByteArray(5, '\x66');
        file += *data;
    }
    return file;
}

QByteArray Counting(int length, int first = 1)
{
    QByteArray bytes;
    // Counting(32, 0x80) gives 0x80..0x9F; each byte is first + i truncated to 8 bits.
    for (int i = 0; i < length; ++i)
        bytes += char(first + i);
    return bytes;
}

// Option bytes i + 1, except byte 28 = 0xF5.
void FillTestOptions(BaseChip& chip)
{
    // OptionImage is a view of the chip's own option bytes, so the writes below change the chip.
    auto option = chip.OptionImage();
    for (std::size_t i = 0; i < option.size(); ++i)
        option[i] = std::uint8_t(i + 1);
    option[28] = 0xF5;
}

void ClickListRow(QListWidget* list, int row)
{
    // QVERIFY returns only from this helper, so a failure here is recorded but the calling test
    // goes on.
    QVERIFY(list && row < list->count());
    // Scrolled first so the item's rect lies inside the viewport and the click lands on the item.
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

QListWidget* EntryList(CConfigDlg& dialog)
{
    return dialog.control<QListWidget>(CConfigDlg::kEntryListId);
}

QListWidget* ChoiceList(CConfigDlg& dialog)
{
    return dialog.control<QListWidget>(CConfigDlg::kChoiceListId);
}

QString SelectedChoiceText(CConfigDlg& dialog)
{
    const auto selected = ChoiceList(dialog)->selectedItems();
    // Empty when nothing is selected, which is how a value with no label shows up.
    return selected.isEmpty() ? QString() : selected.first()->text();
}

}  // namespace

class TestHt : public QObject {
    Q_OBJECT

private slots:
    // Check codes need the CRC-16 table, so it must exist before any test computes one.
    void initTestCase() { BuildCrc16Table(); }
    void init()
    {
        ResetWorkbenchState();
        // Dialog tests read g_pChip, so a chip from an earlier test must not survive.
        g_pChip.reset();
    }

    void factoryRows_data()
    {
        QTest::addColumn<int>("subtype");
        QTest::addColumn<QString>("className");
        QTest::addColumn<int>("stepMask");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("series");
        // typeid names are implementation-defined but stay the same within one build, so comparing
        // them as strings is enough here.
        QTest::newRow("1") << 1 << typeid(HTChip).name() << 0xBA << 0x32 << "";
        QTest::newRow("2") << 2 << typeid(HTChip).name() << 0xBA << 0x32 << "";
        QTest::newRow("4") << 4 << typeid(Chip_VQ1301).name() << 0xBA << 0x32 << "1301-Series";
        // Subtypes 11, 14 and 15 share the series of subtype 4 but use step mask 0xBE and steps
        // 0x36 instead of 0xBA and 0x32.
        QTest::newRow("11") << 11 << typeid(Chip_VQ1520).name() << 0xBE << 0x36 << "1301-Series";
        QTest::newRow("14") << 14 << typeid(Chip_VQ18A05).name() << 0xBE << 0x36 << "1301-Series";
        QTest::newRow("15") << 15 << typeid(Chip_VQ18A04).name() << 0xBE << 0x36 << "1301-Series";
        QTest::newRow("16") << 16 << typeid(Chip_VQ1422).name() << 0xBA << 0x32 << "";
        QTest::newRow("18") << 18 << typeid(Chip_VQ1422).name() << 0xBA << 0x32 << "";
        QTest::newRow("3") << 3 << typeid(Chip_VQ1223).name() << 0xBA << 0x32 << "";
        QTest::newRow("13") << 13 << typeid(Chip_VQ18A02).name() << 0xFE << 0x36 << "";
        QTest::newRow("19") << 19 << typeid(Chip_VQ1618).name() << 0xFC << 0x34 << "";
    }

    void factoryRows()
    {
        QFETCH(int, subtype);
        QFETCH(QString, className);
        QFETCH(int, stepMask);
        QFETCH(int, steps);
        QFETCH(QString, series);
        platform::ScriptedDesktop desktop;
        // 4096 words and 64 data bytes meet the strictest minimums (VQ1520 needs 0x2000 program
        // bytes, VQ1618 64 data bytes), so every subtype is built.
        const auto chip = BuildHtChip({.subtype = subtype, .words = 4096, .dataBytes = 64});
        QVERIFY(chip);
        // typeid on the object, not on the pointer, gives the dynamic class.
        const auto& object = *chip;
        QCOMPARE(QString(typeid(object).name()), className);
        QCOMPARE(int(chip->m_wStepMask), stepMask);
        QCOMPARE(int(chip->m_wSteps), steps);
        QCOMPARE(chip->m_strSeries, series);
        QCOMPARE(chip->m_nOptionUnits, 32);
        // Only VQ18A04 gets the 12 items that CCfgListDlg lists.
        QCOMPARE(chip->m_nOptionItemCount, subtype == 15 ? 12 : 0);
    }

    void factoryRefusesSmallRows_data()
    {
        AddFactoryTableColumns();
        // One below the 32 option units every row built here has.
        QTest::newRow("31 option words")
            << HtCatalogueRow({.subtype = 1, .words = 8, .optionWords = 31, .dataBytes = 0}) << false;
        // 4095 words are 0x1FFE bytes at two bytes per word, two short of 0x2000.
        QTest::newRow("VQ1520 below 0x2000 program bytes")
            << HtCatalogueRow({.subtype = 11, .words = 4095, .optionWords = 32, .dataBytes = 0}) << false;
        QTest::newRow("VQ1618 below 64 data bytes")
            << HtCatalogueRow({.subtype = 19, .words = 8, .optionWords = 32, .dataBytes = 63}) << false;
    }

    void factoryRefusesSmallRows() { CheckFactoryTableRow(); }

    void blankImage()
    {
        const auto chip = BuildHtChip({.dataBytes = 64});
        QVERIFY(std::ranges::all_of(chip->ProgramImage(), [](std::uint8_t b) { return b == 0x00; }));
        QVERIFY(std::ranges::all_of(chip->OptionImage(), [](std::uint8_t b) { return b == 0x00; }));
        // Data starts erased at 0xFF while program and option start at 0, so the data checksum is
        // the only non-zero value.
        QVERIFY(std::ranges::all_of(chip->DataImage(), [](std::uint8_t b) { return b == 0xFF; }));
        QCOMPARE(chip->GetProgramChecksum(), 0u);
        QCOMPARE(chip->GetOptionChecksum(), 0u);
        QCOMPARE(chip->GetCheckCode(true), 0u);
        QCOMPARE(chip->GetDataChecksum() & 0xFFFF, 0x3FC0u);  // 64 x 0xFF
    }

    void crcCheckValue()
    {
        const QByteArray text("123456789");
        const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()), 9);
        // The nine ASCII digits are the usual CRC check string; here the option and data parts are
        // empty.
        QCOMPARE(HtCheckCode(htrules::kHtChip, bytes, {}, {}), std::uint16_t(0x31C3));
    }

    void sectionFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("dataBytes");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("programCopied");
        QTest::addColumn<int>("optionCopied");
        QTest::addColumn<int>("dataCopied");
        const QByteArray program16 = Counting(16);
        const QByteArray option32 = Counting(32, 0x80);
        const QByteArray data16 = Counting(16, 0x40);
        // Baseline: a 16-byte program fills the 8-word image, with 32 option bytes and no data
        // area; result 1 means success.
        QTest::newRow("marker at 0") << SectionFile(0, program16, 0x20, option32) << 0 << 1 << 16 << 32 << 0;
        QTest::newRow("marker at 99") << SectionFile(99, program16, 0x20, option32) << 0 << 1 << 16 << 32 << 0;
        // The marker is sought only within the first 100 bytes.
        QTest::newRow("marker at 100") << SectionFile(100, program16, 0x20, option32) << 0 << -1 << 0 << 0 << 0;
        // A program longer than the 16-byte image is refused outright and nothing is copied.
        QTest::newRow("program one byte too long") << SectionFile(0, Counting(17), 0x20, option32) << 0 << -1 << 0
                                                   << 0 << 0;
        QTest::newRow("low nibble of the option length ignored") << SectionFile(0, program16, 0x2F, option32) << 0
                                                                 << 1 << 16 << 32 << 0;
        // Only 6 program bytes are copied and the rest of the image reads 0, not the 0xA5 fill, so
        // the image is cleared before the copy.
        QTest::newRow("shorter program") << SectionFile(0, Counting(6), 0x10, Counting(16, 0x80)) << 0 << 1 << 6 << 16
                                         << 0;
        QTest::newRow("data section") << SectionFile(0, program16, 0x20, option32, &data16, 0x10) << 16 << 1 << 16
                                      << 32 << 16;
        // Result -2: program and option loaded, but the data section the chip wants is absent, so
        // data stays 0xFF.
        QTest::newRow("no data section") << SectionFile(0, program16, 0x20, option32) << 16 << -2 << 16 << 32 << 0;
        // Declaring 0x20 data bytes with only 16 present counts as absent, and none of the 16 are
        // copied.
        QTest::newRow("data section cut short") << SectionFile(0, program16, 0x20, option32, &data16, 0x20) << 16
                                                << -2 << 16 << 32 << 0;
        // Without a data area in the chip, the trailing data section is never read.
        QTest::newRow("without data area the rest is ignored")
            << SectionFile(0, program16, 0x20, option32, &data16, 0x10) << 0 << 1 << 16 << 32 << 0;
        // 15 bytes stop inside the 7-byte header plus 16-byte program, so nothing is loaded.
        QTest::newRow("file ends inside the program") << SectionFile(0, program16, 0x20, option32).left(15) << 0 << -1
                                                      << 0 << 0 << 0;
        // 7 + 16 + 7 keeps only 7 of the 8 option header bytes, which is refused.
        QTest::newRow("file ends before the option header") << SectionFile(0, program16, 0x20, option32).left(7 + 16 + 7)
                                                            << 0 << -1 << 0 << 0 << 0;
        // 7 + 16 + 8 + 10 keeps the full header and 10 option bytes; a short option section is
        // accepted and what is there is copied.
        QTest::newRow("option section cut short") << SectionFile(0, program16, 0x20, option32).left(7 + 16 + 8 + 10)
                                                  << 0 << 1 << 16 << 10 << 0;
        // The bytes all equal the marker's first byte, but 0x05 never follows one of them.
        QTest::newRow("no marker") << QByteArray(200, '\x65') << 0 << -1 << 0 << 0 << 0;
        QTest::newRow("empty file") << QByteArray() << 0 << -1 << 0 << 0 << 0;
    }

    void sectionFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, dataBytes);
        QFETCH(int, result);
        QFETCH(int, programCopied);
        QFETCH(int, optionCopied);
        QFETCH(int, dataCopied);
        const auto chip = BuildHtChip({.words = 8, .dataBytes = dataBytes});
        // The 0xA5 fill shows that a refused load (-1) leaves the image alone, while other loads
        // clear it.
        std::ranges::fill(chip->ProgramImage(), 0xA5);
        platform::MemoryControls controls;
        QCOMPARE(chip->LoadProgramBytes(controls, {QStringLiteral("p.otp"), file}), result);
        const auto program = chip->ProgramImage();
        const auto option = chip->OptionImage();
        const auto data = chip->DataImage();
        if (result == -1) {
            QVERIFY(std::ranges::all_of(program, [](std::uint8_t b) { return b == 0xA5; }));  // unchanged
            return;
        }
        // Program byte i comes from Counting(16), that is i + 1.
        for (int i = 0; i < 16; ++i)
            QCOMPARE(program[i], std::uint8_t(i < programCopied ? i + 1 : 0));
        // ShowOption clears the high bytes of words 0..15.
        for (int i = 0; i < 64; i += 2)
            QCOMPARE(option[i], std::uint8_t(i < optionCopied ? 0x80 + i : 0));
        // Data bytes past what was copied keep the erased value 0xFF.
        for (int i = 0; i < dataBytes; ++i)
            QCOMPARE(data[i], std::uint8_t(i < dataCopied ? 0x40 + i : 0xFF));
        // Every load that gets past -1, including -2, fills the check code field.
        QVERIFY(!controls.text(IDC_CHECK_CODE).isEmpty());
        if (dataBytes)  // the data page shows a data image read from the file, none while one is wanted
            QCOMPARE(controls.text(IDC_DATA_TEXT).isEmpty(), result == -2);
    }

    void vq1520ReservedWords_data()
    {
        QTest::addColumn<int>("nonZeroAt");
        QTest::addColumn<int>("result");
        QTest::newRow("all empty") << -1 << 1;
        // 0x1FC0..0x1FFF are the last 64 program bytes, words 0xFE0..0xFFF of the 4096-word image,
        // the range the error names.
        QTest::newRow("first reserved byte") << 0x1FC0 << 0;
        QTest::newRow("last byte") << 0x1FFF << 0;
        QTest::newRow("just below") << 0x1FBF << 1;
    }

    void vq1520ReservedWords()
    {
        QFETCH(int, nonZeroAt);
        QFETCH(int, result);
        const auto chip = BuildHtChip({.subtype = 11, .words = 4096});
        platform::ScriptedDesktop desktop;
        platform::MemoryControls controls;
        // 0x2000 bytes exactly fill the 4096 words.
        QByteArray program(0x2000, '\0');
        if (nonZeroAt >= 0)
            program[nonZeroAt] = 1;
        QCOMPARE(chip->LoadProgramBytes(controls, {QStringLiteral("p.mtp"), SectionFile(0, program, 0x20, Counting(32))}),
                 result);
        // A load refused with 0 keeps no option bytes either; on success option byte 0 is 0x01,
        // the first byte of Counting(32).
        if (result == 0) {
            QCOMPARE(desktop.messageTexts(), QStringList{"0xFE0~0xFFF地址必须为空！"});
            QCOMPARE(desktop.messages().first().caption, QStringLiteral("错误！"));
            QCOMPARE(chip->OptionImage()[0], std::uint8_t(0x00));  // nothing kept
        } else {
            QVERIFY(desktop.messages().isEmpty());
            QCOMPARE(chip->OptionImage()[0], std::uint8_t(0x01));
        }
    }

    void vq18a04LoadClearsOptions()
    {
        g_pChip = BuildHtChip({.subtype = 15});
        platform::MemoryControls controls;
        QCOMPARE(g_pChip->LoadProgramBytes(controls, {QStringLiteral("p.otp"),
                                                      SectionFile(0, Counting(16), 0x20, QByteArray(32, '\xFF'))}),
                 LoadOk);
        // The 0xFF option bytes from the file do not survive: after the load this chip's whole
        // option image is 0.
        QVERIFY(std::ranges::all_of(g_pChip->OptionImage(), [](std::uint8_t b) { return b == 0; }));
        CCfgListDlg dialog;
        dialog.show();
        // The labels the all-zero image shows in the item list's second column, one per row.
        const QStringList expected{"HIRC", "PWM", "Disable", "2.1V", "Disable", "WDTOSC",
                                   "2^16 Fs", "Enable", "Disable", "TMR0 Interrupt", "TMR2 Interrupt", "External Interrupt"};
        QCOMPARE(dialog.ItemList()->rowCount(), 12);
        for (int row = 0; row < 12; ++row)
            QCOMPARE(dialog.ItemList()->item(row, 1)->text(), expected[row]);
    }

    void vq18a02LoadTurnsScomOn_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("result");
        QTest::newRow("loaded") << SectionFile(0, Counting(16), 0x20, QByteArray(32, '\0')) << 1;
        // Ten zero bytes hold no marker, so the load fails before any option change or message.
        QTest::newRow("refused: nothing changes, no message") << QByteArray(10, '\0') << -1;
    }

    void vq18a02LoadTurnsScomOn()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, result);
        g_pChip = BuildHtChip({.subtype = 13, .width = 15});
        platform::ScriptedDesktop desktop;
        platform::MemoryControls controls;
        QCOMPARE(g_pChip->LoadProgramBytes(controls, {QStringLiteral("p.otp"), file}), result);
        // Only a successful load sets option byte 0 to 0x02, which the dialog then shows as Enable
        // at entry 8 (blank shows Disable).
        QCOMPARE(g_pChip->OptionImage()[0], std::uint8_t(result == 1 ? 0x02 : 0x00));
        QCOMPARE(desktop.messageTexts(), result == 1 ? QStringList{"已默认开启SCOM大驱动能力！"} : QStringList{});
        if (result == 1) {
            QCOMPARE(desktop.messages().first().caption, QStringLiteral("提示！"));
            CConfigDlg dialog;
            dialog.show();
            ClickListRow(EntryList(dialog), 8);
            QCOMPARE(SelectedChoiceText(dialog), QStringLiteral("Enable"));
        }
    }

    // Option bytes i + 1 (byte 28 = 0xF5); program bytes 0..15.
    void checksumRules_data()
    {
        QTest::addColumn<int>("subtype");
        QTest::addColumn<uint>("option");
        QTest::addColumn<uint>("checkCode");
        QTest::newRow("HTChip") << 1 << 0x2E8u << 0x513Du;
        QTest::newRow("VQ1301") << 4 << 0x2C4u << 0xCFCCu;
        QTest::newRow("VQ18A05") << 14 << 0x170u << 0x49E8u;
        QTest::newRow("VQ18A04") << 15 << 0x40u << 0x3C46u;
        QTest::newRow("VQ1422") << 16 << 0x2E8u << 0xAD03u;
        QTest::newRow("VQ1223") << 3 << 0x2CBu << 0xF6F3u;
        QTest::newRow("VQ18A02") << 13 << 0x2E8u << 0xAD03u;
        QTest::newRow("VQ1618 (data all 0xFF)") << 19 << 0x328u << 0xCC80u;
    }

    void checksumRules()
    {
        QFETCH(int, subtype);
        QFETCH(uint, option);
        QFETCH(uint, checkCode);
        const auto chip = BuildHtChip({.subtype = subtype, .words = 8, .dataBytes = subtype == 19 ? 64 : 0});
        // Program bytes 0..15 from Counting(16, 0) exactly fill the 8 words.
        std::ranges::copy(Counting(16, 0), chip->ProgramImage().begin());
        FillTestOptions(*chip);
        QCOMPARE(chip->GetProgramChecksum(), 0x78u);  // 0 + 1 + ... + 15
        // Each class derives its option checksum from the same bytes by its own rule; for HTChip,
        // bytes 0..31 sum to 528, and byte 28 being 0xF5 instead of 29 adds 216, giving 744 =
        // 0x2E8.
        QCOMPARE(chip->GetOptionChecksum(), option);
        QCOMPARE(chip->GetCheckCode(true), checkCode);
    }

    void vq1520Rules()
    {
        const auto chip = BuildHtChip({.subtype = 11, .words = 4096});
        chip->ProgramImage()[0x1001] = 0xFF;
        FillTestOptions(*chip);
        // A single 0xFF program byte gives 0xEA, so this class does not take a plain byte sum of
        // the program.
        QCOMPARE(chip->GetProgramChecksum(), 0xEAu);
        QCOMPARE(chip->GetOptionChecksum(), 0x90u);
        QCOMPARE(chip->GetCheckCode(true), 0xD798u);
    }

    void storedPackings_data()
    {
        QTest::addColumn<int>("subtype");
        QTest::addColumn<QList<int>>("bytes");  // pairs of offset and value
        // Offset and value pairs written for total 0xBEEF and check code 0x1234; VQ1422 and VQ1223
        // pack them the same way.
        QTest::newRow("VQ1422") << 16 << QList<int>{41, 0x0A, 43, 0x3E, 45, 0x3B, 47, 0x31, 49, 0x08, 51, 0x34};
        QTest::newRow("VQ1223") << 3 << QList<int>{41, 0x0A, 43, 0x3E, 45, 0x3B, 47, 0x31, 49, 0x08, 51, 0x34};
        // The same as VQ1422 except at byte 41, 0x0E instead of 0x0A.
        QTest::newRow("VQ1618, mark 12") << 19 << QList<int>{41, 0x0E, 43, 0x3E, 45, 0x3B, 47, 0x31, 49, 0x08, 51, 0x34};
        QTest::newRow("VQ18A02") << 13 << QList<int>{44, 0xEF, 45, 0x0E, 46, 0x34, 47, 0x02, 50, 0x1B};
        // VQ1520 and VQ18A05 store both values low byte first at even offsets (0xEF, 0xBE, 0x34,
        // 0x12), starting at byte 32 and at byte 52.
        QTest::newRow("VQ1520") << 11 << QList<int>{32, 0xEF, 34, 0xBE, 36, 0x34, 38, 0x12};
        QTest::newRow("VQ18A05") << 14 << QList<int>{52, 0xEF, 54, 0xBE, 56, 0x34, 58, 0x12};
    }

    void storedPackings()
    {
        QFETCH(int, subtype);
        QFETCH(QList<int>, bytes);
        auto chip = BuildHtChip({.subtype = subtype, .words = 4096, .dataBytes = 64});
        auto& ht = dynamic_cast<HTChip&>(*chip);
        ht.WriteStoredChecksums(0xBEEF, 0x1234);
        for (int i = 0; i < bytes.size(); i += 2)
            QCOMPARE(int(chip->OptionImage()[bytes[i]]), bytes[i + 1]);
        // Zeroed first, so a read that did nothing fails the comparisons below.
        g_wStoredChecksum = 0;
        g_wStoredCrc = 0;
        ht.ReadStoredChecksums();
        QCOMPARE(g_wStoredChecksum, std::uint16_t(0xBEEF));
        QCOMPARE(g_wStoredCrc, std::uint16_t(0x1234));
    }

    void refreshStoresTheValues()
    {
        const auto chip = BuildHtChip({.subtype = 16, .words = 8, .dataBytes = 64});
        platform::MemoryControls controls;
        // With false the values are computed from the images, then packed into the option bytes
        // checked below.
        chip->RefreshChecksums(controls, false);
        // Blank: program 0, option 0, data 64 x 0xFF
        QCOMPARE(controls.text(IDC_PROGRAM_CHECKSUM), QStringLiteral("0x0000"));
        QCOMPARE(controls.text(IDC_OPTION_CHECKSUM), QStringLiteral("0x0000"));
        QCOMPARE(controls.text(IDC_DATA_CHECKSUM), QStringLiteral("0x3FC0"));
        QCOMPARE(controls.text(IDC_TOTAL_CHECKSUM), QStringLiteral("0x3FC0"));
        QCOMPARE(controls.text(IDC_MODE_CHECKSUM), QString());
        // Stored: total 0x3FC0 -> 41 = 8 + 0, 43 = 0x3F, 45 = 0x30, 47 = 0x00 + crc bits 15-12
        QCOMPARE(chip->OptionImage()[41], std::uint8_t(0x08));
        QCOMPARE(chip->OptionImage()[43], std::uint8_t(0x3F));
        QCOMPARE(chip->OptionImage()[45], std::uint8_t(0x30));
    }

    void protectedReadBack_data()
    {
        QTest::addColumn<int>("subtype");
        QTest::addColumn<int>("byte0");
        QTest::addColumn<int>("byte16");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("checkCode");
        // For a read-back chip, total and check code come from the packed option bytes, not from
        // the 0x1111 and 0x2222 globals; VQ1618 takes the case from option byte 16, VQ1422 from
        // option byte 0.
        QTest::newRow("VQ1618 by option byte 16") << 19 << 0x00 << 0x02 << "0xBEEF" << "0x1234";
        QTest::newRow("VQ1422 by option byte 0") << 16 << 0x01 << 0x00 << "0xBEEF" << "0x1234";
        QTest::newRow("HTChip: no packing, fields empty") << 1 << 0x01 << 0x00 << "" << "";
    }

    void protectedReadBack()
    {
        QFETCH(int, subtype);
        QFETCH(int, byte0);
        QFETCH(int, byte16);
        QFETCH(QString, total);
        QFETCH(QString, checkCode);
        const auto chip = BuildHtChip({.subtype = subtype, .words = 8, .dataBytes = 64});
        dynamic_cast<HTChip&>(*chip).WriteStoredChecksums(0xBEEF, 0x1234);
        chip->OptionImage()[0] = std::uint8_t(byte0);
        chip->OptionImage()[16] = std::uint8_t(byte16);
        g_wStoredChecksum = 0x1111;
        g_wStoredCrc = 0x2222;
        // Together with the true argument below, this marks the image as read back from a chip.
        g_bReadFromChip = 1;
        platform::MemoryControls controls;
        // Pre-filled with "old" so the checks show that the refresh clears the fields it does not
        // fill.
        for (int id : {IDC_PROGRAM_CHECKSUM, IDC_OPTION_CHECKSUM, IDC_DATA_CHECKSUM, IDC_TOTAL_CHECKSUM, IDC_CHECK_CODE})
            controls.setText(id, QStringLiteral("old"));
        chip->RefreshChecksums(controls, true);
        QCOMPARE(controls.text(IDC_TOTAL_CHECKSUM), total);
        QCOMPARE(controls.text(IDC_CHECK_CODE), checkCode);
        for (int id : {IDC_PROGRAM_CHECKSUM, IDC_OPTION_CHECKSUM, IDC_DATA_CHECKSUM})
            QCOMPARE(controls.text(id), QString());
        if (subtype == 16)
            QCOMPARE(chip->GetProgramChecksum(), 0xBEEFu);
    }

    void memFile_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("result");
        // A .mem file must hold the data bytes plus exactly two more: 18 for 16 data bytes.
        QTest::newRow("data and two bytes") << 18 << 1;
        QTest::newRow("one byte short") << 17 << -1;
        QTest::newRow("data only") << 16 << -1;
    }

    void memFile()
    {
        QFETCH(int, length);
        QFETCH(int, result);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("d.mem"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Counting(length, 0x30) puts 0x30..0x3F in the 16 data bytes.
        file.write(Counting(length, 0x30));
        file.close();
        const auto chip = BuildHtChip({.subtype = 16, .dataBytes = 16});
        platform::ScriptedDesktop desktop;
        // ScriptedDesktop answers the file dialog with this path without showing a dialog.
        desktop.queueFileName(path);
        platform::MemoryControls controls;
        QCOMPARE(chip->LoadData(controls), result);
        QCOMPARE(desktop.fileDialogFilters(), QStringList{"mem文件 (*.[mM][eE][mM])"});
        // A refused file leaves the data erased at 0xFF.
        QCOMPARE(chip->DataImage()[0], std::uint8_t(result == 1 ? 0x30 : 0xFF));
        QCOMPARE(chip->DataImage()[15], std::uint8_t(result == 1 ? 0x3F : 0xFF));
    }

    void memDataInMemory_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("result");
        QTest::newRow("data and two bytes") << 18 << 1;
        // In memory 19 bytes are refused as well, so the length must be exactly data + 2.
        QTest::newRow("one byte long") << 19 << -1;
        QTest::newRow("data only") << 16 << -1;
        QTest::newRow("empty") << 0 << -1;
    }

    void memDataInMemory()
    {
        QFETCH(int, length);
        QFETCH(int, result);
        const auto chip = BuildHtChip({.subtype = 16, .dataBytes = 16});
        platform::MemoryControls controls;
        QCOMPARE(static_cast<HTChip&>(*chip).ReadMemData(controls, Counting(length, 0x30)), result);
        QCOMPARE(chip->DataImage()[0], std::uint8_t(result == 1 ? 0x30 : 0xFF));
        QCOMPARE(chip->DataImage()[15], std::uint8_t(result == 1 ? 0x3F : 0xFF));
    }

    void memFileCancelled()
    {
        const auto chip = BuildHtChip({.subtype = 16, .dataBytes = 16});
        platform::ScriptedDesktop desktop;
        // An empty name is a cancelled dialog; LoadData returns 0 then, apart from -1 for a bad
        // file.
        desktop.queueFileName(QString());
        platform::MemoryControls controls;
        QCOMPARE(chip->LoadData(controls), 0);
    }

    void entriesOnBlankImage_data()
    {
        QTest::addColumn<int>("subtype");
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("shown");
        QTest::newRow("VQ1301 OSC") << 4 << 34 << 5 << "internal RC + IO_a,IO_b";
        QTest::newRow("VQ1301 WDT") << 4 << 34 << 18 << "Enable";
        QTest::newRow("VQ18A05 OPA Gain") << 14 << 35 << 34 << "25";
        QTest::newRow("VQ1422 HIRC") << 16 << 8 << 1 << "4MHz";
        QTest::newRow("VQ18A02 SCOM") << 13 << 9 << 8 << "Disable";
        QTest::newRow("VQ1618 system frequency") << 19 << 3 << 1 << "8MHz";
        // HTChip lists no entries, so the test stops after the count.
        QTest::newRow("HTChip: no entries") << 1 << 0 << -1 << "";
    }

    void entriesOnBlankImage()
    {
        QFETCH(int, subtype);
        QFETCH(int, entries);
        QFETCH(int, entry);
        QFETCH(QString, shown);
        g_pChip = BuildHtChip({.subtype = subtype, .dataBytes = 64});
        CConfigDlg dialog;
        dialog.show();
        QCOMPARE(EntryList(dialog)->count(), entries);
        if (entry < 0)
            return;
        ClickListRow(EntryList(dialog), entry);
        QCOMPARE(SelectedChoiceText(dialog), shown);
        // The name label repeats the text of the clicked entry.
        QCOMPARE(dialog.control(CConfigDlg::kEntryNameId)->property("text").toString(),
                 EntryList(dialog)->item(entry)->text());
        if (subtype == 4)
            SaveScreenshot(dialog, QStringLiteral("ht_config_dialog_vq1301.png"));
    }

    // Word 4 (image bytes 8, 9) or word 1 set before the dialog opens; a choice picked.
    void entryCodec_data()
    {
        QTest::addColumn<int>("subtype");
        QTest::addColumn<int>("word");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("shownBefore");
        QTest::addColumn<int>("pick");
        QTest::addColumn<int>("written");
        // Option word w sits at image bytes 2w and 2w + 1; only the low byte is preset. OSC value
        // 3 has no label, so no choice is selected, and choice 2 writes 0x02.
        QTest::newRow("VQ1301 OSC field 3: no label") << 4 << 4 << 0x03 << 5 << "" << 2 << 0x02;
        QTest::newRow("VQ1301 I2C time out leaves word 14") << 4 << 14 << 0x00 << 33 << "128 WDT OSC clocks" << 3 << 0x00;
        // I2C time out reads word 13, so the preset on word 14 above leaves word 14 at 0; here
        // 0x0D keeps the preset 0x01 and adds 0x0C for choice 3.
        QTest::newRow("VQ1301 I2C time out") << 4 << 13 << 0x01 << 33 << "128 WDT OSC clocks" << 3 << 0x0D;
        QTest::newRow("VQ18A05 OPA Gain 30") << 14 << 14 << 0x1F << 34 << "25" << 7 << 0xFF;
        // The HIRC field starts at bit 1: code 1 (0x02) shows 4MHz like code 0, choice 2 writes 3
        // << 1 = 0x06, choice 1 writes 2 << 1 = 0x04, choice 0 writes 0.
        QTest::newRow("VQ1422 HIRC field 1 shows 4MHz, 12MHz writes 3") << 16 << 1 << 0x02 << 1 << "4MHz" << 2 << 0x06;
        QTest::newRow("VQ1422 HIRC field 1: 4MHz clicked again writes 0") << 16 << 1 << 0x02 << 1 << "4MHz" << 0 << 0x00;
        QTest::newRow("VQ1422 HIRC 8MHz writes 2") << 16 << 1 << 0x00 << 1 << "4MHz" << 1 << 0x04;
        QTest::newRow("VQ1422 WDT clock RTC OSC") << 16 << 2 << 0x20 << 5 << "Fsys/4" << 2 << 0x30;
        QTest::newRow("VQ1618 Fsub RTC") << 19 << 1 << 0x00 << 2 << "LIRC" << 1 << 0x08;
    }

    void entryCodec()
    {
        QFETCH(int, subtype);
        QFETCH(int, word);
        QFETCH(int, value);
        QFETCH(int, entry);
        QFETCH(QString, shownBefore);
        QFETCH(int, pick);
        QFETCH(int, written);
        g_pChip = BuildHtChip({.subtype = subtype, .dataBytes = 64});
        g_pChip->OptionImage()[2 * word] = std::uint8_t(value);
        CConfigDlg dialog;
        dialog.show();
        ClickListRow(EntryList(dialog), entry);
        QCOMPARE(SelectedChoiceText(dialog), shownBefore);
        ClickListRow(ChoiceList(dialog), pick);
        // g_HtOptionWords is the dialog's working copy, seeded from the chip when the dialog
        // opens, which is why preset bits stay in the written values.
        QCOMPARE(int(g_HtOptionWords[2 * word]), written);
        QCOMPARE(int(g_pChip->OptionImage()[2 * word]), value);  // until OK
    }

    void bitsEntryKeepsOtherBits()
    {
        g_pChip = BuildHtChip({.subtype = 4});
        g_pChip->OptionImage()[6] = 0xC0;  // word 3: bits 7 and 6 set
        CConfigDlg dialog;
        dialog.show();
        ClickListRow(EntryList(dialog), 2);  // "Pull-high PB1-5"
        // Boxes 1377..1381 stand for bits 4..0 of the entry; 1382 lies past them and stays hidden.
        QVERIFY(dialog.control(1377)->isVisible());
        QVERIFY(!dialog.control(1382)->isVisible());
        QCOMPARE(dialog.control(1385)->property("text").toString(), QStringLiteral("5"));
        ClickControl(dialog.control(1377));  // box "5": bit 4
        // 0xC0 with bit 4 added gives 0xD0; bits 7 and 6 are kept.
        QCOMPARE(int(g_HtOptionWords[6]), 0xD0);
        ClickControl(dialog.control(1381));  // box "1": bit 0
        QCOMPARE(int(g_HtOptionWords[6]), 0xD1);
        // Control 1395 previews the working words, and word 3 shows as the fourth group, 00D1.
        QVERIFY(dialog.findChild<QWidget*>("1395")->property("plainText").toString().startsWith(
            QStringLiteral("00H: 0000 0000 0000 00D1 ")));
    }

    void okWritesTheWorkingCopy()
    {
        g_pChip = BuildHtChip({.subtype = 4});
        platform::MemoryControls controls;
        // WhenModal runs the lambda once the modal dialog is up, so EditOptions returns after the
        // click on control 1, the OK button.
        WhenModal([](platform::TemplateDialog& dialog) {
            auto& editor = static_cast<CConfigDlg&>(dialog);
            ClickListRow(EntryList(editor), 5);  // OSC
            ClickListRow(ChoiceList(editor), 2);  // external XTAL
            ClickControl(dialog.control(1));
        });
        g_pChip->EditOptions(controls);
        // OSC is word 4, image byte 8, and external XTAL is choice 2, which is 0x02.
        QCOMPARE(g_pChip->OptionImage()[8], std::uint8_t(0x02));
        QVERIFY(controls.text(IDC_OPTION_TEXT).startsWith(QStringLiteral("00H: 0000 0000 0000 0000 0002 ")));
    }

    void okOnHtChipChangesNothing()
    {
        g_pChip = BuildHtChip({.subtype = 1});
        g_pChip->OptionImage()[4] = 0x5A;
        // HTChip has no entries, so OK must not copy these stale working bytes into its image.
        g_HtOptionWords.fill(0x77);  // left by an earlier chip
        platform::MemoryControls controls;
        WhenModal([](platform::TemplateDialog& dialog) { ClickControl(dialog.control(1)); });
        g_pChip->EditOptions(controls);
        QCOMPARE(g_pChip->OptionImage()[4], std::uint8_t(0x5A));
        QCOMPARE(g_pChip->OptionImage()[5], std::uint8_t(0x00));
    }

    void vq1223OpensNoDialog()
    {
        g_pChip = BuildHtChip({.subtype = 3});
        platform::MemoryControls controls;
        g_pChip->EditOptions(controls);  // would block on a modal dialog
        // No modal widget is left once EditOptions has returned.
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(TestHt)
#include "tst_ht.moc"
