/*
 * Tests the ABOV chip family: which catalogue rows the factory turns into an ABOVChip, its blank
 * image, loading S-record files into a program image that starts at 0xE000, the listing of 16
 * bytes per line, and the dialog that shows and edits the two option bytes. Each test installs a
 * fresh chip as the global current chip through Current, and init and cleanup drop it so no test
 * sees another's chip. Results are read back through in-memory controls and a scripted desktop
 * that records message boxes.
 */
#include "chip/catalogue/McuTypeCatalog.h"
#include "chip/core/ChipClassTable.h"
#include "chip/core/WorkbenchState.h"
#include "chip/families/abov/ABOVChip.h"
#include "chip/families/abov/Cabov_configDlg.h"
#include "platform/MemoryControls.h"
#include "platform/ScriptedDesktop.h"

#include "tests/support/CatalogueRow.h"
#include "tests/support/DialogDriving.h"

#include <QtTest>

#include <algorithm>
#include <typeinfo>

namespace {

// Defaults to a family 14 row with 0x2000 program bytes, two option bytes and 8-bit words;
// factoryRows shows one option byte or 16-bit words yields no chip.
std::unique_ptr<BaseChip> Build(int subtype = 1, int rom = 0x2000, int option = 2, int width = 8)
{
    return BuildChipForRow({.model = QStringLiteral("ABOVTEST"), .family = 14, .subtype = subtype, .width = width,
                            .rom = rom, .option = option});
}

// The chip as the current chip, blank, with option bytes 0 and 1.
ABOVChip& Current(std::uint8_t byte0 = 0, std::uint8_t byte1 = 0)
{
    // The returned reference stays valid only until g_pChip is reset, which cleanup and the next
    // Current call do.
    g_pChip = Build();
    g_pChip->OptionImage()[0] = byte0;
    g_pChip->OptionImage()[1] = byte1;
    return static_cast<ABOVChip&>(*g_pChip);
}

QByteArray Lines(std::initializer_list<const char*> lines)
{
    QByteArray text;
    for (const char* line : lines)
        text += QByteArray(line) + "\r\n";
    return text;
}

QComboBox* List(platform::TemplateDialog& dialog, int id)
{
    return dialog.control<QComboBox>(id);
}

// Reads the generic text property, so any control type works without a cast.
QString Text(platform::TemplateDialog& dialog, int id)
{
    return dialog.control(id)->property("text").toString();
}

bool Checked(platform::TemplateDialog& dialog, int id)
{
    return dialog.control(id)->property("checked").toBool();
}

}  // namespace

class TestAbov : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        ResetWorkbenchState();
        g_pChip.reset();
    }

    void cleanup() { g_pChip.reset(); }

    // Subtypes 0, 1 and 37 all build; a row with one option byte or 16-bit words is refused with
    // exactly one message box and no chip.
    void factoryRows_data()
    {
        QTest::addColumn<int>("subtype");
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("built");
        QTest::newRow("subtype 0") << 0 << 2 << 8 << true;
        QTest::newRow("subtype 1") << 1 << 2 << 8 << true;
        QTest::newRow("subtype 37") << 37 << 4 << 8 << true;
        QTest::newRow("one option byte") << 1 << 1 << 8 << false;
        QTest::newRow("16-bit words") << 1 << 2 << 16 << false;
    }

    void factoryRows()
    {
        QFETCH(int, subtype);
        QFETCH(int, option);
        QFETCH(int, width);
        QFETCH(bool, built);
        platform::ScriptedDesktop desktop;
        const std::unique_ptr<BaseChip> chip = Build(subtype, 0x2000, option, width);
        QCOMPARE(chip != nullptr, built);
        QCOMPARE(desktop.messages().size(), built ? 0 : 1);
        if (!chip)
            return;
        const auto& object = *chip;
        // Comparing type names checks the exact dynamic type, so a subclass of ABOVChip would
        // fail.
        QCOMPARE(QString(typeid(object).name()), QString(typeid(ABOVChip).name()));
        // With a start of 0xE000, the 0x2000-byte image ends at 0xFFFF, the range the S-record
        // rows probe.
        QCOMPARE(chip->m_nStartAddress, 0xE000u);
        QCOMPARE(int(chip->m_wStepMask), 0xFA);
        QCOMPARE(int(chip->m_wSteps), 0x32);
    }

    void blankIsZero()
    {
        const std::unique_ptr<BaseChip> chip = Build();
        // Both images blank to 0x00, unlike a loaded S-record file, whose unwritten bytes read
        // 0xFF.
        chip->ResetImage();
        QVERIFY(std::ranges::all_of(chip->ProgramImage(), [](std::uint8_t b) { return b == 0x00; }));
        QVERIFY(std::ranges::all_of(chip->OptionImage(), [](std::uint8_t b) { return b == 0x00; }));
    }

    void sRecordLoads_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<QString>("checksum");
        const QString first = QStringLiteral("E000H: 01 02 03 04") + QStringLiteral(" FF").repeated(12) + u' ';
        // 1 + 2 + 3 + 4 + (0x2000 - 4) × 0xFF = 0x1FDC0E.
        QTest::newRow("with S9") << Lines({"S00600004844521B", "S107E000010203040E", "S9030000FC"}) << int(LoadOk)
                                 << QString() << first << QStringLiteral("0xDC0E");
        // Four bytes at 0xFFFC give the same sum as at 0xE000, so the checksum matches the first
        // row while the first listing line is all 0xFF.
        QTest::newRow("the last four bytes")
            << Lines({"S107FFFC01020304F2", "S9030000FC"}) << int(LoadOk) << QString()
            << QStringLiteral("E000H:") + QStringLiteral(" FF").repeated(16) + u' ' << QStringLiteral("0xDC0E");
        QTest::newRow("without S9") << Lines({"S107E000010203040E"}) << int(LoadWrongLength)
                                    << QStringLiteral("无效的HEX文件！") << QString() << QString();
        QTest::newRow("not a record") << Lines({"S107E000010203040E", ":00000001FF"}) << int(LoadWrongLength)
                                      << QStringLiteral("无效的HEX文件！") << QString() << QString();
        // Both range errors name the offending record's line: 0xD000 is below the image, and four
        // bytes at 0xFFFE run two past 0xFFFF.
        QTest::newRow("below 0xE000") << Lines({"S107D000010203041E", "S9030000FC"}) << int(LoadWrongLength)
                                      << QStringLiteral("第1行：S记录的地址超出了所选芯片的flash范围！") << QString()
                                      << QString();
        QTest::newRow("past the image") << Lines({"S107E000010203040E", "S107FFFE01020304F0", "S9030000FC"})
                                        << int(LoadWrongLength)
                                        << QStringLiteral("第2行：S记录的地址超出了所选芯片的flash范围！") << QString()
                                        << QString();
    }

    void sRecordLoads()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, result);
        QFETCH(QString, message);
        QFETCH(QString, firstLine);
        QFETCH(QString, checksum);
        // Option bytes 0x12 0x34, program byte 0x99 and a stale list line make both outcomes
        // visible. Success resets the option bytes and replaces the list; failure keeps both
        // images and leaves the list empty.
        ABOVChip& chip = Current(0x12, 0x34);
        chip.ProgramImage()[0] = 0x99;
        platform::MemoryControls controls;
        controls.addLine(IDC_PROGRAM_LIST, QStringLiteral("shown before"));
        platform::ScriptedDesktop desktop;
        QCOMPARE(chip.LoadProgramBytes(controls, {QStringLiteral("p.s19"), file}), result);
        if (result == LoadOk) {
            QVERIFY(desktop.messages().isEmpty());
            // 0x2000 bytes at 16 per line give 512 lines.
            QCOMPARE(controls.lines(IDC_PROGRAM_LIST).size(), 512);
            QCOMPARE(controls.lines(IDC_PROGRAM_LIST).first(), firstLine);
            QCOMPARE(controls.text(IDC_PROGRAM_CHECKSUM), checksum);
            QCOMPARE(int(chip.OptionImage()[0]), 0x00);  // options start at 0x00
            QCOMPARE(int(chip.OptionImage()[1]), 0x00);
            QVERIFY(controls.lines(IDC_STATUS_LIST).isEmpty());
        } else {
            // Every failure shows one message box and writes the same two status lines, whatever
            // the cause.
            QCOMPARE(desktop.messages().size(), 1);
            QCOMPARE(desktop.messages().first().text, message);
            QCOMPARE(controls.lines(IDC_STATUS_LIST),
                     QStringList({QStringLiteral("打开Hex文件失败："),
                                  QStringLiteral("打开Hex文件错误或Hex文件的长度超出了所选芯片的flash范围！")}));
            QCOMPARE(int(chip.ProgramImage()[0]), 0x99);
            QCOMPARE(int(chip.ProgramImage()[1]), 0x00);
            QCOMPARE(int(chip.OptionImage()[0]), 0x12);
            QCOMPARE(int(chip.OptionImage()[1]), 0x34);
            QVERIFY(controls.lines(IDC_PROGRAM_LIST).isEmpty());
        }
    }

    void unreadableFileChangesNothing()
    {
        ABOVChip& chip = Current(0x12, 0x34);
        platform::MemoryControls controls;
        // An unopenable file returns LoadOpenError before anything changes: byte 1 keeps 0x34 and
        // no status line is written.
        QCOMPARE(chip.LoadProgram(controls, QStringLiteral("/nonexistent/p.s19")), LoadOpenError);
        QCOMPARE(int(chip.OptionImage()[1]), 0x34);
        QVERIFY(controls.lines(IDC_STATUS_LIST).isEmpty());
    }

    void listingLabelsFromE000()
    {
        // Index 0x1FFF is address 0xFFFF, the sixteenth value of the FFF0H line; each line ends
        // with a space.
        ABOVChip& chip = Current();
        chip.ProgramImage()[0x1FFF] = 0xAB;
        platform::MemoryControls controls;
        chip.ShowProgram(controls, false);
        const QStringList lines = controls.lines(IDC_PROGRAM_LIST);
        QCOMPARE(lines.size(), 512);
        QVERIFY(lines.at(1).startsWith(QStringLiteral("E010H: 00 ")));
        QCOMPARE(lines.last(), QStringLiteral("FFF0H:") + QStringLiteral(" 00").repeated(15) + QStringLiteral(" AB "));
    }

    // Read together with dialogEdits, the rows fit this layout. In byte 1, bits 0–2 choose the
    // oscillation entry, bits 3–4 the reset entry, bit 5 lock, bit 6 sub-active and bit 7 the ONP
    // box; byte 0 bit 0 chooses the release entry. So 0x5B gives oscillation 3, reset 3 and
    // sub-active on. Oscillation 7 in 0xA7 has no entry, hence -1.
    void dialogShowsTheOptionBytes_data()
    {
        QTest::addColumn<int>("byte0");
        QTest::addColumn<int>("byte1");
        QTest::addColumn<int>("oscillation");
        QTest::addColumn<int>("reset");
        QTest::addColumn<int>("release");
        QTest::addColumn<bool>("lock");
        QTest::addColumn<bool>("subActive");
        QTest::addColumn<bool>("disableOnp");
        QTest::addColumn<QString>("text");
        QTest::newRow("0x5B") << 0x00 << 0x5B << 3 << 3 << 0 << false << true << false << "00 5B ";
        QTest::newRow("0xA1 0xA7") << 0xA1 << 0xA7 << -1 << 0 << 1 << true << false << true << "A1 A7 ";
    }

    void dialogShowsTheOptionBytes()
    {
        QFETCH(int, byte0);
        QFETCH(int, byte1);
        QFETCH(int, oscillation);
        QFETCH(int, reset);
        QFETCH(int, release);
        QFETCH(bool, lock);
        QFETCH(bool, subActive);
        QFETCH(bool, disableOnp);
        QFETCH(QString, text);
        ABOVChip& chip = Current(std::uint8_t(byte0), std::uint8_t(byte1));
        Cabov_configDlg dialog(chip);
        dialog.show();
        // The title is the model name followed by two spaces and Option.
        QCOMPARE(Text(dialog, Cabov_configDlg::kTitleId), QStringLiteral("ABOVTEST  Option"));
        QCOMPARE(List(dialog, 1084)->currentIndex(), oscillation);
        QCOMPARE(List(dialog, 1085)->currentIndex(), reset);
        QCOMPARE(List(dialog, 1086)->currentIndex(), release);
        QCOMPARE(Checked(dialog, 1078), lock);
        QCOMPARE(Checked(dialog, 1079), subActive);
        QCOMPARE(Checked(dialog, 1080), disableOnp);
        QCOMPARE(Text(dialog, 1107), text);
        QCOMPARE(List(dialog, 1084)->itemText(3), QStringLiteral("Crystal or Resonator"));
        // Only the first row saves a screenshot.
        if (byte1 == 0x5B)
            SaveScreenshot(dialog, QStringLiteral("abov_options.png"));
    }

    // A user's change, then OK: the option bytes take the working copy.
    void dialogEdits_data()
    {
        QTest::addColumn<int>("byte0");
        QTest::addColumn<int>("byte1");
        QTest::addColumn<int>("control");
        QTest::addColumn<int>("line");  // -1: a click
        QTest::addColumn<int>("after0");
        QTest::addColumn<int>("after1");
        QTest::newRow("8ms keeps byte 0's other bits") << 0xA4 << 0x00 << 1086 << 1 << 0xA5 << 0x00;
        QTest::newRow("64ms") << 0xFF << 0x00 << 1086 << 0 << 0xFE << 0x00;
        QTest::newRow("oscillation line 6") << 0x00 << 0xF8 << 1084 << 6 << 0x00 << 0xFE;
        QTest::newRow("reset line 2") << 0x00 << 0xE7 << 1085 << 2 << 0x00 << 0xF7;
        QTest::newRow("lock on") << 0x00 << 0x03 << 1078 << -1 << 0x00 << 0x23;
        QTest::newRow("sub-active off") << 0x00 << 0x5B << 1079 << -1 << 0x00 << 0x1B;
        QTest::newRow("ONP on") << 0x00 << 0x00 << 1080 << -1 << 0x00 << 0x80;
        // Oscillation 7 has no line: other changes keep it.
        QTest::newRow("no oscillation line, lock on") << 0x00 << 0x07 << 1078 << -1 << 0x00 << 0x27;
        QTest::newRow("no oscillation line, reset line 1") << 0x00 << 0x07 << 1085 << 1 << 0x00 << 0x0F;
    }

    void dialogEdits()
    {
        QFETCH(int, byte0);
        QFETCH(int, byte1);
        QFETCH(int, control);
        QFETCH(int, line);
        QFETCH(int, after0);
        QFETCH(int, after1);
        ABOVChip& chip = Current(std::uint8_t(byte0), std::uint8_t(byte1));
        platform::MemoryControls controls;
        // The hex text is checked inside the dialog before OK, so the preview must already show
        // the working copy.
        const QString text = QString::asprintf("%02X %02X ", after0, after1);
        // Registered before EditOptions, which opens the modal dialog this handler drives to its
        // OK button.
        WhenModal([control, line, text](platform::TemplateDialog& dialog) {
            if (line < 0)
                ClickControl(dialog.control(control));
            else
                ChooseEntry(List(dialog, control), line);
            QCOMPARE(Text(dialog, 1107), text);
            ClickControl(dialog.control(Cabov_configDlg::kOkId));
        });
        chip.EditOptions(controls);
        QCOMPARE(int(chip.OptionImage()[0]), after0);
        QCOMPARE(int(chip.OptionImage()[1]), after1);
        // After OK, the option text control shows the bytes behind a 00H: address prefix.
        QCOMPARE(controls.text(IDC_OPTION_TEXT), QStringLiteral("00H: ") + text);
    }

    void cancelKeepsTheOptionBytes()
    {
        ABOVChip& chip = Current(0x00, 0x5B);
        platform::MemoryControls controls;
        // The lock click and the oscillation choice change only the working copy; Cancel discards
        // them, so byte 1 stays 0x5B.
        WhenModal([](platform::TemplateDialog& dialog) {
            ClickControl(dialog.control(1078));
            ChooseEntry(List(dialog, 1084), 0);
            ClickControl(dialog.control(Cabov_configDlg::kCancelId));
        });
        chip.EditOptions(controls);
        QCOMPARE(int(chip.OptionImage()[1]), 0x5B);
    }
};

QTEST_MAIN(TestAbov)
#include "tst_abov.moc"
