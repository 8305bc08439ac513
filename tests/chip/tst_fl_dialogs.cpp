/*
 * Checks the FL option codec and the option dialogs built on it. DecodeE53Options and
 * DecodeU83Options turn option words 0 and 1 into control fields. The Encode functions write
 * changed fields back over the given words, keeping the bits no control covers. While open,
 * Cfl_configDlg, Cfl1123_configDlg and CCfgListDlg keep their live words in g_wFlOptionWord0 and
 * g_wFlOptionWord1. Only on OK do those words reach the chip's option image and window fields 1275
 * and 1024; cancel leaves both untouched. Modal dialogs are driven through RunModal, which must
 * queue its handler before opening.
 */
#include "chip/families/fl/Cfl1123_configDlg.h"
#include "chip/families/fl/Cfl_configDlg.h"
#include "chip/families/fl/FlOptionCodec.h"
#include "chip/families/fl/FlOptionWords.h"
#include "chip/options/CCfgListDlg.h"
#include "platform/MemoryControls.h"

#include "FlChipRow.h"
#include "tests/support/DialogDriving.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>

#include <functional>

namespace {

// Series selects the codec Recode uses.
enum class Series { E53, U83 };
// Each Change names the one control a row edits; Changed ignores the changes that do not belong to
// the series.
enum class Change { None, SecurityOn, SecurityOff, WdtOff, CpuClockFullSpeed12, Protect };

// Clicks the centre of the row's first cell through the viewport, so the row is picked the way a
// user would rather than by setting the selection.
void ClickRow(CCfgListDlg& dialog, int row)
{
    QTableWidget* list = dialog.ItemList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
}

// Runs `act` on the modal dialog of type Dialog that `open` starts; `act` ends it.
template <class Dialog>
void RunModal(const std::function<void()>& open, const std::function<void(Dialog&)>& act)
{
    // The handler is queued before open() because open() does not return until act ends the
    // dialog. A dialog of another type fails the QVERIFY.
    WhenModalThenCancel([act](platform::TemplateDialog& dialog) {
        auto* typed = qobject_cast<Dialog*>(&dialog);
        QVERIFY(typed);
        act(*typed);
    });
    open();
}

QString ComboText(const platform::TemplateDialog& dialog, int id)
{
    return dialog.control<QComboBox>(id)->currentText();
}

QStringList ComboEntries(const platform::TemplateDialog& dialog, int id)
{
    QStringList texts;
    const auto* box = dialog.control<QComboBox>(id);
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

bool Checked(const platform::TemplateDialog& dialog, int id)
{
    return dialog.control<QAbstractButton>(id)->isChecked();
}

QString Text(const platform::TemplateDialog& dialog, int id)
{
    // Line edits give their text; other controls, such as check boxes, answer through the "text"
    // property.
    QWidget* control = dialog.control(id);
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    return control->property("text").toString();
}

E53OptionFields Changed(E53OptionFields fields, Change change)
{
    // Only security and wdt have E53 changes; CpuClockFullSpeed12 and Protect leave the fields as
    // decoded.
    if (change == Change::SecurityOn)
        fields.security = true;
    if (change == Change::SecurityOff)
        fields.security = false;
    if (change == Change::WdtOff)
        fields.wdt = false;
    return fields;
}

U83OptionFields Changed(U83OptionFields fields, Change change)
{
    // cpuClock 2 is the third entry, "12MHz,Full Speed", in the U83 clock combo 1085.
    if (change == Change::CpuClockFullSpeed12)
        fields.cpuClock = 2;
    if (change == Change::Protect)
        fields.protect = true;
    if (change == Change::WdtOff)
        fields.wdt = false;
    return fields;
}

// The words of `series` decoded, one control changed, encoded again.
FlOptionWords Recode(Series series, FlOptionWords words, Change change)
{
    // The original words go in as the base, so bits the fields do not cover pass through
    // unchanged.
    if (series == Series::E53)
        return EncodeE53Options(Changed(DecodeE53Options(words), change), words);
    return EncodeU83Options(Changed(DecodeU83Options(words), change), words);
}

}  // namespace

// Registers the field structs and enums so QFETCH can carry them in test data.
Q_DECLARE_METATYPE(E53OptionFields)
Q_DECLARE_METATYPE(U83OptionFields)
Q_DECLARE_METATYPE(Series)
Q_DECLARE_METATYPE(Change)

class TestFlDialogs : public QObject {
    Q_OBJECT

private slots:
    // The dialog globals are zeroed so each test proves the dialog itself loads them from the
    // chip.
    void init()
    {
        ResetWorkbenchState();
        g_wFlOptionWord0 = 0;
        g_wFlOptionWord1 = 0;
    }

    // itemTableModels stores its chip in g_pChip; cleanup drops it after every test.
    void cleanup() { g_pChip.reset(); }

    void e53Decode_data()
    {
        QTest::addColumn<int>("word0");
        QTest::addColumn<int>("word1");
        QTest::addColumn<E53OptionFields>("fields");
        // All-ones words decode to first entries and enabled defaults. All-zero words decode to
        // the other extreme, with oscillator -1, the value used for bits that have no combo entry.
        QTest::addRow("blank") << 0x1FFF << 0x1FFF
                               << E53OptionFields{.oscillator = 0, .lowVoltage = 0, .ircMode = 0, .pwrtWdt = 0,
                                                  .instructionPeriod = 0, .word1Bit11 = 1, .security = false,
                                                  .wdt = true, .schmitt = true, .iob4Pin = 0, .iob3Pin = 0,
                                                  .powerMode = 0, .readPort = 0, .iob3OpenDrain = 1};
        QTest::addRow("zero") << 0x0000 << 0x0000
                              << E53OptionFields{.oscillator = -1, .lowVoltage = 7, .ircMode = 3, .pwrtWdt = 7,
                                                 .instructionPeriod = 2, .word1Bit11 = 0, .security = true,
                                                 .wdt = false, .schmitt = false, .iob4Pin = 1, .iob3Pin = 1,
                                                 .powerMode = 1, .readPort = 1, .iob3OpenDrain = 0};
        QTest::addRow("mixed") << 0x0AD5 << 0x0B99
                               << E53OptionFields{.oscillator = 2, .lowVoltage = 5, .ircMode = 0, .pwrtWdt = 5,
                                                  .instructionPeriod = 1, .word1Bit11 = 1, .security = true,
                                                  .wdt = true, .schmitt = false, .iob4Pin = 0, .iob3Pin = 1,
                                                  .powerMode = 0, .readPort = 1, .iob3OpenDrain = 1};
        // Oscillator bits 0x1FF9 also have no entry and decode to -1, with every other field as in
        // the blank row.
        QTest::addRow("oscillator field 1 has no entry") << 0x1FF9 << 0x1FFF
                                                         << E53OptionFields{.oscillator = -1, .lowVoltage = 0,
                                                                            .ircMode = 0, .pwrtWdt = 0,
                                                                            .instructionPeriod = 0, .word1Bit11 = 1,
                                                                            .security = false, .wdt = true,
                                                                            .schmitt = true, .iob4Pin = 0,
                                                                            .iob3Pin = 0, .powerMode = 0,
                                                                            .readPort = 0, .iob3OpenDrain = 1};
    }

    void e53Decode()
    {
        QFETCH(int, word0);
        QFETCH(int, word1);
        QFETCH(E53OptionFields, fields);
        // The comparison uses the struct's operator==, so every field must match.
        QVERIFY(DecodeE53Options({std::uint16_t(word0), std::uint16_t(word1)}) == fields);
    }

    // Decode, change one control, encode.
    void encode_data()
    {
        QTest::addColumn<Series>("series");
        QTest::addColumn<int>("word0");
        QTest::addColumn<int>("word1");
        QTest::addColumn<Change>("change");
        QTest::addColumn<int>("encoded0");
        QTest::addColumn<int>("encoded1");
        // Security on clears only word 1 bit 1. Security off sets both bit 1 and bit 10, so a chip
        // protected through bit 10 alone is opened as well.
        QTest::addRow("E53: security on keeps bit 10")
            << Series::E53 << 0x1FFF << 0x1FFF << Change::SecurityOn << 0x1FFF << 0x1FFD;
        QTest::addRow("E53: security off again")
            << Series::E53 << 0x1FFF << 0x1FFD << Change::SecurityOff << 0x1FFF << 0x1FFF;
        QTest::addRow("E53: security off sets bit 10")
            << Series::E53 << 0x1FFF << 0x1BFF << Change::SecurityOff << 0x1FFF << 0x1FFF;
        // WDT off clears word 1 bit 0, and a period field of 01 in bits 3:2 is rewritten as 00:
        // 0x1FF7 becomes 0x1FF2.
        QTest::addRow("E53: period 01 becomes 00")
            << Series::E53 << 0x1FFF << 0x1FF7 << Change::WdtOff << 0x1FFF << 0x1FF2;
        // An oscillator value without an entry, bits no control covers, and the high bits all
        // survive encoding untouched.
        QTest::addRow("E53: oscillator without entry keeps its bits")
            << Series::E53 << 0x1FF9 << 0x1FFF << Change::WdtOff << 0x1FF9 << 0x1FFE;
        QTest::addRow("E53: bits without control kept")
            << Series::E53 << 0x0AD5 << 0x0B99 << Change::None << 0x0AD5 << 0x0B99;
        QTest::addRow("E53: high bits kept") << Series::E53 << 0xE000 << 0xF000 << Change::None << 0xE000 << 0xF000;
        // The U83 XOUT field in word 1 bits 3:2 is stored as 11 when it held 10 (0x3FFB becomes
        // 0x3FFF), even with no change.
        QTest::addRow("U83: XOUT 10 becomes 11") << Series::U83 << 0x3FFF << 0x3FFB << Change::None << 0x3FFF << 0x3FFF;
        QTest::addRow("U83: XOUT 11 stays") << Series::U83 << 0x3FFF << 0x3FFF << Change::None << 0x3FFF << 0x3FFF;
        // 12MHz full speed sets word 0 bit 13 and clears bit 3 (0x1FFF becomes 0x3FF7). Protect
        // clears word 0 bit 0. WDT off clears word 0 bit 12 (0x3FFF becomes 0x2FFF).
        QTest::addRow("U83: 12MHz full speed")
            << Series::U83 << 0x1FFF << 0x3FFF << Change::CpuClockFullSpeed12 << 0x3FF7 << 0x3FFF;
        QTest::addRow("U83: protected clears bit 0")
            << Series::U83 << 0x3FFF << 0x3FFF << Change::Protect << 0x3FFE << 0x3FFF;
        QTest::addRow("U83: WDT off") << Series::U83 << 0x3FFF << 0x0000 << Change::WdtOff << 0x2FFF << 0x0000;
    }

    void encode()
    {
        QFETCH(Series, series);
        QFETCH(int, word0);
        QFETCH(int, word1);
        QFETCH(Change, change);
        QFETCH(int, encoded0);
        QFETCH(int, encoded1);
        const FlOptionWords encoded = Recode(series, {std::uint16_t(word0), std::uint16_t(word1)}, change);
        QCOMPARE(encoded.word0, encoded0);
        QCOMPARE(encoded.word1, encoded1);
    }

    void e53FieldsWithoutSelectionKeepTheirBits()
    {
        const FlOptionWords words{0x0AD5, 0x0B99};
        // Only security and wdt are given, matching what these words decode to. Every other field
        // stays at its default initializer, whose bits the encoder keeps, so both words come back
        // as they were.
        const FlOptionWords encoded = EncodeE53Options({.security = true, .wdt = true}, words);
        QCOMPARE(encoded.word0, 0x0AD5);
        QCOMPARE(encoded.word1, 0x0B99);
    }

    void u83Decode()
    {
        // All-ones U83 words mean protect off, WDT on and fields at 3, except XOUT, whose bits 11
        // decode to 2.
        QVERIFY(DecodeU83Options({0x3FFF, 0x3FFF})
                == (U83OptionFields{.protect = false, .wdt = true, .porTime = 3, .cpuClock = 3, .wdtTime = 3,
                                    .xoutClock = 2, .vbus = 1}));
        // In word 0 = 0x2002, bit 0 is clear for protect and bit 12 is clear for WDT off.
        QVERIFY(DecodeU83Options({0x2002, 0x0006})
                == (U83OptionFields{.protect = true, .wdt = false, .porTime = 1, .cpuClock = 2, .wdtTime = 2,
                                    .xoutClock = 1, .vbus = 0}));
    }

    void optionWordTexts()
    {
        // Words 0 and 1 come from the argument, not the bytes. Words 2 and 3 are read
        // little-endian from bytes 4 to 7, giving 1234 and 0000.
        const std::array<std::uint8_t, 8> threeWords{0xFF, 0x1F, 0xFF, 0x1F, 0x34, 0x12, 0x00, 0x00};
        QCOMPARE(E53OptionWordsText({0x1FFF, 0x1FFD}, threeWords), QStringLiteral("1FFF 1FFD 1234 0000 "));
        QCOMPARE(U83OptionWordsText({0x3FFF, 0x3FFF}), QStringLiteral("3FFF 3FFF "));
    }

    void configDialogOnTheBlankPattern()
    {
        // E53 chip: 16 program words, 8 option words of 13 bits.
        std::unique_ptr<BaseChip> chip = BuildFlChip(1, 16, 8, 13);
        Cfl_configDlg dialog(*chip);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("选项设定"));
        QCOMPARE(Text(dialog, 1083), QStringLiteral("FLTEST  Option"));
        // Field 1077 lists five words although the option area holds eight.
        QCOMPARE(Text(dialog, 1077), QStringLiteral("1FFF 1FFF 1FFF 1FFF 1FFF "));
        QCOMPARE(ComboEntries(dialog, 1082),
                 QStringList({"ERC Mode", "HF Mode", "XT Mode", "LF Mode", "IRC Mode", "ERIC Mode"}));
        QCOMPARE(ComboEntries(dialog, 1087),
                 QStringList({"4 Oscillator Perriods", "2 Oscillator Perriods", "8 Oscillator Perriods"}));
        // On the all-ones pattern each combo shows its first entry; 1078 is off while 1079 and
        // 1080 are on.
        const QList<QPair<int, QString>> shown{
            {1082, "ERC Mode"},      {1084, "Disable"},
            {1085, "4MHz"},          {1086, "PWRT=WDT=18ms"},
            {1087, "4 Oscillator Perriods"}, {1231, "1"},
        };
        for (const auto& [id, text] : shown)
            QCOMPARE(ComboText(dialog, id), text);
        QVERIFY(!Checked(dialog, 1078));
        QVERIFY(Checked(dialog, 1079));
        QVERIFY(Checked(dialog, 1080));
        for (int id : {1088, 1090, 1092, 1094, 1233})
            QVERIFY2(Checked(dialog, id), qPrintable(Text(dialog, id)));
        QCOMPARE(Text(dialog, 1088), QStringLiteral("OSCO Pin"));
        QCOMPARE(Text(dialog, 1233), QStringLiteral("Disable"));
        QCOMPARE(Text(dialog, 1078), QStringLiteral("Security Enable 加密使能"));
        // Opening the dialog loads words 0 and 1 of the image into the globals that init zeroed.
        QCOMPARE(g_wFlOptionWord0, 0x1FFF);
        QCOMPARE(g_wFlOptionWord1, 0x1FFF);
    }

    void configDialogWithoutOscillatorEntry()
    {
        std::unique_ptr<BaseChip> chip = BuildFlChip(1, 16, 8, 13);
        // 0x1FF8 holds an oscillator value with no combo entry.
        SetOptionWord(*chip, 0, 0x1FF8);
        Cfl_configDlg dialog(*chip);
        dialog.show();
        QCOMPARE(dialog.control<QComboBox>(1082)->currentIndex(), -1);
        // Toggling 1079 clears word 1 bit 0, as WdtOff does in encode, and keeps the unmatched
        // oscillator bits in word 0.
        ClickControl(dialog.control(1079));
        QCOMPARE(g_wFlOptionWord0, 0x1FF8);
        QCOMPARE(g_wFlOptionWord1, 0x1FFE);
    }

    void configDialogOkWritesWords0And1()
    {
        std::unique_ptr<BaseChip> chip = BuildFlChip(1, 16, 8, 13);
        platform::MemoryControls window;
        window.setChecked(1284, true);
        // EditOptions opens the dialog modally; the lambda works it and ends it with control 1096,
        // which writes the words back.
        RunModal<Cfl_configDlg>([&] { chip->EditOptions(window); },
                                [&](Cfl_configDlg& dialog) {
                                    ClickControl(dialog.control(1078));
                                    // Security on clears word 1 bit 1 in the global at once.
                                    QCOMPARE(g_wFlOptionWord1, 0x1FFD);
                                    ChooseEntry(dialog.control<QComboBox>(1082), 2);  // XT Mode
                                    ClickControl(dialog.control(1089));                      // IOB4 Pin
                                    // XT mode and IOB4 Pin bring word 0 to 0x17FD, while the chip
                                    // image still holds 0x1FFF until the dialog ends.
                                    QCOMPARE(Text(dialog, 1077), QStringLiteral("17FD 1FFD 1FFF 1FFF 1FFF "));
                                    QCOMPARE(OptionWord(*chip, 0), 0x1FFF);
                                    SaveScreenshot(dialog, QStringLiteral("Cfl_configDlg.png"));
                                    ClickControl(dialog.control(1096));
                                });
        QCOMPARE(OptionWord(*chip, 0), 0x17FD);
        QCOMPARE(OptionWord(*chip, 1), 0x1FFD);
        // Word 2 is outside what the dialog edits and keeps its blank value.
        QCOMPARE(OptionWord(*chip, 2), 0x1FFF);
        // After OK, field 1275 shows all eight words, not just the five the dialog lists.
        QCOMPARE(window.text(1275), QStringLiteral("00H: 17FD 1FFD 1FFF 1FFF 1FFF 1FFF 1FFF 1FFF "));
        QCOMPARE(window.text(1024), QStringLiteral("0x0230"));  // FD + 17 + FD + 1F
    }

    void configDialogCancelKeepsTheImage()
    {
        std::unique_ptr<BaseChip> chip = BuildFlChip(1, 16, 8, 13);
        platform::MemoryControls window;
        RunModal<Cfl_configDlg>([&] { chip->EditOptions(window); },
                                [&](Cfl_configDlg& dialog) {
                                    ClickControl(dialog.control(1080));
                                    ChooseEntry(dialog.control<QComboBox>(1086), 7);
                                    // Control 1097 ends the dialog without writing: the image
                                    // keeps the blank pattern and field 1275 stays empty.
                                    ClickControl(dialog.control(1097));
                                });
        QCOMPARE(OptionWord(*chip, 0), 0x1FFF);
        QCOMPARE(OptionWord(*chip, 1), 0x1FFF);
        QCOMPARE(window.text(1275), QString());
    }

    void u83DialogOnTheBlankPattern()
    {
        // U83 chip: 2 option words of 14 bits.
        std::unique_ptr<BaseChip> chip = BuildFlChip(2, 16, 2, 14);
        Cfl1123_configDlg dialog(*chip);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("选项设定"));
        QCOMPARE(Text(dialog, 1076), QStringLiteral("FLTEST Option"));
        QCOMPARE(Text(dialog, 1180), QStringLiteral("3FFF 3FFF "));
        QVERIFY(!Checked(dialog, 1078));
        QVERIFY(Checked(dialog, 1079));
        // The blank U83 words select the last clock entries and 5V.
        const QList<QPair<int, QString>> shown{
            {1084, "17.518ms"}, {1085, "24MHz,Full Speed"}, {1086, "18ms"}, {1087, "24MHz"}, {1231, "5V"},
        };
        for (const auto& [id, text] : shown)
            QCOMPARE(ComboText(dialog, id), text);
        QCOMPARE(ComboEntries(dialog, 1085),
                 QStringList({"6MHz,Low Speed", "12MHz,Low Speed", "12MHz,Full Speed", "24MHz,Full Speed"}));
    }

    void u83DialogOkWritesWords0And1()
    {
        std::unique_ptr<BaseChip> chip = BuildFlChip(2, 16, 2, 14);
        SetOptionWord(*chip, 1, 0x3FFB);  // XOUT field 10 shows 24MHz
        platform::MemoryControls window;
        window.setChecked(1284, true);
        RunModal<Cfl1123_configDlg>([&] { chip->EditOptions(window); },
                                    [&](Cfl1123_configDlg& dialog) {
                                        QCOMPARE(ComboText(dialog, 1087), QStringLiteral("24MHz"));
                                        // Protect clears word 0 bit 0, and any change rewrites
                                        // XOUT 10 as 11, so word 1 also becomes 0x3FFF.
                                        ClickControl(dialog.control(1078));
                                        QCOMPARE(g_wFlOptionWord0, 0x3FFE);
                                        QCOMPARE(g_wFlOptionWord1, 0x3FFF);  // the change stores 11
                                        // 12MHz full speed clears word 0 bit 3 (0x3FFE becomes
                                        // 0x3FF6). XOUT entry 0 clears word 1 bits 3:2 (0x3FFF
                                        // becomes 0x3FF3).
                                        ChooseEntry(dialog.control<QComboBox>(1085), 2);
                                        ChooseEntry(dialog.control<QComboBox>(1087), 0);
                                        QCOMPARE(Text(dialog, 1180), QStringLiteral("3FF6 3FF3 "));
                                        SaveScreenshot(dialog, QStringLiteral("Cfl1123_configDlg.png"));
                                        // Control 1 ends the dialog and writes words 0 and 1 to
                                        // the image and the window.
                                        ClickControl(dialog.control(1));
                                    });
        QCOMPARE(OptionWord(*chip, 0), 0x3FF6);
        QCOMPARE(OptionWord(*chip, 1), 0x3FF3);
        QCOMPARE(window.text(1275), QStringLiteral("00H: 3FF6 3FF3 "));
        QCOMPARE(window.text(1024), QStringLiteral("0x0267"));  // F6 + 3F + F3 + 3F
    }

    void u83DialogCancelKeepsTheImage()
    {
        std::unique_ptr<BaseChip> chip = BuildFlChip(2, 16, 2, 14);
        platform::MemoryControls window;
        RunModal<Cfl1123_configDlg>([&] { chip->EditOptions(window); },
                                    [&](Cfl1123_configDlg& dialog) {
                                        ClickControl(dialog.control(1079));
                                        // WDT off clears word 0 bit 12 in the global; control 2
                                        // then ends the dialog and the image keeps 0x3FFF.
                                        QCOMPARE(g_wFlOptionWord0, 0x2FFF);
                                        ClickControl(dialog.control(2));
                                    });
        QCOMPARE(OptionWord(*chip, 0), 0x3FFF);
        QCOMPARE(window.text(1275), QString());
    }

    // The item-table models edit in the list editor: one pick changes only its field.
    void itemTableModels_data()
    {
        QTest::addColumn<int>("subtype");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("word");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("screenshot");
        // Each row gives the list row, the choice index and its expected label, then the option
        // word that must change and its new value; an empty screenshot name skips saving.
        QTest::addRow("VQ1228 FOSC") << 7 << 1 << 5 << "XT mode" << 0 << 0x1FFD << "CCfgListDlg_VQ1228.png";
        // The blank VQ1228 word 1 is 0x0FFF, so SPI delay 100ns gives 0x0EFF. VQ17A04 Enable
        // clears word 0 bit 5, the bit that switches its program checksum in programChecksums.
        QTest::addRow("VQ1228 SPI delay") << 7 << 10 << 2 << "100ns" << 1 << 0x0EFF << "";
        QTest::addRow("VQ17A04 PROTECT") << 6 << 0 << 0 << "Enable" << 0 << 0x3FDF << "CCfgListDlg_VQ17A04.png";
        // LVR lives in word 3, outside the two words the other dialogs edit.
        QTest::addRow("VQ17A04 LVR") << 6 << 15 << 3 << "1.8V" << 3 << 0x3FDF << "";
    }

    void itemTableModels()
    {
        QFETCH(int, subtype);
        QFETCH(int, row);
        QFETCH(int, choice);
        QFETCH(QString, label);
        QFETCH(int, word);
        QFETCH(int, value);
        QFETCH(QString, screenshot);
        // The chip is kept in g_pChip for this test; cleanup resets it.
        g_pChip = BuildFlChip(subtype, 16, 8, 14);
        BaseChip& chip = *g_pChip;
        // All eight words are recorded first, so the last loop can prove that the pick changed its
        // own word and nothing else.
        std::vector<int> before;
        for (int k = 0; k < 8; ++k)
            before.push_back(OptionWord(chip, k));
        platform::MemoryControls window;
        RunModal<CCfgListDlg>([&] { chip.EditOptions(window); },
                              [&](CCfgListDlg& dialog) {
                                  ClickRow(dialog, row);
                                  // The label check catches a choice index that points at another
                                  // entry.
                                  QCOMPARE(dialog.ChoiceBox()->itemText(choice), label);
                                  ChooseEntry(dialog.ChoiceBox(), choice);
                                  if (!screenshot.isEmpty())
                                      SaveScreenshot(dialog, screenshot);
                                  ClickControl(dialog.control(1));
                              });
        for (int k = 0; k < 8; ++k)
            QCOMPARE(OptionWord(chip, k), k == word ? value : before[std::size_t(k)]);
    }
};

QTEST_MAIN(TestFlDialogs)
#include "tst_fl_dialogs.moc"
