/*
 * Drives the package dialog, the offline writer configuration dialog and the socket hints against
 * catalogue rows loaded by DownloadDialogFixture. The tests check what each dialog shows when it
 * opens and what it writes to g_OfflineSettings, g_nPackageIndex and the chip's step flags. Each
 * test picks a row with selectRow, sets globals, then runs a dialog modally. WhenModal or
 * RunDialog passes a callback that acts on the shown dialog, and the stored values are checked
 * after the dialog returns. Row 0 has a single package, row 1 several and row 2 none, and the
 * tests depend on that.
 */
#include "DownloadDialogFixture.h"

#include "app/dialogs/CPackagingDlg.h"
#include "app/dialogs/CWriterConfigDlg.h"

#include <QCheckBox>
#include <QComboBox>

using D = CWriterConfigDlg;

namespace {

QComboBox* List(platform::TemplateDialog& dialog, int id)
{
    return dialog.control<QComboBox>(id);
}

bool Checked(platform::TemplateDialog& dialog, int id)
{
    return dialog.control<QCheckBox>(id)->isChecked();
}

// Works for any control type, unlike the two typed helpers above.
bool Enabled(platform::TemplateDialog& dialog, int id)
{
    return dialog.control(id)->isEnabled();
}

}  // namespace

class TestPackageDialogs : public QObject {
    Q_OBJECT

private slots:
    // Each test starts from ResetWindowGlobals and then sets the g_OfflineSettings fields it needs
    // before opening a dialog.
    void init() { ResetWindowGlobals(); }

    void packagingPreselectsTheOnlyPackage()
    {
        DownloadDialogFixture fixture;
        fixture.selectRow(0);
        // DIP8 is not among row 0's packages, yet row 0's only package, SOP8, is preselected and
        // g_nPackageIndex is 0 before any click; OK then stores the name and the info 8,1,8.
        g_OfflineSettings.m_strPackageName = QStringLiteral("DIP8");
        CPackagingDlg dialog;
        WhenModal([](platform::TemplateDialog& shown) {
            QCOMPARE(List(shown, CPackagingDlg::IDC_PACKAGE_LIST)->currentText(), QStringLiteral("SOP8"));
            QCOMPARE(LabelText(shown, CPackagingDlg::IDC_PACKAGE_NOTES), QStringLiteral("VDD=1\r\nVSS=8\r\n"));
            QCOMPARE(g_nPackageIndex, 0);
            SaveScreenshot(shown, QStringLiteral("CPackagingDlg.png"));
            ClickControl(shown.control(CPackagingDlg::IDC_OK));
        });
        QCOMPARE(dialog.DoModal(), int(QDialog::Accepted));
        QCOMPARE(g_OfflineSettings.m_strPackageName, QStringLiteral("SOP8"));
        QCOMPARE(g_OfflineSettings.m_strPackageInfo, QStringLiteral("8,1,8"));
        QCOMPARE(g_nPackageIndex, 0);
    }

    void packagingFindsTheNameIgnoringCaseAndCancelClearsTheIndex()
    {
        DownloadDialogFixture fixture;
        fixture.selectRow(1);
        // tssop8 matches entry 3 without regard to case; choosing entry 1 sets the index at once,
        // and Cancel puts it back to -1, leaves the info empty and keeps the stored name.
        g_OfflineSettings.m_strPackageName = QStringLiteral("tssop8");
        CPackagingDlg dialog;
        WhenModal([](platform::TemplateDialog& shown) {
            QCOMPARE(List(shown, CPackagingDlg::IDC_PACKAGE_LIST)->currentIndex(), 3);
            QCOMPARE(LabelText(shown, CPackagingDlg::IDC_PACKAGE_NOTES), QString());
            ChooseEntry(List(shown, CPackagingDlg::IDC_PACKAGE_LIST), 1);
            QCOMPARE(g_nPackageIndex, 1);
            QVERIFY(LabelText(shown, CPackagingDlg::IDC_PACKAGE_NOTES).endsWith(QStringLiteral("加104电容！")));
            SaveScreenshot(shown, QStringLiteral("CPackagingDlg_msop.png"));
            ClickControl(shown.control(CPackagingDlg::IDC_CANCEL));
        });
        QCOMPARE(dialog.DoModal(), int(QDialog::Rejected));
        QCOMPARE(g_nPackageIndex, -1);
        QCOMPARE(g_OfflineSettings.m_strPackageName, QStringLiteral("tssop8"));
        QCOMPARE(g_OfflineSettings.m_strPackageInfo, QString());
    }

    // Row 1 has packages but none named QFN32, and row 2 has none; both open with nothing
    // selected.
    void packagingOkWithoutChoiceStaysOpen_data()
    {
        QTest::addColumn<int>("row");
        QTest::addRow("no name matches") << 1;
        QTest::addRow("no packages") << 2;
    }

    void packagingOkWithoutChoiceStaysOpen()
    {
        QFETCH(int, row);
        DownloadDialogFixture fixture;
        fixture.selectRow(row);
        g_OfflineSettings.m_strPackageName = QStringLiteral("QFN32");
        CPackagingDlg dialog;
        bool stayedOpen = false;
        WhenModal([&](platform::TemplateDialog& shown) {
            ClickControl(shown.control(CPackagingDlg::IDC_OK));
            // Read right after OK: a refused OK leaves the dialog visible after showing the
            // prompt, and Escape then closes it as rejected.
            stayedOpen = shown.isVisible();
            QTest::keyClick(&shown, Qt::Key_Escape);
        });
        QCOMPARE(dialog.DoModal(), int(QDialog::Rejected));
        QVERIFY(stayedOpen);
        QCOMPARE(fixture.desktop.messageTexts(), QStringList{"请选择芯片封装！"});
        QCOMPARE(fixture.desktop.messages().first().caption, QStringLiteral("提示"));
        QCOMPARE(g_nPackageIndex, -1);
        QCOMPARE(g_OfflineSettings.m_strPackageName, QStringLiteral("QFN32"));
    }

    void socketHints_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("subtype");
        QTest::addColumn<QStringList>("boxes");
        const QString capacitor = QStringLiteral("若使用机台烧录，需靠近芯片电源地之间加104电容！");
        QTest::addRow("11/1") << 11 << 1 << QStringList{capacitor};
        QTest::addRow("11/3") << 11 << 3 << QStringList{capacitor};
        QTest::addRow("11/2") << 11 << 2 << QStringList();
        QTest::addRow("12/4") << 12 << 4 << QStringList{"请使用K204烧录座！"};
        QTest::addRow("12/3") << 12 << 3 << QStringList();
        QTest::addRow("20/4") << 20 << 4 << QStringList();
    }

    void socketHints()
    {
        QFETCH(int, family);
        QFETCH(int, subtype);
        QFETCH(QStringList, boxes);
        DownloadDialogFixture fixture;
        // Row 0's class and subclass are overwritten and g_nMcuIndex points at row 0, so the hints
        // are judged from these two values.
        g_McuTypeCatalog.setText(MCU_Class, 0, QString::number(family));
        g_McuTypeCatalog.setText(MCU_SubClass, 0, QString::number(subtype));
        g_nMcuIndex = 0;
        ShowSocketHints();
        QCOMPARE(fixture.desktop.messageTexts(), boxes);
        // Every box that appears has the same caption.
        for (const auto& message : fixture.desktop.messages())
            QCOMPARE(message.caption, QStringLiteral("提示！"));
    }

    void offlineDialogOpensFromTheRecords()
    {
        DownloadDialogFixture fixture;
        fixture.selectRow(0);  // steps offered 0xFE, selected 0x36
        ProgrammerStatus status;
        // Only the image flags are set; the other status fields keep their default values.
        status.m_wImageFlags = 0x0800;
        SetProgrammerStatus(status);
        RunDialog<CWriterConfigDlg>([](platform::TemplateDialog& shown) {
            QCOMPARE(List(shown, D::IDC_VOLTAGE)->currentText(), QStringLiteral("5v"));
            QCOMPARE(List(shown, D::IDC_SPEED)->currentText(), QStringLiteral("正常"));
            // Mode and channel count open unselected, which is why the first OK in the next test
            // is refused.
            QCOMPARE(List(shown, D::IDC_MODE)->currentIndex(), -1);
            QCOMPARE(List(shown, D::IDC_CHANNELS)->currentIndex(), -1);
            QVERIFY(Enabled(shown, D::IDC_CHANNELS));
            QCOMPARE(List(shown, D::IDC_IMAGE_NUMBER)->currentText(), QStringLiteral("0"));
            QCOMPARE(List(shown, D::IDC_IMAGE_NUMBER)->count(), 16);
            QVERIFY(!Checked(shown, D::IDC_LIMIT));
            QVERIFY(!Enabled(shown, D::IDC_LIMIT_COUNT));
            QVERIFY(!Checked(shown, D::IDC_NO_UPLOAD));
            QVERIFY(!Checked(shown, D::IDC_NO_READ_OUT));
            QVERIFY(Checked(shown, D::IDC_BEEPER));  // from the programmer's stored flags
            // Offered steps 0xFE enable all seven boxes; selected 0x36 has bits 1, 2, 4 and 5 set,
            // which checks boxes 0, 1, 3 and 4, so box k matches bit k+1.
            const bool steps[] = {true, true, false, true, true, false, false};
            for (int k = 0; k < 7; ++k) {
                QVERIFY(Enabled(shown, D::IDC_FIRST_STEP + k));
                QCOMPARE(Checked(shown, D::IDC_FIRST_STEP + k), steps[k]);
            }
            SaveScreenshot(shown, QStringLiteral("CWriterConfigDlg.png"));
        });
    }

    void offlineOkRefusesInOrderThenStores()
    {
        DownloadDialogFixture fixture;
        fixture.selectRow(0);
        // OK is pressed three times: it is refused first for the missing mode, then for the
        // missing channel count, and the third press, with both chosen, accepts; each refusal
        // shows one box.
        const int result = RunDialog<CWriterConfigDlg>([&fixture](platform::TemplateDialog& shown) {
            ClickControl(shown.control(1));
            ChooseEntry(List(shown, D::IDC_MODE), 0);
            ClickControl(shown.control(1));
            ChooseEntry(List(shown, D::IDC_CHANNELS), 2);
            QCOMPARE(fixture.desktop.messageTexts(),
                     QStringList({"请选择烧录方式！", "请选择自动烧录的通道个数！"}));
            ClickControl(shown.control(1));
        });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(fixture.desktop.messages().size(), 2);
        // Mode entry 0 stores 0x55 and channel entry 2 stores 3; the low byte of the flags 0x0736
        // equals the row's selected steps 0x36.
        QCOMPARE(g_OfflineSettings.m_nMode, 0x55u);
        QCOMPARE(g_OfflineSettings.m_nChannelCount, 3u);
        QCOMPARE(g_OfflineSettings.m_wOfflineFlags, std::uint16_t(0x0736));
        QCOMPARE(g_OfflineSettings.m_strPackageName, QStringLiteral("SOP8"));
        QCOMPARE(g_OfflineSettings.m_strPackageInfo, QStringLiteral("8,1,8"));
        QCOMPARE(g_nPackageIndex, 0);
    }

    void offlineSettingsAsTheUserSetsThem()
    {
        DownloadDialogFixture fixture;
        fixture.selectRow(0);
        const int result = RunDialog<CWriterConfigDlg>([](platform::TemplateDialog& shown) {
            ClickControl(shown.control(D::IDC_LIMIT));
            QVERIFY(Enabled(shown, D::IDC_LIMIT_COUNT));
            // The spaces around 25 are trimmed, since the stored count is 25 and the reopened
            // field reads 25.
            TypeText(shown, D::IDC_LIMIT_COUNT, QStringLiteral(" 25 "));
            for (int id : {D::IDC_NO_UPLOAD, D::IDC_NO_READ_OUT, D::IDC_BEEPER, D::IDC_FIRST_STEP + 4,
                           D::IDC_FIRST_STEP + 5})
                ClickControl(shown.control(id));
            ChooseEntry(List(shown, D::IDC_MODE), 1);
            // Mode entry 1 turns the channel list off, and the channel count is then stored as 0.
            QVERIFY(!Enabled(shown, D::IDC_CHANNELS));
            ChooseEntry(List(shown, D::IDC_VOLTAGE), 1);
            ChooseEntry(List(shown, D::IDC_SPEED), 1);
            ClickControl(shown.control(1));
        });
        QCOMPARE(result, int(QDialog::Accepted));
        // Limit, bit 9 kept, beeper; steps check ID, erase, program, rolling code.
        QCOMPARE(g_OfflineSettings.m_wOfflineFlags, std::uint16_t(0x0A57));
        // 0x56 is the row's 0x36 with box 4 cleared (bit 5 off, giving 0x16) and box 5 set (bit 6
        // on, giving 0x56).
        QCOMPARE(g_pChip->m_wSteps, StepFlags(0x56));
        QCOMPARE(g_OfflineSettings.m_nLimitCount, 25u);
        // Mode entry 1 stores 0xAA; voltage and speed entry 1 each store 1.
        QCOMPARE(g_OfflineSettings.m_nMode, 0xAAu);
        QCOMPARE(g_OfflineSettings.m_nChannelCount, 0u);  // not needed for manual programming
        QCOMPARE(g_OfflineSettings.m_nVoltage, std::uint8_t(1));
        QCOMPARE(g_OfflineSettings.m_nSpeed, std::uint8_t(1));

        RunDialog<CWriterConfigDlg>([](platform::TemplateDialog& shown) {
            QVERIFY(!Enabled(shown, D::IDC_CHANNELS));
            QCOMPARE(List(shown, D::IDC_MODE)->currentIndex(), 1);
            QCOMPARE(List(shown, D::IDC_VOLTAGE)->currentText(), QStringLiteral("3.3v"));
            QVERIFY(Checked(shown, D::IDC_LIMIT));
            QCOMPARE(shown.control<QLineEdit>(D::IDC_LIMIT_COUNT)->text(), QStringLiteral("25"));
            QVERIFY(Checked(shown, D::IDC_NO_UPLOAD));
            // The rolling-code box follows the rolling code, which is off.
            QVERIFY(!Checked(shown, D::IDC_FIRST_STEP + 5));
        });
    }

    void offlineRefusesALimitThatIsNoNumber()
    {
        DownloadDialogFixture fixture;
        fixture.selectRow(0);
        const int result = RunDialog<CWriterConfigDlg>([](platform::TemplateDialog& shown) {
            ChooseEntry(List(shown, D::IDC_MODE), 1);
            ClickControl(shown.control(D::IDC_LIMIT));
            // 12a is not a number, so OK shows the prompt and the dialog ends rejected; the flags
            // read 0x0700 with a clear low byte, unlike after the accepted OKs above.
            TypeText(shown, D::IDC_LIMIT_COUNT, QStringLiteral("12a"));
            ClickControl(shown.control(1));
        });
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(fixture.desktop.messageTexts(), QStringList{"请输入一个正整数。"});
        QCOMPARE(g_OfflineSettings.m_wOfflineFlags, std::uint16_t(0x0700));
        QCOMPARE(g_OfflineSettings.m_strPackageName, QStringLiteral("SOP8"));  // stored before the refusal
    }

    void offlineProtectedProjectForcesTheBans()
    {
        DownloadDialogFixture fixture;
        fixture.selectRow(0);
        // A protected project locks the limit, both ban boxes and the count field, with the limit
        // forced on and the count set to 10.
        g_bProtectedProject = 1;
        const int result = RunDialog<CWriterConfigDlg>([](platform::TemplateDialog& shown) {
            for (int id : {D::IDC_LIMIT, D::IDC_NO_UPLOAD, D::IDC_NO_READ_OUT, D::IDC_LIMIT_COUNT})
                QVERIFY(!Enabled(shown, id));
            QVERIFY(Checked(shown, D::IDC_LIMIT));
            QCOMPARE(shown.control<QLineEdit>(D::IDC_LIMIT_COUNT)->text(), QStringLiteral("10"));
            ChooseEntry(List(shown, D::IDC_MODE), 1);
            ClickControl(shown.control(1));
        });
        QCOMPARE(result, int(QDialog::Accepted));
        // The mask 0x0501 keeps bit 0 and bits 8 and 10; only bit 0 is set here, whatever the ban
        // boxes showed.
        QCOMPARE(g_OfflineSettings.m_wOfflineFlags & 0x0501, 0x0001);
        QCOMPARE(g_OfflineSettings.m_nLimitCount, 10u);
    }

    void offlineListsWriteAtOnceAlsoWhenCancelled()
    {
        DownloadDialogFixture fixture;
        fixture.selectRow(1);
        const int result = RunDialog<CWriterConfigDlg>([](platform::TemplateDialog& shown) {
            // Choices in the image number and package lists are stored as soon as they are made:
            // after closing without OK, the image number is 7 and the index is 1, while the
            // package name stays empty.
            ChooseEntry(List(shown, D::IDC_IMAGE_NUMBER), 7);
            ChooseEntry(List(shown, D::IDC_PACKAGE_LIST), 1);
            QVERIFY(LabelText(shown, D::IDC_PACKAGE_NOTES).startsWith(QStringLiteral("L2\r\nL3\r\nL4\r\n")));
            SaveScreenshot(shown, QStringLiteral("CWriterConfigDlg_msop.png"));
        });
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(g_OfflineSettings.m_nImageNumber, 7u);
        QCOMPARE(g_nPackageIndex, 1);
        QCOMPARE(g_OfflineSettings.m_strPackageName, QString());
    }

    void offlineRowWithoutPackagesIsRefused()
    {
        DownloadDialogFixture fixture;
        // Row 2 has no packages, so each of the two OK presses is refused with the same prompt.
        fixture.selectRow(2);
        RunDialog<CWriterConfigDlg>([](platform::TemplateDialog& shown) {
            ChooseEntry(List(shown, D::IDC_MODE), 1);
            ClickControl(shown.control(1));
            ClickControl(shown.control(1));
        });
        QCOMPARE(fixture.desktop.messageTexts(), QStringList({"请选择芯片封装！", "请选择芯片封装！"}));
    }

    void offlineRollingCodeStepFollowsTheRollingCode()
    {
        DownloadDialogFixture fixture;
        fixture.selectRow(0);
        // 0x76 includes bit 6, the rolling-code box; with no rolling code set up, that box opens
        // unchecked and OK clears bit 6, leaving 0x36.
        g_pChip->m_wSteps = 0x76;
        RunDialog<CWriterConfigDlg>([](platform::TemplateDialog& shown) {
            QVERIFY(!Checked(shown, D::IDC_FIRST_STEP + 5));
            ChooseEntry(List(shown, D::IDC_MODE), 1);
            ClickControl(shown.control(1));
        });
        QCOMPARE(g_pChip->m_wSteps, StepFlags(0x36));
        // With one rolling code unit, the same box opens checked.
        g_RollingCode.m_nUnitCount = 1;
        RunDialog<CWriterConfigDlg>([](platform::TemplateDialog& shown) { QVERIFY(Checked(shown, D::IDC_FIRST_STEP + 5)); });
    }
};

QTEST_MAIN(TestPackageDialogs)
#include "tst_package_dialogs.moc"
