/*
 * Checks the ISP 8051 chip classes and their option dialogs: C1527_configDlg for Chip_VQ1527 and
 * C1619_configDlg for Chip_VQ1619. Chips are built through the class table and factory from a
 * catalogue row; option bytes 30 and 31 carry every setting the dialog edits. The dialog loads
 * those two bytes into the shared working copy g_C51OptionCopy on opening, rewrites the copy on
 * each user click, and writes it to the option image only on OK. Other cases cover the option
 * checksum, the lock step taken from byte 31, ResetImage, and the read-back rules that may hide
 * the program or swap in a stored checksum once g_bReadFromChip is set.
 */
#include "chip/catalogue/McuTypeCatalog.h"
#include "chip/core/ChipClassTable.h"
#include "chip/core/ChipFactory.h"
#include "chip/core/WorkbenchState.h"
#include "chip/families/c51/C1527_configDlg.h"
#include "chip/families/c51/C1619_configDlg.h"
#include "chip/families/c51/C51IspChips.h"
#include "chip/families/c51/C51OptionCopy.h"
#include "platform/MemoryControls.h"
#include "platform/ScriptedDesktop.h"

#include "tests/support/CatalogueRow.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <numeric>

namespace {

// Every row uses 64 program bytes, so a counted image sums to 64 x 65 / 2 = 2080.
constexpr int kRomBytes = 64;

// A catalogue row of family 51: 64 program bytes, `option` option bytes, 16 data bytes.
void SelectRow(int subtype, int option = 32)
{
    // The option size defaults to 32 because the ISP classes keep their settings in option bytes
    // 30 and 31.
    SelectCatalogueRow({.model = QStringLiteral("VQTEST"), .subtype = subtype, .rom = kRomBytes, .option = option,
                        .eeprom = 16});
    g_bMcuSelected = true;
}

// The class of the row's subtype, built as the factory does; option bytes 30 and 31 set.
std::unique_ptr<BaseChip> BuildIspChip(int subtype, std::uint8_t byte30 = 0, std::uint8_t byte31 = 0)
{
    // ResetImage zeroes the option image, so only bytes 30 and 31 hold nonzero values afterwards;
    // the result is null when no class row matches or BuildChip refuses the row.
    SelectRow(subtype);
    const ChipClassRow* row = FindChipClassRow(51, subtype);
    if (!row)
        return nullptr;
    std::unique_ptr<BaseChip> chip = BuildChip(*row);
    if (chip) {
        chip->ResetImage();
        chip->OptionImage()[30] = byte30;
        chip->OptionImage()[31] = byte31;
    }
    return chip;
}

bool IsVq1619(int subtype)
{
    return subtype == 6 || subtype == 18;
}

// The chip's option dialog, opened without running it.
std::unique_ptr<IspOptionDialog> OpenDialog(BaseChip& chip)
{
    std::unique_ptr<IspOptionDialog> dialog;
    // Chip_VQ1619 is tested first; every other chip is taken as Chip_VQ1527, and the reference
    // dynamic_cast throws std::bad_cast for any other class.
    if (auto* vq1619 = dynamic_cast<Chip_VQ1619*>(&chip))
        dialog = std::make_unique<C1619_configDlg>(*vq1619);
    else
        dialog = std::make_unique<C1527_configDlg>(dynamic_cast<Chip_VQ1527&>(chip));
    // show, not exec, keeps the dialog non-modal so the case can click it and inspect it directly.
    dialog->show();
    return dialog;
}

// In a list of clicks: no radio of the ISP area checked from here on.
constexpr int kClearIspArea = -1;

int IspAreaFirst(const BaseChip& chip)
{
    // Returns the id of the first ISP-area radio; checkedRadio counts from this id, so 0 is the
    // first radio.
    return dynamic_cast<const Chip_VQ1619*>(&chip) ? 1253 : 1216;
}

// A user's click: on the indicator of a check box or radio, in the middle of a push button.
void Click(QWidget* control)
{
    // QVERIFY2 inside a void helper returns from the helper only, and the caller goes on after the
    // recorded failure.
    QVERIFY2(control, "no such control");
    const bool indicator = qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control);
    // Check boxes and radios are clicked six pixels from their left edge, on the indicator, rather
    // than at the centre of their text.
    const QPoint at = indicator ? QPoint(6, control->height() / 2) : control->rect().center();
    QTest::mouseClick(control, Qt::LeftButton, {}, at);
}

bool Checked(const platform::TemplateDialog& dialog, int id)
{
    auto* box = dialog.control<QCheckBox>(id);
    return box && box->isChecked();
}

QString LabelText(const platform::TemplateDialog& dialog, int id)
{
    auto* label = dialog.control<QLabel>(id);
    return label ? label->text() : QString();
}

// Index 0 of the working copy mirrors option byte 30 and index 1 mirrors byte 31, as
// dialogShowsOptionBytes checks.
std::uint8_t CopyByte(int index)
{
    return g_C51OptionCopy[std::size_t(index)];
}

// Runs `act` on the modal dialog once it is up.
void WhenModal(std::function<void(platform::TemplateDialog&)> act)
{
    // EditOptions blocks in the modal dialog's loop, so the action waits on a zero-delay timer and
    // re-arms itself until a modal dialog is active.
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<platform::TemplateDialog*>(QApplication::activeModalWidget());
        if (dialog)
            act(*dialog);
        else
            WhenModal(act);
    });
}

void SaveScreenshot(QWidget& widget, const QString& name)
{
    // The screenshot directory comes from a build-time macro and is created on first use.
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    QVERIFY(widget.grab().save(QStringLiteral(SCREENSHOT_DIR "/") + name));
}

// One line per 16 bytes, so 64 bytes give four lines from "0000H: " to "0030H: ", each followed by
// sixteen "FF ".
QStringList BlankListing(int romBytes)
{
    QStringList lines;
    for (int k = 0; k < romBytes / 16; ++k)
        lines << QString::asprintf("%04XH: ", 16 * k) + QStringLiteral("FF ").repeated(16);
    return lines;
}

void FillCounting(std::span<std::uint8_t> image)
{
    // Index i holds i + 1, so a 64-byte image runs 01..40 and a wider image keeps counting,
    // wrapping past 255.
    std::iota(image.begin(), image.end(), std::uint8_t(1));
}

// A chip that counts the stores its dialog asks for.
class CountingVq1527 : public Chip_VQ1527 {
public:
    // Counts each call by direction, then forwards it unchanged, so the real loading and storing
    // still happen.
    void SyncIspOptionDialog(C1527_configDlg& dialog, bool toDialog) override
    {
        (toDialog ? loads : stores) += 1;
        Chip_VQ1527::SyncIspOptionDialog(dialog, toDialog);
    }
    int loads = 0;
    int stores = 0;
};

}  // namespace

class TestC51Isp : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // The working copy is reset too, so clicks from one case can't carry into the next.
        ResetWorkbenchState();
        g_C51OptionCopy.fill(0);
    }

    void shippedModelsBuildTheirClasses_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("vq1619");
        QTest::addRow("VQ1527") << "VQ1527" << false;
        QTest::addRow("VQ1527A") << "VQ1527A" << false;
        QTest::addRow("VQ1527B") << "VQ1527B" << false;
        QTest::addRow("VQ1527C") << "VQ1527C" << false;
        QTest::addRow("VQ1619") << "VQ1619" << true;
        QTest::addRow("VQ1619A") << "VQ1619A" << true;
    }

    void shippedModelsBuildTheirClasses()
    {
        QFETCH(QString, model);
        QFETCH(bool, vq1619);
        LoadMcuTypeCatalog(QStringLiteral(RESOURCES_DIR));
        int row = 0;
        // A linear search by model name; the QVERIFY fails the case when the shipped catalogue
        // lacks the model.
        while (row < g_nMcuTypeCount && g_McuTypeCatalog.text(MCU_Model, row) != model)
            ++row;
        QVERIFY(row < g_nMcuTypeCount);
        g_nMcuIndex = row;
        g_bMcuSelected = true;

        platform::MemoryControls window;
        BaseChip* chip = CreateChipForSelectedType(window);
        QVERIFY(chip);
        // The two typeid checks make the factory produce the exact class, not a subclass.
        QCOMPARE(typeid(*chip) == typeid(Chip_VQ1619), vq1619);
        QCOMPARE(typeid(*chip) == typeid(Chip_VQ1527), !vq1619);
        QCOMPARE(chip->m_wStepMask, StepFlags(0x003E));
        QCOMPARE(chip->m_wSteps, StepFlags(0x0036));
        QCOMPARE(chip->OptionByteCount(), 32);
        // The global chip slot is cleared so no factory-built chip outlives the case.
        g_pChip.reset();
    }

    void smallOptionAreaIsRefused()
    {
        platform::ScriptedDesktop desktop;
        for (int subtype : {2, 6}) {
            // 31 option bytes are one short of byte 31, so both classes refuse the row and each
            // attempt shows the same error.
            SelectRow(subtype, 31);
            QVERIFY(!BuildChip(*FindChipClassRow(51, subtype)));
        }
        const QString text = QStringLiteral("型号VQTEST的存储区大小与其芯片类不符，无法创建芯片对象！");
        QCOMPARE(desktop.messageTexts(), QStringList({text, text}));
        QCOMPARE(desktop.messages().first().caption, QStringLiteral("错误！"));
    }

    void templateTexts_data()
    {
        QTest::addColumn<int>("subtype");
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<QStringList>("texts");
        // Ids shared by both dialogs come first; each row then appends its own ISP-area radios and
        // OK and Cancel buttons, plus the strong-drive box for C1619.
        const QList<int> shared{1076, 1078, 1079, 1080, 1130, 1081};
        const QStringList sharedTexts{"Option Words",          "Enable User code Protection", "Enable Reset",
                                      "Enable Hard Lock",      "Enable ISP Protection",       "ISP area"};
        QTest::addRow("C1527_configDlg") << 2 << shared + QList<int>{1216, 1217, 1218, 1219, 1208, 1097}
                                         << sharedTexts + QStringList{"4 K", "2 K", "1 K", "1 K", "确定", "取消"};
        QTest::addRow("C1619_configDlg")
            << 6 << shared + QList<int>{1181, 1253, 1254, 1255, 1256, 1257, 1258}
            << sharedTexts
                + QStringList{"Enable Strong Drive Port", "3.5 K", "1.5 K", "512 bytes", "7.5 K", "确定", "取消"};
    }

    void templateTexts()
    {
        QFETCH(int, subtype);
        QFETCH(QList<int>, ids);
        QFETCH(QStringList, texts);
        std::unique_ptr<BaseChip> chip = BuildIspChip(subtype);
        std::unique_ptr<IspOptionDialog> dialog = OpenDialog(*chip);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("选项设定"));
        QCOMPARE(LabelText(*dialog, 1083), QStringLiteral("VQTEST  Option"));
        for (int i = 0; i < ids.size(); ++i) {
            QWidget* control = dialog->control(ids[i]);
            QVERIFY2(control, qPrintable(QString::number(ids[i])));
            // Group boxes are compared by their title and every other control by its text.
            QCOMPARE(control->property(qobject_cast<QGroupBox*>(control) ? "title" : "text").toString(), texts[i]);
        }
        // Only C1619_configDlg has the strong-drive check box.
        QCOMPARE(dialog->control(1181) != nullptr, IsVq1619(subtype));
    }

    // Option bytes in, control states out.
    void dialogShowsOptionBytes_data()
    {
        // Decoding traced from the rows: the ISP area is byte 30 & 3 and ISP protection is bit 2
        // of byte 30; in byte 31, 0x80 is user code protection, 0x41 carries reset and hard lock,
        // and 0x02 is strong drive. For example, FA gives area 2 with protection off, and 82 gives
        // user code and drive.
        QTest::addColumn<int>("subtype");
        QTest::addColumn<int>("byte30");
        QTest::addColumn<int>("byte31");
        QTest::addColumn<QList<bool>>("checks");  // 1078 user code, 1079 reset, 1080 hard lock, 1130 ISP, 1181 drive
        QTest::addColumn<int>("ispArea");
        QTest::addColumn<QString>("text");
        for (int subtype : {2, 6}) {
            const char* dialog = IsVq1619(subtype) ? "C1619" : "C1527";
            QTest::addRow("%s 07 41", dialog) << subtype << 0x07 << 0x41
                                               << QList<bool>{false, true, true, true, false} << 3 << "07 41 ";
            QTest::addRow("%s 00 00", dialog) << subtype << 0x00 << 0x00
                                               << QList<bool>{false, false, false, false, false} << 0 << "00 00 ";
            QTest::addRow("%s FA 82", dialog) << subtype << 0xFA << 0x82
                                               << QList<bool>{true, false, false, false, true} << 2 << "FA 82 ";
            QTest::addRow("%s F9 3C", dialog) << subtype << 0xF9 << 0x3C
                                               << QList<bool>{false, false, false, false, false} << 1 << "F9 3C ";
        }
    }

    void dialogShowsOptionBytes()
    {
        QFETCH(int, subtype);
        QFETCH(int, byte30);
        QFETCH(int, byte31);
        QFETCH(QList<bool>, checks);
        QFETCH(int, ispArea);
        QFETCH(QString, text);
        std::unique_ptr<BaseChip> chip = BuildIspChip(subtype, std::uint8_t(byte30), std::uint8_t(byte31));
        std::unique_ptr<IspOptionDialog> dialog = OpenDialog(*chip);

        QCOMPARE(Checked(*dialog, 1078), checks[0]);
        QCOMPARE(Checked(*dialog, 1079), checks[1]);
        QCOMPARE(Checked(*dialog, 1080), checks[2]);
        QCOMPARE(Checked(*dialog, 1130), checks[3]);
        // C1527 rows expect the strong-drive box unchecked because that dialog has no such box.
        QCOMPARE(Checked(*dialog, 1181), IsVq1619(subtype) && checks[4]);
        QCOMPARE(dialog->checkedRadio(IspAreaFirst(*chip)), ispArea);
        QCOMPARE(LabelText(*dialog, 1077), text);
        // Opening the dialog copies both option bytes into the working copy before any click.
        QCOMPARE(CopyByte(0), byte30);
        QCOMPARE(CopyByte(1), byte31);
    }

    // Clicks in, working copy and option text out; the image waits for OK.
    void clicksEncodeTheWorkingCopy_data()
    {
        // Worked rows: FF with ISP protection clicked off clears bit 2 to give FB, then the first
        // radio clears the area bits to give F8; F0 with protection on and area 1 gives F5; 3C
        // plus 0x80, 0x01 and 0x40 gives FD; FF with those three switched off gives 3E.
        QTest::addColumn<int>("subtype");
        QTest::addColumn<int>("byte30");
        QTest::addColumn<int>("byte31");
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<int>("copy30");
        QTest::addColumn<int>("copy31");
        for (int subtype : {2, 6}) {
            const char* dialog = IsVq1619(subtype) ? "C1619" : "C1527";
            const int first = IsVq1619(subtype) ? 1253 : 1216;
            QTest::addRow("%s ISP protection off, fourth area", dialog)
                << subtype << 0xFF << 0x00 << QList<int>{1130} << 0xFB << 0x00;
            QTest::addRow("%s ISP protection off, first area", dialog)
                << subtype << 0xFF << 0x00 << QList<int>{1130, first} << 0xF8 << 0x00;
            QTest::addRow("%s ISP protection on, second area", dialog)
                << subtype << 0xF0 << 0x00 << QList<int>{1130, first + 1} << 0xF5 << 0x00;
            QTest::addRow("%s same radio again", dialog)
                << subtype << 0x06 << 0x00 << QList<int>{first + 2} << 0x06 << 0x00;
            QTest::addRow("%s user code, hard lock, reset on", dialog)
                << subtype << 0x00 << 0x3C << QList<int>{1078, 1080, 1079} << 0x00 << 0xFD;
            QTest::addRow("%s switches off, other bits kept", dialog)
                << subtype << 0xA8 << 0xFF << QList<int>{1078, 1080, 1079} << 0xA8 << 0x3E;
        }
        // Strong drive toggles only bit 0x02 of byte 31 and leaves the other bits as they were.
        QTest::addRow("C1619 strong drive on") << 6 << 0x00 << 0x00 << QList<int>{1181} << 0x00 << 0x02;
        QTest::addRow("C1619 strong drive off") << 6 << 0x00 << 0xFF << QList<int>{1181} << 0x00 << 0xFD;
        // C1527 has no drive box but keeps bit 0x02 from the image, so turning on user code gives
        // 0x82.
        QTest::addRow("C1527 keeps the strong-drive bit") << 2 << 0x00 << 0x02 << QList<int>{1078} << 0x00 << 0x82;
        for (int subtype : {2, 6}) {
            const char* dialog = IsVq1619(subtype) ? "C1619" : "C1527";
            // With no radio checked, the area bits keep their old value from F9, so only the
            // clicked switch changes a byte.
            QTest::addRow("%s no radio checked keeps the ISP area", dialog)
                << subtype << 0xF9 << 0x00 << QList<int>{kClearIspArea, 1078} << 0xF9 << 0x80;
            QTest::addRow("%s no radio checked, ISP protection on", dialog)
                << subtype << 0xF9 << 0x00 << QList<int>{kClearIspArea, 1130} << 0xFD << 0x00;
        }
    }

    void clicksEncodeTheWorkingCopy()
    {
        QFETCH(int, subtype);
        QFETCH(int, byte30);
        QFETCH(int, byte31);
        QFETCH(QList<int>, clicks);
        QFETCH(int, copy30);
        QFETCH(int, copy31);
        std::unique_ptr<BaseChip> chip = BuildIspChip(subtype, std::uint8_t(byte30), std::uint8_t(byte31));
        std::unique_ptr<IspOptionDialog> dialog = OpenDialog(*chip);
        for (int id : clicks) {
            if (id == kClearIspArea)
                dialog->checkRadio(IspAreaFirst(*chip), -1);
            else
                Click(dialog->control(id));
        }

        QCOMPARE(CopyByte(0), copy30);
        QCOMPARE(CopyByte(1), copy31);
        // The option label shows both working-copy bytes as two-digit hex, each followed by a
        // space.
        QCOMPARE(LabelText(*dialog, 1077), QString::asprintf("%02X %02X ", copy30, copy31));
        // Clicks reach only the working copy; the option image still holds the bytes loaded at the
        // start.
        QCOMPARE(chip->OptionImage()[30], std::uint8_t(byte30));
        QCOMPARE(chip->OptionImage()[31], std::uint8_t(byte31));
    }

    void fillingControlsRunsNoHandler()
    {
        SelectRow(2);
        CountingVq1527 chip;
        chip.OptionImage()[30] = 0x07;
        chip.OptionImage()[31] = 0xC1;
        C1527_configDlg dialog(chip);
        dialog.show();
        // Showing the dialog loads the working copy once and stores nothing.
        QCOMPARE(chip.loads, 1);
        QCOMPARE(chip.stores, 0);

        // Filling fields through SetFields changes controls without triggering a store, so the
        // working copy still holds 07 C1.
        dialog.SetFields({.ispArea = 1, .userCodeProtect = false});
        QCOMPARE(chip.stores, 0);
        QCOMPARE(CopyByte(0), 0x07);
        QCOMPARE(CopyByte(1), 0xC1);

        Click(dialog.control(1080));
        QCOMPARE(chip.stores, 1);
        // Worked: byte 31 C1 loses user code 0x80 from the filled fields and hard lock 0x01 from
        // the click, giving 0x40; byte 30 becomes 0x01 from the filled area 1.
        QCOMPARE(CopyByte(0), 0x01);  // the filled controls count once the user acts
        QCOMPARE(CopyByte(1), 0x40);
    }

    void fieldValuesAreMasked_data()
    {
        QTest::addColumn<int>("ispArea");
        QTest::addColumn<int>("byte30");
        // Area 2 replaces the low bits of F9 to give FA; 6 is outside the four radios and -1 means
        // none checked, so F9 stays.
        QTest::addRow("in range") << 2 << 0xFA;
        QTest::addRow("too large: area kept") << 6 << 0xF9;
        QTest::addRow("no radio checked: area kept") << -1 << 0xF9;
    }

    void fieldValuesAreMasked()
    {
        QFETCH(int, ispArea);
        QFETCH(int, byte30);
        const IspOptionBytes bytes = EncodeIspOptions({.ispArea = ispArea}, {0xF9, 0x00}, true);
        QCOMPARE(bytes, (IspOptionBytes{std::uint8_t(byte30), 0x00}));
    }

    void okWritesTheOptionBytes_data()
    {
        QTest::addColumn<int>("subtype");
        QTest::addColumn<QString>("screenshot");
        QTest::addColumn<int>("byte31");
        // From 07 41, user code on gives C1 and area 1 with protection gives 05; C1619 also turns
        // on strong drive, giving C3.
        QTest::addRow("C1527_configDlg") << 2 << "C1527_configDlg.png" << 0xC1;
        QTest::addRow("C1619_configDlg") << 6 << "C1619_configDlg.png" << 0xC3;
    }

    void okWritesTheOptionBytes()
    {
        QFETCH(int, subtype);
        QFETCH(QString, screenshot);
        QFETCH(int, byte31);
        std::unique_ptr<BaseChip> chip = BuildIspChip(subtype, 0x07, 0x41);
        chip->OptionImage()[0] = 0x5A;
        const int first = IspAreaFirst(*chip);
        // The action is queued before EditOptions because that call blocks until the dialog
        // closes.
        WhenModal([&](platform::TemplateDialog& dialog) {
            Click(dialog.control(1078));
            Click(dialog.control(first + 1));
            if (dialog.control(1181))
                Click(dialog.control(1181));
            SaveScreenshot(dialog, screenshot);
            // Clicks OK; the ids differ between the two dialogs.
            Click(dialog.control(IsVq1619(subtype) ? 1257 : 1208));
        });
        platform::MemoryControls window;
        window.setChecked(1284, true);
        chip->EditOptions(window);

        QCOMPARE(chip->OptionImage()[30], std::uint8_t(0x05));
        QCOMPARE(chip->OptionImage()[31], std::uint8_t(byte31));
        QCOMPARE(chip->OptionImage()[0], std::uint8_t(0x5A));
        QVERIFY(window.text(1275).endsWith(QString::asprintf("05 %02X ", byte31)));
        // The option checksum is 0x05 + 0xC1 = 0xC6, or 0x05 + 0xC3 = 0xC8 for C1619.
        QCOMPARE(window.text(1024), QString::asprintf("0x%04X", 0x05 + byte31));
        // The program checksum is zero because ResetImage in BuildIspChip zeroed the program
        // image.
        QCOMPARE(window.text(1008), QStringLiteral("0x0000"));
    }

    void cancelKeepsTheImage()
    {
        std::unique_ptr<BaseChip> chip = BuildIspChip(6, 0x07, 0x41);
        WhenModal([](platform::TemplateDialog& dialog) {
            // Turning ISP protection off clears bit 2, so 07 becomes 03 in the working copy before
            // Cancel.
            Click(dialog.control(1130));
            Click(dialog.control(1258));
        });
        platform::MemoryControls window;
        chip->EditOptions(window);

        QCOMPARE(chip->OptionImage()[30], std::uint8_t(0x07));
        QCOMPARE(chip->OptionImage()[31], std::uint8_t(0x41));
        // Cancel writes neither the option image nor the option listing.
        QCOMPARE(window.text(1275), QString());
        QCOMPARE(CopyByte(0), 0x03);  // the last click stays in the working copy

        // The next dialog loads the image again.
        WhenModal([](platform::TemplateDialog& dialog) {
            QVERIFY(Checked(dialog, 1130));
            QCOMPARE(LabelText(dialog, 1077), QStringLiteral("07 41 "));
            // Escape closes the dialog without OK, like Cancel.
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        chip->EditOptions(window);
        // Reopening reloads the working copy from the image, discarding the 03 left by the
        // cancelled dialog.
        QCOMPARE(CopyByte(0), 0x07);
        QCOMPARE(chip->OptionImage()[30], std::uint8_t(0x07));
    }

    void optionChecksumCountsBytes30And31_data()
    {
        QTest::addColumn<int>("byte30");
        QTest::addColumn<int>("byte31");
        QTest::addColumn<QString>("shown");
        QTest::addRow("FF FF") << 0xFF << 0xFF << "0x01FE";
        QTest::addRow("00 00") << 0x00 << 0x00 << "0x0000";
        QTest::addRow("07 41") << 0x07 << 0x41 << "0x0048";
    }

    void optionChecksumCountsBytes30And31()
    {
        QFETCH(int, byte30);
        QFETCH(int, byte31);
        QFETCH(QString, shown);
        for (int subtype : {2, 6}) {
            std::unique_ptr<BaseChip> chip = BuildIspChip(subtype);
            // Every other option byte is 0xAA, so any byte beyond 30 and 31 counted would change
            // the sum; FF + FF = 0x1FE.
            std::ranges::fill(chip->OptionImage(), 0xAA);
            chip->OptionImage()[30] = std::uint8_t(byte30);
            chip->OptionImage()[31] = std::uint8_t(byte31);
            QCOMPARE(chip->GetOptionChecksum(), std::uint32_t(byte30 + byte31));
            platform::MemoryControls window;
            chip->ShowOptionChecksum(window);
            QCOMPARE(window.text(1024), shown);
        }
    }

    void lockStepFollowsBit7OfByte31_data()
    {
        QTest::addColumn<int>("byte31");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("reported");
        QTest::addRow("bit 7 set") << 0x80 << 0x36 << 0xB6;
        QTest::addRow("all but bit 7") << 0x7F << 0x36 << 0x36;
        QTest::addRow("selected lock, bit 7 clear") << 0x00 << 0xB6 << 0x36;
    }

    void lockStepFollowsBit7OfByte31()
    {
        QFETCH(int, byte31);
        QFETCH(int, steps);
        QFETCH(int, reported);
        // For both classes the reported lock bit 0x80 copies bit 7 of byte 31, whatever steps are
        // selected, and the selected steps stay as set.
        for (int subtype : {3, 18}) {
            std::unique_ptr<BaseChip> chip = BuildIspChip(subtype, 0, std::uint8_t(byte31));
            chip->m_wSteps = StepFlags(steps);
            QCOMPARE(chip->GetStepFlags(), StepFlags(reported));
            QCOMPARE(chip->m_wSteps, StepFlags(steps));
        }
    }

    void resetClearsProgramAndOptions()
    {
        // ISP chips zero both program and option images on reset and keep the data image.
        for (int subtype : {16, 17, 6}) {
            std::unique_ptr<BaseChip> chip = BuildIspChip(subtype);
            std::ranges::fill(chip->ProgramImage(), 0x5A);
            std::ranges::fill(chip->OptionImage(), 0x5A);
            std::ranges::fill(chip->DataImage(), 0x5A);
            chip->ResetImage();
            QVERIFY(std::ranges::all_of(chip->ProgramImage(), [](std::uint8_t b) { return b == 0x00; }));
            QVERIFY(std::ranges::all_of(chip->OptionImage(), [](std::uint8_t b) { return b == 0x00; }));
            QVERIFY(std::ranges::all_of(chip->DataImage(), [](std::uint8_t b) { return b == 0x5A; }));
        }
    }

    void readBackRules_data()
    {
        QTest::addColumn<int>("subtype");
        QTest::addColumn<int>("byte31");
        QTest::addColumn<int>("byte31After");
        QTest::addColumn<bool>("imageKept");
        QTest::addColumn<bool>("blankListing");
        QTest::addColumn<int>("checksum");
        // Both checksums are listed in hex masked to 16 bits: 2080 shows as 0x0820 and 16320 as
        // 0x3FC0.
        const int readSum = kRomBytes * (kRomBytes + 1) / 2;  // bytes 1..64
        // 64 blank bytes of 0xFF sum to 16320.
        const int blankSum = kRomBytes * 0xFF;
        QTest::addRow("VQ1527 marked program") << 2 << 0x88 << 0x80 << true << true << readSum;
        // With bit 7 set after the read-back, VQ1619 reports option bytes 28 and 29 as its
        // checksum, 0x12 and 0x34 giving 0x1234.
        QTest::addRow("VQ1619 marked program") << 6 << 0x88 << 0x80 << true << true << 0x1234;
        // Bit 3 of byte 31 alone still ends as 0x80 after the rules, with the image kept but
        // listed blank.
        QTest::addRow("VQ1527 mark alone") << 2 << 0x08 << 0x80 << true << true << readSum;
        QTest::addRow("VQ1527 protected") << 2 << 0x80 << 0x80 << false << true << blankSum;
        QTest::addRow("VQ1619 protected") << 18 << 0xC1 << 0xC1 << false << true << 0x1234;
        QTest::addRow("VQ1527 open") << 3 << 0x41 << 0x41 << true << false << readSum;
        QTest::addRow("VQ1619 open") << 6 << 0x41 << 0x41 << true << false << readSum;
    }

    void readBackRules()
    {
        QFETCH(int, subtype);
        QFETCH(int, byte31);
        QFETCH(int, byte31After);
        QFETCH(bool, imageKept);
        QFETCH(bool, blankListing);
        QFETCH(int, checksum);
        std::unique_ptr<BaseChip> chip = BuildIspChip(subtype, 0x07, std::uint8_t(byte31));
        FillCounting(chip->ProgramImage());
        chip->OptionImage()[28] = 0x12;
        chip->OptionImage()[29] = 0x34;
        const std::vector<std::uint8_t> readBack(chip->ProgramImage().begin(), chip->ProgramImage().end());
        // Marks the images as read from a chip, which the read-back rules and the stored checksum
        // depend on.
        g_bReadFromChip = 1;

        // The rules run once; the loop then shows the program twice to prove that showing applies
        // nothing further.
        dynamic_cast<Chip_VQ1527&>(*chip).ApplyReadBackRules();
        platform::MemoryControls window;
        for (int shown = 0; shown < 2; ++shown) {  // showing again changes nothing
            chip->ShowProgram(window, true);
            chip->RefreshChecksums(window, true);
            QCOMPARE(chip->OptionImage()[31], std::uint8_t(byte31After));
            QCOMPARE(std::ranges::equal(chip->ProgramImage(), readBack), imageKept);
            QCOMPARE(window.lines(1002) == BlankListing(kRomBytes), blankListing);
            QCOMPARE(chip->GetProgramChecksum(), std::uint32_t(checksum));
            QCOMPARE(window.text(1008), QString::asprintf("0x%04X", checksum & 0xFFFF));
        }

        // Outside the read-back the program is listed as it is.
        chip->ShowProgram(window, false);
        // Without the read-back flag the listing shows the image as it is, starting 01 02 when the
        // counted bytes were kept.
        QCOMPARE(window.lines(1002).first().startsWith(QStringLiteral("0000H: 01 02 ")), imageKept);
    }

    void hiddenProgramOfWideWords()
    {
        SelectRow(2, 16);
        // Row 0 is the row SelectRow just created; changing the instruction width to 16 makes the
        // listing show 16-bit words.
        g_McuTypeCatalog.setText(MCU_InsWidth, 0, QStringLiteral("16"));
        g_McuTypeCatalog.setText(ROM_Size, 0, QStringLiteral("40"));
        std::unique_ptr<BaseChip> chip = BuildChip(*FindChipClassRow(51, 2));
        QVERIFY(chip);
        FillCounting(chip->ProgramImage());
        chip->OptionImage()[31] = 0x08;
        dynamic_cast<Chip_VQ1527&>(*chip).ApplyReadBackRules();
        platform::MemoryControls window;
        chip->ShowProgram(window, true);
        const QString words = QStringLiteral("FFFF ").repeated(8);
        // Each line holds two groups of eight FFFF words separated by "- ", while the image
        // underneath is not blanked.
        QCOMPARE(window.lines(1002),
                 QStringList({"0000H: " + words + "- " + words, "0010H: " + words + "- " + words}));
        // The 80th counted byte is still 80, so only the listing hides the program.
        QCOMPARE(chip->ProgramImage()[79], std::uint8_t(80));
    }

    void storedChecksumOnlyAfterReadBack()
    {
        std::unique_ptr<BaseChip> chip = BuildIspChip(6, 0x00, 0x80);
        FillCounting(chip->ProgramImage());
        chip->OptionImage()[28] = 0xAB;
        chip->OptionImage()[29] = 0xCD;
        // Before a read-back VQ1619 sums the program bytes; afterwards it reports bytes 28 and 29
        // as 0xABCD, while GetProgramSum still sums.
        QCOMPARE(chip->GetProgramChecksum(), std::uint32_t(kRomBytes * (kRomBytes + 1) / 2));
        g_bReadFromChip = 1;
        QCOMPARE(chip->GetProgramChecksum(), std::uint32_t(0xABCD));
        QCOMPARE(chip->GetProgramSum(), std::uint32_t(kRomBytes * (kRomBytes + 1) / 2));

        std::unique_ptr<BaseChip> vq1527 = BuildIspChip(2, 0x00, 0x80);
        FillCounting(vq1527->ProgramImage());
        // VQ1527 sums its program bytes even though the read-back flag is still set.
        QCOMPARE(vq1527->GetProgramChecksum(), std::uint32_t(kRomBytes * (kRomBytes + 1) / 2));
    }
};

// The full main creates a QApplication, which the shown dialogs and mouse clicks need.
QTEST_MAIN(TestC51Isp)
#include "tst_c51_isp.moc"
