/*
 * Tests the three ELAN option dialogs: Celan372_configDlg with combo lists for any ELANChip,
 * Celan468_configDlg with check boxes and radio groups for Chip_VQ2910, and Celan520_configDlg for
 * Chip_VQ1010. Each dialog reads the chip's option words into its controls when it is built and
 * re-encodes the words after a control changes, showing them in the OptionText label. Decode tests
 * set words before building the dialog; encode tests show it and then click. EditOptions on
 * g_pChip runs the dialog modally, answered through WhenModal; OK writes the words into the image
 * and refreshes the option text, the steps and the checksums, while Cancel keeps the image.
 */
#include "chip/core/ChipClassTable.h"
#include "chip/core/WorkbenchState.h"
#include "chip/families/elan/Celan372_configDlg.h"
#include "chip/families/elan/Celan468_configDlg.h"
#include "chip/families/elan/Celan520_configDlg.h"
#include "chip/families/elan/ElanChips.h"
#include "chip/families/elan/ElanDialogIds.h"
#include "platform/MemoryControls.h"
#include "platform/ScriptedDesktop.h"

#include "tests/support/CatalogueRow.h"
#include "tests/support/DialogDriving.h"

#include <QButtonGroup>
#include <QLabel>
#include <QtTest>

namespace {

using namespace elandlg;

std::unique_ptr<BaseChip> BuildElanChip(int subtype)
{
    // 4 program words and 5 option words, so the option text always lists five words.
    return BuildChipForRow({.model = QStringLiteral("ELANTEST"), .family = 16, .subtype = subtype, .width = 13,
                            .rom = 4, .option = 5});
}

// Writes option words 0 to 2 as little-endian byte pairs; a negative value leaves that word blank,
// so a row can change a single word.
void SetWords(BaseChip& chip, int w0, int w1, int w2)
{
    const std::span<std::uint8_t> option = chip.OptionImage();
    int index = 0;
    for (int word : {w0, w1, w2}) {
        if (word >= 0) {
            option[std::size_t(index)] = std::uint8_t(word);
            option[std::size_t(index + 1)] = std::uint8_t(word >> 8);
        }
        index += 2;
    }
}

// Gives a combo box's current text or a label's text, and an empty string for any other control.
QString Text(const platform::TemplateDialog& dialog, int id)
{
    if (auto* list = dialog.control<QComboBox>(id))
        return list->currentText();
    if (auto* label = dialog.control<QLabel>(id))
        return label->text();
    return QString();
}

// The checked radio's text, "" when none is checked.
QString RadioText(const platform::TemplateDialog& dialog, int firstId)
{
    // checkedRadio gives the checked index within the group that starts at firstId, or a negative
    // value when none is checked. That index is then used on group()->buttons(), so both must list
    // the buttons in the same order.
    const int index = dialog.checkedRadio(firstId);
    if (index < 0)
        return QString();
    const QList<QAbstractButton*> buttons = dialog.control<QRadioButton>(firstId)->group()->buttons();
    return buttons[index]->text();
}

bool Checked(const platform::TemplateDialog& dialog, int id)
{
    return dialog.control<QAbstractButton>(id)->isChecked();
}

// The radio button `index` of the group that starts with firstId.
QWidget* Radio(const platform::TemplateDialog& dialog, int firstId, int index)
{
    // value() returns null for an index outside the group.
    return dialog.control<QRadioButton>(firstId)->group()->buttons().value(index);
}

}  // namespace

class TestElanDialogs : public QObject {
    Q_OBJECT

private slots:
    void init() { ResetWorkbenchState(); }
    // The EditOptions tests store a chip in g_pChip, so it is dropped after each test.
    void cleanup() { g_pChip.reset(); }

    void listDialogOpensOnTheBlankWords()
    {
        const auto chip = BuildElanChip(0);
        // Byte 6 is the low byte of word 3, so the text shows 1F34 there.
        chip->OptionImage()[6] = 0x34;
        Celan372_configDlg dialog(dynamic_cast<ELANChip&>(*chip));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("选项设定"));
        // The caption is the row's model text followed by two spaces and "Option".
        QCOMPARE(Text(dialog, Caption), QStringLiteral("ELANTEST  Option"));
        // Each word is shown high byte first and followed by a space.
        QCOMPARE(Text(dialog, OptionText), QStringLiteral("1FFF 1FFF 16FF 1F34 1FFF "));
        const QList<std::pair<int, const char*>> shown{
            {PackageType, "20 Pin"}, {WakeClock, "8 clock"},  {Clks, "4 clocks"},
            {ResetLevel, "NA/Default"}, {ResetEnable, "Disable"}, {Enwdt, "Disable"},
            {Nrhl, "32/fc"}, {Nre, "Enable"}, {Protected, "OFF"},
            {IrcFrequency, "4MHz"}, {Oscillator, "XT(6MHz~1MHz)(Default)"}, {RcOut, "System_clk"},
            {Sfs, "16KHz"}, {Hlp, "High(>400KHz)"}, {WdtPrescaler, "18ms"}, {CustomerId, "7"},
        };
        for (const auto& [id, text] : shown)
            QCOMPARE(Text(dialog, id), QString::fromUtf8(text));
        // The oscillator field has 16 values but the list has 9 entries, and values 8 to 15 all
        // show the last one.
        QCOMPARE(dialog.control<QComboBox>(Oscillator)->count(), 9);
        QCOMPARE(dialog.control<QComboBox>(CustomerId)->count(), 8);
        dialog.show();
        SaveScreenshot(dialog, QStringLiteral("elan_372_dialog.png"));
    }

    void listDecode_data()
    {
        QTest::addColumn<int>("subtype");
        QTest::addColumn<int>("w0");
        QTest::addColumn<int>("w1");
        QTest::addColumn<int>("w2");
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("text");
        // Package is bits 11 and 12 of word 0: 0x07FF gives 00, 0x17FF gives 10, and blank 0x1FFF
        // gives 11, "20 Pin".
        QTest::newRow("package 00") << 0 << 0x07FF << -1 << -1 << PackageType << "10 Pin(P60~P66,P54,P56,P57 OutPut Low)";
        QTest::newRow("package 10") << 0 << 0x17FF << -1 << -1 << PackageType << "16 Pin(P56,P57 OutPut Low)";
        QTest::newRow("reset level 01") << 0 << 0x1EFF << -1 << -1 << ResetLevel << "3.5V/3.7V";
        // Protect is bits 0 to 2 of word 0. For ELANChip both 000 and 110 show ON. For VQ19A03,
        // 000 shows OFF while 111 and 100 show ON.
        QTest::newRow("protect 000") << 0 << 0x1FF8 << -1 << -1 << Protected << "ON";
        QTest::newRow("protect 110") << 0 << 0x1FFE << -1 << -1 << Protected << "ON";
        QTest::newRow("VQ1229 protect 000") << 4 << 0x1FF8 << -1 << -1 << Protected << "ON";
        QTest::newRow("VQ19A03 protect 000") << 5 << 0x1FF8 << -1 << -1 << Protected << "OFF";
        QTest::newRow("VQ19A03 protect 111") << 5 << 0x1FFF << -1 << -1 << Protected << "ON";
        QTest::newRow("VQ19A03 protect 100") << 5 << 0x1FFC << -1 << -1 << Protected << "ON";
        // The oscillator is bits 1 to 4 of word 1: 0x1FE1 gives 0, 0x1FEF gives 7, and 0x1FF1 (8)
        // and 0x1FFD (14) both show the last entry.
        QTest::newRow("osc 0") << 0 << -1 << 0x1FE1 << -1 << Oscillator << "ERC1(P70/RCOUT functions as P70)";
        QTest::newRow("osc 7") << 0 << -1 << 0x1FEF << -1 << Oscillator << "HXT2(12MHz~6MHz)";
        QTest::newRow("osc 8") << 0 << -1 << 0x1FF1 << -1 << Oscillator << "XT(6MHz~1MHz)(Default)";
        QTest::newRow("osc 14") << 0 << -1 << 0x1FFD << -1 << Oscillator << "XT(6MHz~1MHz)(Default)";
        // IRC frequency is bits 5 and 6 of word 1, so 0x1FBF gives 01.
        QTest::newRow("irc 01") << 0 << -1 << 0x1FBF << -1 << IrcFrequency << "8MHz";
        QTest::newRow("rcout 0") << 0 << -1 << 0x1FFE << -1 << RcOut << "Open_drain";
        // Word 2 holds SFS at bit 9, HLP at bit 5, the WDT prescaler at bit 3 and the customer id
        // in bits 0 to 2 (0x16FD gives 5).
        QTest::newRow("sfs 0") << 0 << -1 << -1 << 0x14FF << Sfs << "128KHz";
        QTest::newRow("hlp 0") << 0 << -1 << -1 << 0x16DF << Hlp << "Low(<=400KHz)";
        QTest::newRow("wdtps0 0") << 0 << -1 << -1 << 0x16F7 << WdtPrescaler << "4.5ms";
        QTest::newRow("customer id 5") << 0 << -1 << -1 << 0x16FD << CustomerId << "5";
    }

    void listDecode()
    {
        QFETCH(int, subtype);
        QFETCH(int, w0);
        QFETCH(int, w1);
        QFETCH(int, w2);
        QFETCH(int, list);
        QFETCH(QString, text);
        const auto chip = BuildElanChip(subtype);
        SetWords(*chip, w0, w1, w2);
        Celan372_configDlg dialog(dynamic_cast<ELANChip&>(*chip));
        QCOMPARE(Text(dialog, list), text);
    }

    void listEncode_data()
    {
        QTest::addColumn<int>("subtype");
        QTest::addColumn<int>("w1");
        QTest::addColumn<int>("list");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("words");
        QTest::newRow("protect ON") << 0 << -1 << Protected << 0 << "1FF8 1FFF 16FF 1FFF 1FFF ";
        QTest::newRow("VQ1229 protect ON") << 4 << -1 << Protected << 0 << "1FF8 1FFF 16FF 1FFF 1FFF ";
        // For VQ19A03 ON is 111, so entry 0 leaves the blank 1FFF as it is.
        QTest::newRow("VQ19A03 protect ON") << 5 << -1 << Protected << 0 << "1FFF 1FFF 16FF 1FFF 1FFF ";
        QTest::newRow("package 10 Pin") << 0 << -1 << PackageType << 0 << "07FF 1FFF 16FF 1FFF 1FFF ";
        QTest::newRow("reset level 4.0V") << 0 << -1 << ResetLevel << 0 << "1E7F 1FFF 16FF 1FFF 1FFF ";
        QTest::newRow("wake clock 32") << 0 << -1 << WakeClock << 0 << "1BFF 1FFF 16FF 1FFF 1FFF ";
        QTest::newRow("irc 1MHz") << 0 << -1 << IrcFrequency << 0 << "1FFF 1F9F 16FF 1FFF 1FFF ";
        QTest::newRow("osc LXT1") << 0 << -1 << Oscillator << 4 << "1FFF 1FE9 16FF 1FFF 1FFF ";
        // Values 8 to 14 show the last entry and are stored as 15 on any change.
        QTest::newRow("osc 10 rewritten") << 0 << 0x1FF5 << RcOut << 0 << "1FFF 1FFE 16FF 1FFF 1FFF ";
        // Entry 2 puts 010 in bits 0 to 2 of word 2, so 0x16FF becomes 0x16FA.
        QTest::newRow("customer id 2") << 0 << -1 << CustomerId << 2 << "1FFF 1FFF 16FA 1FFF 1FFF ";
        QTest::newRow("sfs 128KHz") << 0 << -1 << Sfs << 0 << "1FFF 1FFF 14FF 1FFF 1FFF ";
    }

    void listEncode()
    {
        QFETCH(int, subtype);
        QFETCH(int, w1);
        QFETCH(int, list);
        QFETCH(int, entry);
        QFETCH(QString, words);
        const auto chip = BuildElanChip(subtype);
        SetWords(*chip, -1, w1, -1);
        Celan372_configDlg dialog(dynamic_cast<ELANChip&>(*chip));
        dialog.show();
        ChooseEntry(dialog.control<QComboBox>(list), entry);
        QCOMPARE(Text(dialog, OptionText), words);
    }

    void editOptionsOkWritesTheImage()
    {
        g_pChip = BuildElanChip(0);
        platform::MemoryControls controls;
        WhenModal([](platform::TemplateDialog& dialog) {
            ChooseEntry(dialog.control<QComboBox>(Protected), 0);
            ClickControl(dialog.control(ListOk));
        });
        g_pChip->EditOptions(controls);
        // The five blank words sum to 0x58D: five FF, four 1F and one 16. Protect ON turns byte 0
        // from FF into F8, which locks the chip and turns steps 0x32 into 0xB2.
        QCOMPARE(controls.text(IDC_OPTION_TEXT), QStringLiteral("00H: 1FF8 1FFF 16FF 1FFF 1FFF "));
        QCOMPARE(g_pChip->GetStepFlags(), StepFlags(0x00B2));
        // FF 1F FF 1F FF 1F FF 1F: 0x478
        QCOMPARE(controls.text(IDC_PROGRAM_CHECKSUM), QStringLiteral("0x0478"));
        // 0x58D - 7
        QCOMPARE(controls.text(IDC_OPTION_CHECKSUM), QStringLiteral("0x0586"));
    }

    void editOptionsCancelKeepsTheImage()
    {
        g_pChip = BuildElanChip(2);
        platform::MemoryControls controls;
        WhenModal([](platform::TemplateDialog& dialog) {
            // Protect is toggled but Cancel leaves word 0 at VQ1010's blank 0x18FF and writes no
            // option text.
            ClickControl(dialog.control(Protect));
            ClickControl(dialog.control(Cancel));
        });
        g_pChip->EditOptions(controls);
        QCOMPARE(dynamic_cast<ELANChip&>(*g_pChip).OptionWord(0), std::uint16_t(0x18FF));
        QCOMPARE(controls.text(IDC_OPTION_TEXT), QString());
    }

    void vq2910Decode_data()
    {
        // From these rows, word 0 holds protect in bits 0 to 2 (any pattern but 111 checks it) and
        // HLP in bit 3. The main oscillator is bits 4 and 5 (11 or 10 PLL, 01 crystal, 00 RC) and
        // the sub oscillator bit 6. ENWDT is bit 7, checked when 0, HLFS is bit 8 and jump cycles
        // bit 9.
        QTest::addColumn<int>("w0");
        QTest::addColumn<bool>("protect");
        QTest::addColumn<bool>("enwdt");
        QTest::addColumn<QStringList>("radios");  // main, sub, cycles, HLFS, HLP
        QTest::newRow("blank") << 0x1FFF << false << false
                               << QStringList{"PLL type", "Crystal type", "2 cycles", "main-oscillator", "High"};
        QTest::newRow("0x1DA0") << 0x1DA0 << true << false
                                << QStringList{"PLL type", "RC type", "1 cycle ", "main-oscillator", "Low"};
        QTest::newRow("0x1C40") << 0x1C40 << true << true
                                << QStringList{"RC type", "Crystal type", "1 cycle ", "sub-oscillator", "Low"};
        QTest::newRow("0x1F1F") << 0x1F1F << false << true
                                << QStringList{"Crystal type", "RC type", "2 cycles", "main-oscillator", "High"};
    }

    void vq2910Decode()
    {
        QFETCH(int, w0);
        QFETCH(bool, protect);
        QFETCH(bool, enwdt);
        QFETCH(QStringList, radios);
        const auto chip = BuildElanChip(1);
        // Word 1 is set to 0x1234 so the text shows that the dialog leaves it as decoded.
        SetWords(*chip, w0, 0x1234, -1);
        Celan468_configDlg dialog(dynamic_cast<Chip_VQ2910&>(*chip));
        QCOMPARE(Checked(dialog, Protect), protect);
        QCOMPARE(Checked(dialog, EnwdtCheck), enwdt);
        QStringList shown;
        for (int group : {MainOscillator, SubOscillator, JumpCycles, Hlfs468, Hlp468})
            shown << RadioText(dialog, group);
        QCOMPARE(shown, radios);
        QCOMPARE(Text(dialog, OptionText), QString::asprintf("%04X 1234 1FFF 1FFF 1FFF ", w0));
    }

    void vq2910Encode_data()
    {
        QTest::addColumn<int>("w0");
        QTest::addColumn<int>("control");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("words");
        QTest::newRow("protect") << 0x1FFF << Protect << 0 << "1FF8 1FFF 1FFF 1FFF 1FFF ";
        // 0x1FFA has 010 in the protect bits, so the box starts checked; clicking it stores 111.
        QTest::newRow("unprotect") << 0x1FFA << Protect << 0 << "1FFF 1FFF 1FFF 1FFF 1FFF ";
        QTest::newRow("enwdt") << 0x1FFF << EnwdtCheck << 0 << "1F7F 1FFF 1FFF 1FFF 1FFF ";
        QTest::newRow("crystal") << 0x1FFF << MainOscillator << 1 << "1FDF 1FFF 1FFF 1FFF 1FFF ";
        QTest::newRow("rc") << 0x1FFF << MainOscillator << 2 << "1FCF 1FFF 1FFF 1FFF 1FFF ";
        QTest::newRow("pll from rc") << 0x1FCF << MainOscillator << 0 << "1FFF 1FFF 1FFF 1FFF 1FFF ";
        QTest::newRow("sub rc") << 0x1FFF << SubOscillator << 1 << "1FBF 1FFF 1FFF 1FFF 1FFF ";
        QTest::newRow("1 cycle") << 0x1FFF << JumpCycles << 1 << "1DFF 1FFF 1FFF 1FFF 1FFF ";
        QTest::newRow("sub hlfs") << 0x1FFF << Hlfs468 << 1 << "1EFF 1FFF 1FFF 1FFF 1FFF ";
        // 10 shows "PLL type" and is written back as 11 on any change.
        QTest::newRow("PLL 10 rewritten") << 0x1FEF << Hlp468 << 1 << "1FF7 1FFF 1FFF 1FFF 1FFF ";
    }

    void vq2910Encode()
    {
        QFETCH(int, w0);
        QFETCH(int, control);
        QFETCH(int, button);
        QFETCH(QString, words);
        const auto chip = BuildElanChip(1);
        SetWords(*chip, w0, -1, -1);
        Celan468_configDlg dialog(dynamic_cast<Chip_VQ2910&>(*chip));
        dialog.show();
        // Check boxes are clicked by id, and radios by their index within the group.
        ClickControl(control == Protect || control == EnwdtCheck ? dialog.control(control)
                                                                 : Radio(dialog, control, button));
        QCOMPARE(Text(dialog, OptionText), words);
    }

    void vq2910OkWritesTwoWords()
    {
        g_pChip = BuildElanChip(1);
        // Word 2 is set to 0x0123, and OK leaves it as it is.
        SetWords(*g_pChip, -1, -1, 0x0123);
        platform::MemoryControls controls;
        WhenModal([](platform::TemplateDialog& dialog) {
            SaveScreenshot(dialog, QStringLiteral("elan_468_dialog.png"));
            ClickControl(dialog.control(Protect));
            ClickControl(dialog.control(Ok468));
        });
        g_pChip->EditOptions(controls);
        QCOMPARE(controls.text(IDC_OPTION_TEXT), QStringLiteral("00H: 1FF8 1FFF 0123 1FFF 1FFF "));
        QCOMPARE(g_pChip->GetStepFlags(), StepFlags(0x00B2));
    }

    void vq1010Decode_data()
    {
        QTest::addColumn<int>("w0");
        QTest::addColumn<int>("w1");
        QTest::addColumn<bool>("protect");
        QTest::addColumn<bool>("enwdt");
        // From these rows, word 0 holds protect in bits 0 to 2, HLP in bit 3, the oscillator pair
        // in bits 4 to 6, and ENWDT in bit 7 (checked when 0). LVR is bits 8 to 10 (000 Disable,
        // 110 3.9V, 101 3.3V, 100 2.6V, 111 none) and the type is bits 11 and 12 (11 LQFP48, 10
        // LQFP/QFP44, 00 SDIP/SOP32, 01 none). Word 1 holds the reset pin in bit 0, the frequency
        // in bits 1 and 2 (11, 10, 01, 00 from 12M~20M down) and HLFS in bit 5.
        QTest::addColumn<QStringList>("radios");  // type, oscillator, LVR, HLFS, HLP, frequency, RESETENB
        QTest::newRow("blank") << 0x18FF << 0x1FBF << false << false
                               << QStringList{"LQFP48",
                                              "Crystal(main)/NA(sub)",
                                              "Disable",
                                              "CPU is selected as main-Oscillatior when a reset occurs",
                                              "High power consumption mode",
                                              "12M~20M",
                                              "P81/RESET作为I/O口"};
        QTest::newRow("type 10, 3.9V") << 0x1600 << 0x1F9A << true << true
                                       << QStringList{"LQFP/QFP44",
                                                      "ERIC(main)/ERIC(sub)",
                                                      "3.9V",
                                                      "CPU is selected as sub-Oscillatior when a reset occurs",
                                                      "Low power consumption mode ",
                                                      "1M~6M",
                                                      "P81/RESET作为复位口"};
        QTest::newRow("type 00, 3.3V") << 0x05C9 << 0x1FA5 << true << false
                                             << QStringList{"SDIP/SOP32",
                                                            "ERIC(main)/Crystal(sub)",
                                                            "3.3V",
                                                            "CPU is selected as main-Oscillatior when a reset occurs",
                                                            "High power consumption mode",
                                                            "6M~12M",
                                                            "P81/RESET作为I/O口"};
        QTest::newRow("type 01 and LVR 111 show none") << 0x0FFF << 0x1FB9 << false << false
                                                       << QStringList{"",
                                                                      "Crystal(main)/NA(sub)",
                                                                      "",
                                                                      "CPU is selected as main-Oscillatior when a reset occurs",
                                                                      "High power consumption mode",
                                                                      "100K~1M",
                                                                      "P81/RESET作为I/O口"};
    }

    void vq1010Decode()
    {
        QFETCH(int, w0);
        QFETCH(int, w1);
        QFETCH(bool, protect);
        QFETCH(bool, enwdt);
        QFETCH(QStringList, radios);
        const auto chip = BuildElanChip(2);
        SetWords(*chip, w0, w1, 0x0456);
        Celan520_configDlg dialog(dynamic_cast<Chip_VQ1010&>(*chip));
        QCOMPARE(Checked(dialog, Protect), protect);
        QCOMPARE(Checked(dialog, EnwdtCheck), enwdt);
        QStringList shown;
        for (int group : {TypeSelection, OscillatorType, LvrVoltage, Hlfs520, Hlp520, CrystalFrequency, ResetPin})
            shown << RadioText(dialog, group);
        QCOMPARE(shown, radios);
        QCOMPARE(Text(dialog, OptionText), QString::asprintf("%04X %04X 0456 1FFF 1FFF ", w0, w1));
    }

    void vq1010Encode_data()
    {
        QTest::addColumn<int>("w0");
        QTest::addColumn<int>("w1");
        QTest::addColumn<int>("control");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("frequency");
        QTest::newRow("protect") << 0x18FF << 0x1FBF << Protect << 0 << "18F8 1FBF 1FFF 1FFF 1FFF " << "12M~20M";
        QTest::newRow("enwdt") << 0x18FF << 0x1FBF << EnwdtCheck << 0 << "187F 1FBF 1FFF 1FFF 1FFF " << "12M~20M";
        QTest::newRow("LQFP/QFP44") << 0x18FF << 0x1FBF << TypeSelection << 1 << "10FF 1FBF 1FFF 1FFF 1FFF "
                                    << "12M~20M";
        QTest::newRow("SDIP/SOP32") << 0x18FF << 0x1FBF << TypeSelection << 2 << "00FF 1FBF 1FFF 1FFF 1FFF "
                                    << "12M~20M";
        QTest::newRow("3.9V") << 0x18FF << 0x1FBF << LvrVoltage << 1 << "1EFF 1FBF 1FFF 1FFF 1FFF " << "12M~20M";
        QTest::newRow("3.3V") << 0x18FF << 0x1FBF << LvrVoltage << 2 << "1DFF 1FBF 1FFF 1FFF 1FFF " << "12M~20M";
        QTest::newRow("2.6V") << 0x18FF << 0x1FBF << LvrVoltage << 3 << "1CFF 1FBF 1FFF 1FFF 1FFF " << "12M~20M";
        // "Disable" writes 000 whatever the two lower bits were.
        QTest::newRow("LVR 0xx rewritten") << 0x1BFF << 0x1FBF << Hlp520 << 1 << "18F7 1FBF 1FFF 1FFF 1FFF "
                                           << "12M~20M";
        QTest::newRow("crystal/ERIC") << 0x18FF << 0x1FBD << OscillatorType << 6 << "189F 1FBD 1FFF 1FFF 1FFF "
                                      << "6M~12M";
        QTest::newRow("sub HLFS") << 0x18FF << 0x1FBF << Hlfs520 << 1 << "18FF 1F9F 1FFF 1FFF 1FFF " << "12M~20M";
        QTest::newRow("100K~1M") << 0x18FF << 0x1FBF << CrystalFrequency << 3 << "18FF 1FB9 1FFF 1FFF 1FFF "
                                 << "100K~1M";
        QTest::newRow("reset pin") << 0x18FF << 0x1FBF << ResetPin << 1 << "18FF 1FBE 1FFF 1FFF 1FFF " << "12M~20M";
        // Groups that show no choice keep their bits: type 01, LVR 111.
        QTest::newRow("no choice kept") << 0x0FFF << 0x1FBF << Hlp520 << 1 << "0FF7 1FBF 1FFF 1FFF 1FFF "
                                        << "12M~20M";
        // A main oscillator that is no crystal moves the frequency back to 11.
        QTest::newRow("ERIC/ERIC resets 6M~12M") << 0x18FF << 0x1FBD << OscillatorType << 7
                                                 << "188F 1FBF 1FFF 1FFF 1FFF " << "12M~20M";
        // Going from 01 to PLL/crystal, the frequency is again forced back to 11, which turns 1FBB
        // into 1FBF.
        QTest::newRow("PLL/crystal resets 1M~6M") << 0x18FF << 0x1FBB << OscillatorType << 1
                                                  << "18EF 1FBF 1FFF 1FFF 1FFF " << "12M~20M";
        // A crystal main oscillator keeps the 10 frequency in 1FBD.
        QTest::newRow("crystal/crystal keeps 6M~12M") << 0x18FF << 0x1FBD << OscillatorType << 2
                                                      << "18DF 1FBD 1FFF 1FFF 1FFF " << "6M~12M";
        // With ERIC/ERIC already set, clicking 6M~12M is undone: the words are unchanged and the
        // checked radio stays 12M~20M.
        QTest::newRow("ERIC main refuses 6M~12M") << 0x188F << 0x1FBF << CrystalFrequency << 1
                                                  << "188F 1FBF 1FFF 1FFF 1FFF " << "12M~20M";
    }

    void vq1010Encode()
    {
        QFETCH(int, w0);
        QFETCH(int, w1);
        QFETCH(int, control);
        QFETCH(int, button);
        QFETCH(QString, words);
        QFETCH(QString, frequency);
        const auto chip = BuildElanChip(2);
        SetWords(*chip, w0, w1, -1);
        Celan520_configDlg dialog(dynamic_cast<Chip_VQ1010&>(*chip));
        dialog.show();
        ClickControl(control == Protect || control == EnwdtCheck ? dialog.control(control)
                                                                 : Radio(dialog, control, button));
        QCOMPARE(Text(dialog, OptionText), words);
        // Oscillator changes can move the frequency, so the checked radio is compared as well as
        // the words.
        QCOMPARE(RadioText(dialog, CrystalFrequency), frequency);
    }

    void vq1010OkWritesThreeWords()
    {
        g_pChip = BuildElanChip(2);
        platform::MemoryControls controls;
        WhenModal([](platform::TemplateDialog& dialog) {
            SaveScreenshot(dialog, QStringLiteral("elan_520_dialog.png"));
            ClickControl(Radio(dialog, TypeSelection, 2));
            ClickControl(dialog.control(Protect));
            ClickControl(dialog.control(Ok520));
        });
        g_pChip->EditOptions(controls);
        // SDIP/SOP32 clears bits 11 and 12, and protect writes 000, so 0x18FF becomes 0x00F8; the
        // lock turns the steps into 0xB2.
        QCOMPARE(controls.text(IDC_OPTION_TEXT), QStringLiteral("00H: 00F8 1FBF 1FFF 1FFF 1FFF "));
        QCOMPARE(g_pChip->GetStepFlags(), StepFlags(0x00B2));
        // F8 00 BF 1F FF 1F + 0x23C
        QCOMPARE(controls.text(IDC_OPTION_CHECKSUM), QStringLiteral("0x0530"));
    }
};

QTEST_MAIN(TestElanDialogs)
#include "tst_elan_dialogs.moc"
