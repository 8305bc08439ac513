/*
 * Tests the 24Cxx family, catalogue family 100: subtype 1 asks for a size through CSelect24CxxDlg
 * while the chip is built, and the choice rewrites the catalogue row's model and ROM texts.
 * Subtype 2 builds without asking, and subtype 3 is used for raw file loads and blank images. Each
 * test puts one row in g_McuTypeCatalog with SelectRow, queues any dialog answer with WhenModal,
 * and only then calls Build, since the dialog opens during the build. init resets the shared
 * workbench state and g_pChip so rows and chips do not carry over between tests.
 */
#include "chip/catalogue/McuTypeCatalog.h"
#include "chip/core/ChipClassTable.h"
#include "chip/core/WorkbenchState.h"
#include "chip/families/eeprom24/CSelect24CxxDlg.h"
#include "chip/families/eeprom24/_24C02Chip.h"
#include "platform/MemoryControls.h"
#include "platform/ScriptedDesktop.h"

#include "tests/support/CatalogueRow.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/StoppableThread.h"

#include <QtTest>

#include <typeinfo>

namespace {

// Puts a single row with model text "24CXX" in the catalogue. rom is the byte count the row starts
// with, and width is the data width; the factory refuses a width of 16.
void SelectRow(int subtype, int rom = 256, int width = 8)
{
    SelectCatalogueRow({.model = QStringLiteral("24CXX"), .family = 100, .subtype = subtype, .width = width,
                        .rom = rom});
}

// Returns null when no factory row exists for family 100 and the subtype, or when BuildChip
// refuses the row.
std::unique_ptr<BaseChip> Build(int subtype)
{
    const ChipClassRow* row = FindChipClassRow(100, subtype);
    return row ? BuildChip(*row) : nullptr;
}

// The size dialog, once up: choose `entry` (-1: none) and leave it with button `end`.
void AnswerSizeDialog(int entry, int end)
{
    // The handler answers the next modal dialog, so it must be queued before the Build that opens
    // it.
    WhenModal([entry, end](platform::TemplateDialog& dialog) {
        // The cast assumes the modal dialog is the size dialog.
        auto& sizes = static_cast<CSelect24CxxDlg&>(dialog);
        // With entry -1 nothing is picked, so the button acts on the list's current state.
        if (entry >= 0)
            ChooseEntry(sizes.SizeList(), entry);
        // In these tests control 1 acts as OK and control 2 as Cancel.
        ClickControl(dialog.control(end));
    });
}

// Byte i holds i, wrapping through char, so 256 bytes run 00 to FF.
QByteArray Counting(int length)
{
    QByteArray bytes(length, 0);
    for (int i = 0; i < length; ++i)
        bytes[i] = char(i);
    return bytes;
}

}  // namespace

class TestEeprom24 : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        ResetWorkbenchState();
        g_pChip.reset();
    }

    void sizeChoiceRewritesTheRow_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("romText");
        // Entry n gives 128 << n bytes: entry 0 is 128 and entry 8 is 32768.
        QTest::newRow("24C01") << 0 << "24C01" << "128";
        QTest::newRow("24C02") << 1 << "24C02" << "256";
        QTest::newRow("24C04") << 2 << "24C04" << "512";
        QTest::newRow("24C08") << 3 << "24C08" << "1024";
        QTest::newRow("24C16") << 4 << "24C16" << "2048";
        QTest::newRow("24C32") << 5 << "24C32" << "4096";
        QTest::newRow("24C64") << 6 << "24C64" << "8192";
        QTest::newRow("24C128") << 7 << "24C128" << "16384";
        QTest::newRow("24C256") << 8 << "24C256" << "32768";
    }

    void sizeChoiceRewritesTheRow()
    {
        QFETCH(int, entry);
        QFETCH(QString, model);
        QFETCH(QString, romText);
        SelectRow(1);
        AnswerSizeDialog(entry, 1);
        const std::unique_ptr<BaseChip> chip = Build(1);
        QVERIFY(chip);
        const auto& object = *chip;
        // Every size builds the same class, _24C02Chip; only the texts and the byte count differ.
        QCOMPARE(QString(typeid(object).name()), QString(typeid(_24C02Chip).name()));
        // The choice is written back into catalogue row 0 as well as into the chip.
        QCOMPARE(g_McuTypeCatalog.text(MCU_Model, 0), model);
        QCOMPARE(g_McuTypeCatalog.text(ROM_Size, 0), romText);
        QCOMPARE(chip->m_strModel, model);
        QCOMPARE(QString::number(chip->ProgramByteCount()), romText);
        QCOMPARE(int(chip->m_wStepMask), 0x30);
        QCOMPARE(int(chip->m_wSteps), 0x30);
    }

    void okWaitsForASize()
    {
        SelectRow(1);
        WhenModal([](platform::TemplateDialog& dialog) {
            auto& sizes = static_cast<CSelect24CxxDlg&>(dialog);
            // The list starts with no selection and holds nine sizes.
            QCOMPARE(sizes.SizeList()->currentIndex(), -1);
            QCOMPARE(sizes.SizeList()->count(), 9);
            SaveScreenshot(dialog, QStringLiteral("select_24cxx.png"));
            // OK with nothing picked keeps the dialog open and leaves the ROM text at 256.
            ClickControl(dialog.control(1));
            QVERIFY(dialog.isVisible());
            QCOMPARE(g_McuTypeCatalog.text(ROM_Size, 0), QStringLiteral("256"));
            ChooseEntry(sizes.SizeList(), 2);
            ClickControl(dialog.control(1));
        });
        const std::unique_ptr<BaseChip> chip = Build(1);
        QVERIFY(chip);
        QCOMPARE(chip->m_strModel, QStringLiteral("24C04"));
        QCOMPARE(chip->ProgramByteCount(), 512);
    }

    void cancelKeepsTheLastChoice()
    {
        SelectRow(1);
        AnswerSizeDialog(0, 1);
        QVERIFY(Build(1));
        // A pick that is cancelled, then Esc: the row keeps "24C01".
        AnswerSizeDialog(5, 2);
        std::unique_ptr<BaseChip> chip = Build(1);
        QCOMPARE(chip->m_strModel, QStringLiteral("24C01"));
        QCOMPARE(chip->ProgramByteCount(), 128);
        // Escape acts like Cancel and again keeps 24C01.
        WhenModal([](platform::TemplateDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
        chip = Build(1);
        QCOMPARE(g_McuTypeCatalog.text(MCU_Model, 0), QStringLiteral("24C01"));
        QCOMPARE(chip->ProgramByteCount(), 128);
    }

    void cancelFirstKeepsTheCatalogueTexts()
    {
        // Cancel on the first ask keeps the row's own texts, "24CXX" and a rom of 300, a size that
        // no list entry offers.
        SelectRow(1, 300);
        AnswerSizeDialog(3, 2);
        const std::unique_ptr<BaseChip> chip = Build(1);
        QCOMPARE(chip->m_strModel, QStringLiteral("24CXX"));
        QCOMPARE(chip->ProgramByteCount(), 300);
    }

    void otherSubtypesAskNothing()
    {
        SelectRow(2, 1024);
        const std::unique_ptr<BaseChip> chip = Build(2);  // a dialog would block here
        QVERIFY(chip);
        const auto& object = *chip;
        QCOMPARE(QString(typeid(object).name()), QString(typeid(_24C02Chip).name()));
        QCOMPARE(chip->ProgramByteCount(), 1024);
        QCOMPARE(g_McuTypeCatalog.text(MCU_Model, 0), QStringLiteral("24CXX"));
    }

    void wordWideRowsAreRefused()
    {
        SelectRow(2, 1024, 16);
        // The desktop collects the messages shown while it lives; refusing the 16-bit row shows
        // exactly one.
        platform::ScriptedDesktop desktop;
        QCOMPARE(Build(2), nullptr);
        QCOMPARE(desktop.messages().size(), 1);
    }

    void dialogRunsOnTheUiThreadForAWorker()
    {
        SelectRow(1);
        std::unique_ptr<BaseChip> chip;
        AnswerSizeDialog(4, 1);
        // The build runs on a worker thread while this thread waits in finishesWithEvents, and the
        // size dialog must still be answered for the worker to finish.
        StoppableThread worker([&chip] { chip = Build(1); });
        QVERIFY(worker.finishesWithEvents());
        QVERIFY(chip);
        QCOMPARE(chip->m_strModel, QStringLiteral("24C16"));
        QCOMPARE(chip->ProgramByteCount(), 2048);
    }

    void rawFileLoads_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("checksum");
        // 0 + 1 + ... + 255 = 32640 = 0x7F80.
        QTest::newRow("256 bytes") << 256 << int(LoadOk) << QStringLiteral("0x7F80");
        // Any other length, including an empty file, returns LoadWrongLength and leaves the image,
        // the checksum text and the list untouched.
        QTest::newRow("255 bytes") << 255 << int(LoadWrongLength) << QString();
        QTest::newRow("257 bytes") << 257 << int(LoadWrongLength) << QString();
        QTest::newRow("empty") << 0 << int(LoadWrongLength) << QString();
    }

    void rawFileLoads()
    {
        QFETCH(int, length);
        QFETCH(int, result);
        QFETCH(QString, checksum);
        SelectRow(3, 256);
        std::unique_ptr<BaseChip> chip = Build(3);
        // Byte 7 is marked 0x77 so the test can see whether a load wrote the image; a good load
        // puts 7 there.
        chip->ResetImage();
        chip->ProgramImage()[7] = 0x77;
        platform::MemoryControls controls;
        controls.setText(IDC_PROGRAM_CHECKSUM, QStringLiteral("old"));
        QCOMPARE(chip->LoadProgramBytes(controls, {QStringLiteral("e.dat"), Counting(length)}), result);
        QCOMPARE(controls.text(IDC_PROGRAM_CHECKSUM), checksum);
        QCOMPARE(int(chip->ProgramImage()[7]), result == LoadOk ? 7 : 0x77);
        // 256 bytes at 16 per line give 16 list lines, and the last starts at offset 00F0H.
        QCOMPARE(controls.lineCount(IDC_PROGRAM_LIST), result == LoadOk ? 16 : 0);
        if (result == LoadOk)
            QCOMPARE(controls.lines(IDC_PROGRAM_LIST).at(15), QStringLiteral("00F0H: F0 F1 F2 F3 F4 F5 F6 F7 F8 F9 FA FB FC FD FE FF "));
    }

    void blankIsZero()
    {
        // This family's blank image is all zeros.
        SelectRow(3, 128);
        std::unique_ptr<BaseChip> chip = Build(3);
        chip->ResetImage();
        QVERIFY(std::ranges::all_of(chip->ProgramImage(), [](std::uint8_t b) { return b == 0; }));
    }
};

QTEST_MAIN(TestEeprom24)
#include "tst_eeprom24.moc"
