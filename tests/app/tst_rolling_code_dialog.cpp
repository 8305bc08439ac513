/*
 * Each test fills catalogue row 0 and installs a chip through MakeChip, then RunDialog shows
 * CRollDlg and a callback clicks and types into it the way a user would. Afterwards the test reads
 * what the dialog left in g_RollingCode, its warning boxes and its result code. The data-driven
 * tests trace how OK checks the entries, which check's refusal comes first, and how text is split
 * into units. Because the dialog reads the chip and catalogue globals, MakeChip must run before
 * RunDialog. The last test checks ParseHexU64 on its own, without the dialog.
 */
#include "DownloadDialogFixture.h"

#include "app/dialogs/CRollDlg.h"

#include <QListWidget>
#include <QRadioButton>

using D = CRollDlg;

namespace {

// A chip of the selected row with its own program start address.
class StartAddressChip : public BaseChip {
public:
    // The start address goes to BaseChip. okChecksInOrder passes 0xE000 here, and the dialog then
    // refuses any address below it.
    explicit StartAddressChip(std::uint32_t start) : BaseChip(start) {}
    // Editing options does nothing, because these tests never open the options.
    void EditOptions(platform::Controls&) override {}

protected:
    // Reports success without reading the file, so no test depends on file contents.
    LoadResult LoadProgramFile(platform::Controls&, const ProgramFile&) override { return LoadOk; }
};

// Selects a catalogue row of `family` with `words` program words and makes
// a chip for it starting at `start`.
void MakeChip(int family, int words, std::uint32_t start)
{
    g_McuTypeCatalog.setText(MCU_Class, 0, QString::number(family));
    g_McuTypeCatalog.setText(ROM_Size, 0, QString::number(words));
    // Family 10 gets a 16-bit instruction width, which the dialog shows as 16-bit units: 0xFFFF
    // per unit and only two unit buttons. Every other family gets 8 bits.
    g_McuTypeCatalog.setText(MCU_InsWidth, 0, family == 10 ? QStringLiteral("16") : QStringLiteral("8"));
    g_nMcuIndex = 0;
    // Replaces any chip left from an earlier test or data row.
    g_pChip = std::make_unique<StartAddressChip>(start);
}

// Reads an edit box's text by its control id. The id must name a QLineEdit.
QString Text(platform::TemplateDialog& dialog, int id)
{
    return dialog.control<QLineEdit>(id)->text();
}

}  // namespace

class TestRollingCodeDialog : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and every data row, so stored rolling-code
    // values never carry over between cases.
    void init() { ResetWindowGlobals(); }

    void opensOffAndSwitchesOn()
    {
        DownloadDialogFixture fixture;
        MakeChip(20, 100, 0);
        RunDialog<CRollDlg>([](platform::TemplateDialog& shown) {
            QVERIFY(shown.control<QRadioButton>(D::IDC_DISABLE)->isChecked());
            for (int id : {D::IDC_ADDRESS, D::IDC_START_VALUE, D::IDC_END_VALUE, D::IDC_INCREMENT}) {
                QCOMPARE(Text(shown, id), QStringLiteral("0"));
                QVERIFY(!shown.control(id)->isEnabled());
            }
            // While off, the value ranges read 0x0, but the address range already spans the chip.
            QCOMPARE(LabelText(shown, D::IDC_START_RANGE), QStringLiteral("范围 0x00~0x0"));
            QCOMPARE(LabelText(shown, D::IDC_END_RANGE), QStringLiteral("范围 0x00~0x0"));
            QCOMPARE(LabelText(shown, D::IDC_ADDRESS_RANGE), QStringLiteral("范围 0x0000~0x0063"));

            ClickControl(shown.control(D::IDC_ENABLE));
            // Switching on selects one unit by default, so the start range becomes one 8-bit unit,
            // 0xFF.
            QVERIFY(shown.control<QRadioButton>(D::IDC_UNITS_1)->isChecked());
            QVERIFY(shown.control(D::IDC_ADDRESS)->isEnabled());
            QCOMPARE(LabelText(shown, D::IDC_START_RANGE), QStringLiteral("范围 0x00~0xFF"));
            ClickControl(shown.control(D::IDC_UNITS_3));
            // Three 8-bit units make 24 bits, so the range ends at 0xFFFFFF.
            QCOMPARE(LabelText(shown, D::IDC_END_RANGE), QStringLiteral("范围 0x00~0xFFFFFF"));
            ClickControl(shown.control(D::IDC_ENABLE));
            const auto* info = shown.control<QListWidget>(D::IDC_INFO);
            QCOMPARE(info->count(), 2);  // one more line for every switch to on
            QCOMPARE(info->item(1)->text(), QStringLiteral("The MCU_OTP Width 8 Bit"));
            SaveScreenshot(shown, QStringLiteral("CRollDlg.png"));
        });
    }

    void familyTenHasTwoSixteenBitUnits()
    {
        DownloadDialogFixture fixture;
        // A family-10 row, so each unit is 16 bits wide.
        MakeChip(10, 0x400, 0);
        RunDialog<CRollDlg>([](platform::TemplateDialog& shown) {
            ClickControl(shown.control(D::IDC_ENABLE));
            // One 16-bit unit gives the range 0xFFFF.
            QCOMPARE(LabelText(shown, D::IDC_START_RANGE), QStringLiteral("范围 0x00~0xFFFF"));
            QVERIFY(shown.control(D::IDC_UNITS_2)->isEnabled());
            // Only two 16-bit units are offered, which caps values at 32 bits.
            QVERIFY(!shown.control(D::IDC_UNITS_3)->isEnabled());
            QVERIFY(!shown.control(D::IDC_UNITS_4)->isEnabled());
        });
    }

    // Each row gives the family, the chip start address, the unit count, the four typed texts and
    // the expected warning. An empty warning means OK is accepted. With start 0xE000 and 0x2000
    // words, the address must lie between 0xE000 and 0xE000 + 0x2000 − units, which is 0xFFFF for
    // one unit.
    void okChecksInOrder_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("units");
        QTest::addColumn<QStringList>("texts");  // address, start, end, increment
        QTest::addColumn<QString>("refusal");
        const int e000 = 0xE000;
        // With nothing typed and start 0, the zero address passes, so the zero increment is what
        // gets refused.
        QTest::addRow("nothing typed") << 20 << 0 << 1 << QStringList{"0", "0", "0", "0"} << "滚动码增量不能为0！";
        // The same blank entries with start 0xE000 are refused for the address first, so the
        // address is checked before the increment.
        QTest::addRow("address below E000 first") << 20 << e000 << 1 << QStringList{"0", "0", "0", "0"}
                                                  << "滚动码地址超出范围！";
        QTest::addRow("E000") << 20 << e000 << 1 << QStringList{"E000", "0", "0", "1"} << "";
        QTest::addRow("FFFF one unit") << 20 << e000 << 1 << QStringList{"ffff", "0", "0", "1"} << "";
        // With two units, 0xFFFF + 1 = 0x10000 falls past the chip, while 0xFFFE on the next row
        // still fits.
        QTest::addRow("FFFF two units") << 20 << e000 << 2 << QStringList{"FFFF", "0", "0", "1"}
                                        << "滚动码地址超出范围！";
        QTest::addRow("FFFE two units") << 20 << e000 << 2 << QStringList{"FFFE", "0", "0", "1"} << "";
        QTest::addRow("DFFF") << 20 << e000 << 1 << QStringList{"DFFF", "0", "0", "1"} << "滚动码地址超出范围！";
        QTest::addRow("10000") << 20 << e000 << 1 << QStringList{"10000", "0", "0", "1"} << "滚动码地址超出范围！";
        // With start 0, the last address is 0x1FFF, and a value wider than 32 bits is still
        // refused as out of range.
        QTest::addRow("address above 32 bits") << 20 << 0 << 1 << QStringList{"100000000", "0", "0", "1"}
                                               << "滚动码地址超出范围！";
        // A 0x prefix is refused as a malformed address rather than read as hex.
        QTest::addRow("0x prefix") << 20 << 0 << 1 << QStringList{"0x10", "0", "0", "1"} << "滚动码地址有误！";
        QTest::addRow("blanks ignored") << 20 << 0 << 1 << QStringList{" 10 ", " 1 ", " 2 ", " +5 "} << "";
        QTest::addRow("empty values read 0") << 20 << 0 << 1 << QStringList{"0", "", "", "1"} << "";
        QTest::addRow("bad start") << 20 << 0 << 1 << QStringList{"0", "1G", "0", "1"} << "滚动码数据有误！";
        QTest::addRow("bad increment") << 20 << 0 << 1 << QStringList{"0", "0", "0", "5a"} << "滚动码增量有误！";
        // The increment is signed and must fit in −128 to 127, as the next three rows show.
        QTest::addRow("-128") << 20 << 0 << 1 << QStringList{"0", "0", "0", "-128"} << "";
        QTest::addRow("127") << 20 << 0 << 1 << QStringList{"0", "0", "0", "127"} << "";
        QTest::addRow("-129") << 20 << 0 << 1 << QStringList{"0", "0", "0", "-129"} << "滚动码增量超出范围！";
        QTest::addRow("128") << 20 << 0 << 1 << QStringList{"0", "0", "0", "128"} << "滚动码增量超出范围！";
        // A lone sign reads as 0, so it is refused as a zero increment, not as malformed.
        QTest::addRow("sign only") << 20 << 0 << 1 << QStringList{"0", "0", "0", "-"} << "滚动码增量不能为0！";
        QTest::addRow("value above one unit") << 20 << 0 << 1 << QStringList{"0", "100", "0", "1"}
                                              << "滚动码数据超出范围！";
        // Seventeen hex digits are beyond 64 bits. ParseHexU64 caps such text at all ones, and the
        // value is then refused as too large for two 16-bit units.
        QTest::addRow("seventeen digits") << 10 << 0 << 2 << QStringList{"0", "0", "10000000000000000", "1"}
                                          << "滚动码数据超出范围！";
        // A start value out of range is reported even though the increment is 0, so the range
        // check comes before the zero check.
        QTest::addRow("range before increment") << 20 << 0 << 1 << QStringList{"0", "100", "0", "0"}
                                                << "滚动码数据超出范围！";
        // Counting up from 0xFF can never reach 0x10, so this start and end pair is refused.
        QTest::addRow("counting up past the end") << 20 << 0 << 1 << QStringList{"0", "FF", "10", "1"}
                                                  << "滚动码数据有误！";
        QTest::addRow("counting down") << 20 << 0 << 1 << QStringList{"0", "FF", "10", "-1"} << "";
        QTest::addRow("counting down below the end") << 20 << 0 << 1 << QStringList{"0", "10", "FF", "-1"}
                                                     << "滚动码数据有误！";
    }

    void okChecksInOrder()
    {
        QFETCH(int, family);
        QFETCH(int, start);
        QFETCH(int, units);
        QFETCH(QStringList, texts);
        QFETCH(QString, refusal);
        DownloadDialogFixture fixture;
        // 0x2000 words with the row's start address fix the address window used in the data table.
        MakeChip(family, 0x2000, std::uint32_t(start));
        const int result = RunDialog<CRollDlg>([&](platform::TemplateDialog& shown) {
            ClickControl(shown.control(D::IDC_ENABLE));
            const int radios[] = {D::IDC_UNITS_1, D::IDC_UNITS_2, D::IDC_UNITS_3, D::IDC_UNITS_4};
            // The unit count runs from 1 to 4 and picks its radio button by index.
            ClickControl(shown.control(radios[units - 1]));
            const int edits[] = {D::IDC_ADDRESS, D::IDC_START_VALUE, D::IDC_END_VALUE, D::IDC_INCREMENT};
            for (int i = 0; i < 4; ++i)
                TypeText(shown, edits[i], texts[i]);
            ClickControl(shown.control(D::IDC_OK));
        });
        // A refusal shows exactly one box with that text, and an accepted OK shows none.
        QCOMPARE(fixture.desktop.messageTexts(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
        QCOMPARE(result, int(refusal.isEmpty() ? QDialog::Accepted : QDialog::Rejected));
        if (!refusal.isEmpty()) {
            QCOMPARE(fixture.desktop.messages().first().caption, QStringLiteral("警告"));
            // A refused OK stores nothing, so the unit count stays 0.
            QCOMPARE(g_RollingCode.m_nUnitCount, std::uint8_t(0));
        } else {
            QCOMPARE(g_RollingCode.m_nUnitCount, std::uint8_t(units));
        }
    }

    void okStoresTheUnits_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("units");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<quint32>>("startUnits");
        QTest::addColumn<QList<quint32>>("endUnits");
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("increment");
        // Hex text is split into 8-bit units starting from the lowest byte: 0x123456 becomes 0x56,
        // 0x34, 0x12, and the unused fourth unit is 0. The text "+5" stores as 5.
        QTest::addRow("three 8-bit units") << 20 << 3 << QStringList{"1f", "123456", "123456", "+5"}
                                           << QList<quint32>{0x56, 0x34, 0x12, 0} << QList<quint32>{0x56, 0x34, 0x12, 0}
                                           << 0x1F << 5;
        // With 16-bit units, 0xABCD1234 becomes 0x1234 followed by 0xABCD.
        QTest::addRow("two 16-bit units") << 10 << 2 << QStringList{"0", "0", "ABCD1234", "1"}
                                          << QList<quint32>{0, 0, 0, 0} << QList<quint32>{0x1234, 0xABCD, 0, 0}
                                          << 0 << 1;
        // 0x1FFF is the last address of a chip that starts at 0 with 0x2000 words.
        QTest::addRow("counting down") << 20 << 1 << QStringList{"1FFF", "FF", "10", "-1"}
                                       << QList<quint32>{0xFF, 0, 0, 0} << QList<quint32>{0x10, 0, 0, 0} << 0x1FFF
                                       << -1;
    }

    void okStoresTheUnits()
    {
        QFETCH(int, family);
        QFETCH(int, units);
        QFETCH(QStringList, texts);
        QFETCH(QList<quint32>, startUnits);
        QFETCH(QList<quint32>, endUnits);
        QFETCH(int, address);
        QFETCH(int, increment);
        DownloadDialogFixture fixture;
        MakeChip(family, 0x2000, 0);
        RunDialog<CRollDlg>([&](platform::TemplateDialog& shown) {
            ClickControl(shown.control(D::IDC_ENABLE));
            const int radios[] = {D::IDC_UNITS_1, D::IDC_UNITS_2, D::IDC_UNITS_3, D::IDC_UNITS_4};
            ClickControl(shown.control(radios[units - 1]));
            const int edits[] = {D::IDC_ADDRESS, D::IDC_START_VALUE, D::IDC_END_VALUE, D::IDC_INCREMENT};
            for (int i = 0; i < 4; ++i)
                TypeText(shown, edits[i], texts[i]);
            ClickControl(shown.control(D::IDC_OK));
        });
        QCOMPARE(g_RollingCode.m_nUnitCount, std::uint8_t(units));
        QCOMPARE(g_RollingCode.m_nAddress, std::uint32_t(address));
        QCOMPARE(QList<quint32>(g_RollingCode.m_StartUnits.begin(), g_RollingCode.m_StartUnits.end()), startUnits);
        QCOMPARE(QList<quint32>(g_RollingCode.m_EndUnits.begin(), g_RollingCode.m_EndUnits.end()), endUnits);
        QCOMPARE(int(g_RollingCode.m_nIncrement), increment);
    }

    void reopensWithTheStoredValues()
    {
        DownloadDialogFixture fixture;
        MakeChip(10, 0x2000, 0);
        // Stored values with a nonzero unit count make the dialog open switched on.
        g_RollingCode.m_nUnitCount = 2;
        g_RollingCode.m_nAddress = 0x1A;
        g_RollingCode.m_StartUnits = {0x1234, 0xABCD, 0, 0};
        g_RollingCode.m_EndUnits = {0xFFFF, 0xFFFF, 0, 0};
        g_RollingCode.m_nIncrement = -2;
        RunDialog<CRollDlg>([](platform::TemplateDialog& shown) {
            QVERIFY(shown.control<QRadioButton>(D::IDC_ENABLE)->isChecked());
            QVERIFY(shown.control<QRadioButton>(D::IDC_UNITS_2)->isChecked());
            QCOMPARE(Text(shown, D::IDC_ADDRESS), QStringLiteral("1A"));
            // Units are joined highest first in uppercase hex: 0xABCD and 0x1234 give ABCD1234.
            QCOMPARE(Text(shown, D::IDC_START_VALUE), QStringLiteral("ABCD1234"));
            QCOMPARE(Text(shown, D::IDC_END_VALUE), QStringLiteral("FFFFFFFF"));
            QCOMPARE(Text(shown, D::IDC_INCREMENT), QStringLiteral("-2"));
            // Two 16-bit units give a 32-bit range.
            QCOMPARE(LabelText(shown, D::IDC_END_RANGE), QStringLiteral("范围 0x00~0xFFFFFFFF"));
            // Opening already on writes one info line.
            QCOMPARE(shown.control<QListWidget>(D::IDC_INFO)->count(), 1);
        });
    }

    void offOrCancel()
    {
        DownloadDialogFixture fixture;
        MakeChip(20, 100, 0);
        g_RollingCode.m_nUnitCount = 1;
        g_RollingCode.m_nIncrement = 1;
        g_RollingCode.m_EndUnits = {5, 0, 0, 0};
        // Cancel keeps the stored values even after the user clicks the off button.
        QCOMPARE(RunDialog<CRollDlg>([](platform::TemplateDialog& shown) {
                     ClickControl(shown.control(D::IDC_DISABLE));
                     ClickControl(shown.control(D::IDC_CANCEL));
                 }),
                 int(QDialog::Rejected));
        QCOMPARE(g_RollingCode.m_EndUnits[0], 5u);
        // OK while off clears the unit count, the end units and the increment.
        QCOMPARE(RunDialog<CRollDlg>([](platform::TemplateDialog& shown) {
                     ClickControl(shown.control(D::IDC_DISABLE));
                     ClickControl(shown.control(D::IDC_OK));
                 }),
                 int(QDialog::Accepted));
        QCOMPARE(g_RollingCode.m_nUnitCount, std::uint8_t(0));
        QCOMPARE(g_RollingCode.m_EndUnits[0], 0u);
        QCOMPARE(int(g_RollingCode.m_nIncrement), 0);
    }

    void parseHex_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qulonglong>("value");
        // Empty text reads 0, and hex digits are read in either case.
        QTest::addRow("empty") << "" << qulonglong(0);
        QTest::addRow("mixed case") << "aBcD" << qulonglong(0xABCD);
        QTest::addRow("sixteen digits") << "FFFFFFFFFFFFFFFF" << qulonglong(0xFFFFFFFFFFFFFFFF);
        // Leading zeros do not count toward the 16-digit limit.
        QTest::addRow("leading zeros") << "00000000000000000001" << qulonglong(1);
        // Seventeen significant digits cap at all ones instead of wrapping.
        QTest::addRow("seventeen digits") << "10000000000000000" << qulonglong(0xFFFFFFFFFFFFFFFF);
    }

    void parseHex()
    {
        QFETCH(QString, text);
        QFETCH(qulonglong, value);
        QCOMPARE(qulonglong(ParseHexU64(text)), value);
    }
};

QTEST_MAIN(TestRollingCodeDialog)
#include "tst_rolling_code_dialog.moc"
