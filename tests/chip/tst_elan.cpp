/*
 * Tests the ELAN chips of catalogue family 16 as the factory builds them: the class chosen for
 * each subtype, the rows the factory refuses, the blank program and option images, the lock rule
 * read from option word 0, .cds program loading, and the program and option checksums shown in
 * MemoryControls. Chips come from BuildChipForRow, and tests then set bytes of ProgramImage or
 * OptionImage before calling the chip's load or display methods with a fresh MemoryControls.
 * Images hold each word as a little-endian byte pair, so a blank 0x1FFF word reads FF 1F. init
 * resets the workbench state, which includes g_bReadFromChip.
 */
#include "chip/core/ChipClassTable.h"
#include "chip/core/WorkbenchState.h"
#include "chip/families/elan/ElanChips.h"
#include "platform/MemoryControls.h"
#include "platform/ScriptedDesktop.h"

#include "tests/support/CatalogueRow.h"
#include "tests/support/FactoryTable.h"

#include <QtTest>

namespace {

// Family 16's catalogue row for `subtype`.
CatalogueRow ElanRow(int subtype, int words, int optionWords, int width)
{
    // rom is the program size in words and option the option size in words; with width these
    // decide whether the factory accepts the row.
    return {.model = QStringLiteral("ELANTEST"), .family = 16, .subtype = subtype, .width = width, .rom = words,
            .option = optionWords};
}

// The class that the factory builds for the row, after ResetImage.
std::unique_ptr<BaseChip> BuildElanChip(int subtype, int words = 4, int optionWords = 5, int width = 14)
{
    // The defaults, 4 program words, 5 option words and 14 bits, form a row the factory accepts; 5
    // option words is the fewest accepted in factoryRefusesRowsTooSmall.
    return BuildChipForRow(ElanRow(subtype, words, optionWords, width));
}

QString ClassOf(const BaseChip& chip)
{
    // typeid matches the exact dynamic class, so a derived class never matches ELANChip.
    if (typeid(chip) == typeid(Chip_VQ19A03))
        return QStringLiteral("Chip_VQ19A03");
    if (typeid(chip) == typeid(Chip_VQ1229))
        return QStringLiteral("Chip_VQ1229");
    if (typeid(chip) == typeid(Chip_VQ1010))
        return QStringLiteral("Chip_VQ1010");
    if (typeid(chip) == typeid(Chip_VQ2910))
        return QStringLiteral("Chip_VQ2910");
    if (typeid(chip) == typeid(ELANChip))
        return QStringLiteral("ELANChip");
    return QStringLiteral("unknown");
}

// Two hex digits per byte, separated by spaces: {0xFF, 0x1F} gives "FF 1F".
QString Hex(std::span<const std::uint8_t> bytes)
{
    QStringList parts;
    for (std::uint8_t byte : bytes)
        parts << QString::asprintf("%02X", byte);
    return parts.join(' ');
}

// Copies from the start of the image, so an empty array changes nothing; the bytes must fit in the
// image.
void SetBytes(std::span<std::uint8_t> image, const QByteArray& bytes)
{
    std::copy(bytes.begin(), bytes.end(), image.begin());
}

}  // namespace

class TestElan : public QObject {
    Q_OBJECT

private slots:
    void init() { ResetWorkbenchState(); }

    void factoryRows_data()
    {
        QTest::addColumn<int>("subtype");
        QTest::addColumn<QString>("className");
        // Subtypes 0 and 6 both fall back to ELANChip, and subtypes 2 and 3 share Chip_VQ1010.
        QTest::newRow("subtype 0") << 0 << "ELANChip";
        QTest::newRow("subtype 1") << 1 << "Chip_VQ2910";
        QTest::newRow("subtype 2") << 2 << "Chip_VQ1010";
        QTest::newRow("subtype 3") << 3 << "Chip_VQ1010";
        QTest::newRow("subtype 4") << 4 << "Chip_VQ1229";
        QTest::newRow("subtype 5") << 5 << "Chip_VQ19A03";
        QTest::newRow("subtype 6") << 6 << "ELANChip";
    }

    void factoryRows()
    {
        QFETCH(int, subtype);
        QFETCH(QString, className);
        platform::ScriptedDesktop desktop;
        const auto chip = BuildElanChip(subtype);
        QVERIFY(chip);
        QCOMPARE(ClassOf(*chip), className);
        // Every class starts with the same step mask and steps, and building posts no message.
        QCOMPARE(chip->m_wStepMask, StepFlags(0x003A));
        QCOMPARE(chip->m_wSteps, StepFlags(0x0032));
        QCOMPARE(chip->m_strSeries, QString());
        QCOMPARE(chip->m_nStartAddress, 0u);
        QVERIFY(desktop.messages().isEmpty());
    }

    void factoryRefusesRowsTooSmall_data()
    {
        // The row and expected-result columns come from FactoryTable, and CheckFactoryTableRow
        // builds each row and compares.
        AddFactoryTableColumns();
        for (int subtype : {0, 1, 2, 4, 5}) {
            // Widths 9, 14 and 16 with 5 option words are accepted. Rows are refused with 4 or 0
            // option words, with 8-bit words even when there are 10 option words, and with 17-bit
            // words.
            QTest::addRow("%d: 5 option words of 14 bits", subtype) << ElanRow(subtype, 4, 5, 14) << true;
            QTest::addRow("%d: 9-bit words", subtype) << ElanRow(subtype, 4, 5, 9) << true;
            QTest::addRow("%d: 16-bit words", subtype) << ElanRow(subtype, 4, 5, 16) << true;
            QTest::addRow("%d: 4 option words", subtype) << ElanRow(subtype, 4, 4, 14) << false;
            QTest::addRow("%d: no option words", subtype) << ElanRow(subtype, 4, 0, 14) << false;
            QTest::addRow("%d: 8-bit words", subtype) << ElanRow(subtype, 4, 10, 8) << false;
            QTest::addRow("%d: 17-bit words", subtype) << ElanRow(subtype, 4, 5, 17) << false;
        }
    }

    void factoryRefusesRowsTooSmall() { CheckFactoryTableRow(); }

    void blankPattern_data()
    {
        QTest::addColumn<int>("subtype");
        QTest::addColumn<QString>("option");
        QTest::newRow("ELANChip") << 0 << "FF 1F FF 1F FF 16 FF 1F FF 1F FF 1F";
        QTest::newRow("Chip_VQ1229") << 4 << "FF 1F FF 1F FF 16 FF 1F FF 1F FF 1F";
        QTest::newRow("Chip_VQ19A03") << 5 << "F8 1F FF 1F FF 16 FF 1F FF 1F FF 1F";
        QTest::newRow("Chip_VQ2910") << 1 << "FF 1F FF 1F FF 1F FF 1F FF 1F FF 1F";
        QTest::newRow("Chip_VQ1010") << 2 << "FF 18 BF 1F FF 1F FF 1F FF 1F FF 1F";
    }

    void blankPattern()
    {
        QFETCH(int, subtype);
        QFETCH(QString, option);
        // 3 program words and 6 option words give 6 and 12 image bytes.
        const auto chip = BuildElanChip(subtype, 3, 6);
        QVERIFY(chip);
        const std::vector<std::uint8_t> data(chip->DataImage().begin(), chip->DataImage().end());
        chip->ResetImage();
        // The program image is the same in every class; only the option patterns differ. Word 2 is
        // 0x16FF for most classes, VQ19A03 starts with 0x1FF8, VQ2910 is all 0x1FFF, and VQ1010
        // starts with 0x18FF and 0x1FBF.
        QCOMPARE(Hex(chip->ProgramImage()), QStringLiteral("FF 1F FF 1F FF 1F"));
        QCOMPARE(Hex(chip->OptionImage()), option);
        // Every blank pattern is unlocked: 111 for most models, 000 for the inverted one.
        QCOMPARE(chip->GetStepFlags(), StepFlags(0x0032));
    }

    // w0Low is the low byte of option word 0; its lowest three bits are the lock pattern, so 0xFF
    // gives 111, 0xF8 gives 000 and 0x03 gives 011.
    void lockRule_data()
    {
        QTest::addColumn<int>("subtype");
        QTest::addColumn<int>("w0Low");
        QTest::addColumn<int>("steps");
        for (int subtype : {0, 1, 2, 4}) {
            // For these classes only 111 is unlocked; any locked pattern adds 0x80 to the steps,
            // turning 0x32 into 0xB2.
            QTest::addRow("%d: 111 unlocked", subtype) << subtype << 0xFF << 0x32;
            QTest::addRow("%d: 000 locked", subtype) << subtype << 0xF8 << 0xB2;
            QTest::addRow("%d: 011 locked", subtype) << subtype << 0x03 << 0xB2;
        }
        // VQ19A03 inverts the rule: 000 is unlocked and 111 or 001 is locked.
        QTest::newRow("VQ19A03: 000 unlocked") << 5 << 0xF8 << 0x32;
        QTest::newRow("VQ19A03: 111 locked") << 5 << 0xFF << 0xB2;
        QTest::newRow("VQ19A03: 001 locked") << 5 << 0x01 << 0xB2;
    }

    void lockRule()
    {
        QFETCH(int, subtype);
        QFETCH(int, w0Low);
        QFETCH(int, steps);
        const auto chip = BuildElanChip(subtype);
        chip->OptionImage()[0] = std::uint8_t(w0Low);
        QCOMPARE(int(chip->GetStepFlags()), steps);
    }

    void cdsLoad_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("result");
        // A .cds image is a little-endian 16-bit word count followed by the program words, here 1,
        // 2, 3 and 4.
        const QByteArray words = QByteArray::fromHex("0100020003000400");
        QTest::newRow("exact") << "p.cds" << QByteArray::fromHex("0400") + words << 1;
        QTest::newRow("upper-case extension") << "P.CDS" << QByteArray::fromHex("0400") + words << 1;
        QTest::newRow("bytes after the program ignored") << "p.cds" << QByteArray::fromHex("0400") + words + "xyz" << 1;
        // The count must equal the row's program words, 4. A count of 5 fails, and so does 0x0400
        // from a byte-swapped count.
        QTest::newRow("word count too large") << "p.cds" << QByteArray::fromHex("0500") + words << -1;
        QTest::newRow("word count in the high byte") << "p.cds" << QByteArray::fromHex("0004") + words << -1;
        // At least count × 2 bytes must follow the count; 7 bytes fail, while bytes beyond the
        // program are ignored.
        QTest::newRow("one program byte short") << "p.cds" << QByteArray::fromHex("0400") + words.chopped(1) << -1;
        QTest::newRow("count only") << "p.cds" << QByteArray::fromHex("0400") << -1;
        QTest::newRow("one byte") << "p.cds" << QByteArray::fromHex("04") << -1;
        QTest::newRow("empty") << "p.cds" << QByteArray() << -1;
        // The extension is not looked at; the word count tells a .cds image.
        QTest::newRow("other extension") << "p.bin" << QByteArray::fromHex("0400") + words << 1;
        QTest::newRow("no extension") << "cds" << QByteArray::fromHex("0400") + words << 1;
        QTest::newRow("other extension, not a .cds image") << "p.hex" << QByteArray(":00000001FF\n") << -1;
    }

    void cdsLoad()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, file);
        QFETCH(int, result);
        // Each listed subtype must give the same result for the same file.
        for (int subtype : {0, 1, 2, 4, 5}) {
            const auto chip = BuildElanChip(subtype);
            platform::MemoryControls controls;
            for (int id : {IDC_PROGRAM_CHECKSUM, IDC_TOTAL_CHECKSUM, IDC_CHECK_CODE, IDC_OPTION_TEXT})
                controls.setText(id, QStringLiteral("old"));
            // Byte 0 is set to 0x55 so a refused load can be seen to leave the program image
            // alone.
            chip->ProgramImage()[0] = 0x55;
            const QString option = Hex(chip->OptionImage());

            QCOMPARE(chip->LoadProgramBytes(controls, {path, file}), result);
            // A load, good or refused, never changes the option image.
            QCOMPARE(Hex(chip->OptionImage()), option);
            if (result != 1) {
                QCOMPARE(Hex(chip->ProgramImage()), QStringLiteral("55 1F FF 1F FF 1F FF 1F"));
                QCOMPARE(controls.text(IDC_PROGRAM_CHECKSUM), QStringLiteral("old"));
                QCOMPARE(controls.text(IDC_CHECK_CODE), QStringLiteral("old"));
                continue;
            }
            QCOMPARE(Hex(chip->ProgramImage()), QStringLiteral("01 00 02 00 03 00 04 00"));
            // Bytes 01 00 02 00 03 00 04 00 sum to 0x0A, and the words 1 + 2 + 3 + 4 also sum to
            // 0x0A.
            QCOMPARE(controls.text(IDC_PROGRAM_CHECKSUM), QStringLiteral("0x000A"));
            QCOMPARE(controls.text(IDC_TOTAL_CHECKSUM), QStringLiteral("0x000A"));
            // Not written by this family: emptied so no earlier value stays.
            QCOMPARE(controls.text(IDC_CHECK_CODE), QString());
            QVERIFY(controls.text(IDC_OPTION_TEXT).startsWith(QStringLiteral("00H: ")));
        }
    }

    // Count 0x0400, or 1024, followed by 2048 bytes loads only into a row of 1024 words; rows of 4
    // and 0x0404 words refuse it.
    void cdsWordCountOf1024()
    {
        QByteArray file = QByteArray::fromHex("0004") + QByteArray(2048, '\x11');
        for (int words : {1024, 4, 0x0004 << 8 | 0x04}) {
            const auto chip = BuildElanChip(0, words);
            platform::MemoryControls controls;
            QCOMPARE(chip->LoadProgramBytes(controls, {QStringLiteral("a.cds"), file}), words == 1024 ? 1 : -1);
        }
    }

    void unreadableFileChangesNothing()
    {
        const auto chip = BuildElanChip(0);
        platform::MemoryControls controls;
        // An unreadable path returns -5 and leaves the blank program image.
        QCOMPARE(chip->LoadProgram(controls, QStringLiteral("/nonexistent/dir/p.cds")), -5);
        QCOMPARE(Hex(chip->ProgramImage()), QStringLiteral("FF 1F FF 1F FF 1F FF 1F"));
    }

    void optionChecksum_data()
    {
        QTest::addColumn<int>("subtype");
        QTest::addColumn<QByteArray>("firstBytes");  // empty: the blank pattern
        QTest::addColumn<int>("checksum");
        // 6 option words: the byte sum counts all twelve bytes.
        QTest::newRow("ELANChip blank") << 0 << QByteArray() << 0x6AB;
        QTest::newRow("ELANChip zeros") << 0 << QByteArray(6, '\0') << 0x35A;
        // 0xFF + 0x1F + 0xFF + 0x1F + 0xFF + 0x16 + 0x23C
        QTest::newRow("VQ1229 blank") << 4 << QByteArray() << 0x58D;
        // 0x80 and 0x1F forced into bytes 2 and 3
        QTest::newRow("VQ1229 zeros") << 4 << QByteArray(6, '\0') << 0x2DB;
        QTest::newRow("VQ19A03 blank") << 5 << QByteArray() << 0x586;
        QTest::newRow("VQ19A03 bytes") << 5 << QByteArray::fromHex("010203040506") << 0x2EC;
        // VQ2910 and VQ1010 add 0x23C to the sum of the first six bytes. Blank VQ2910 is 0x35A +
        // 0x23C = 0x596, and bytes 01 to 06 give 0x15 + 0x23C = 0x251.
        QTest::newRow("VQ2910 blank") << 1 << QByteArray() << 0x596;
        QTest::newRow("VQ2910 zeros") << 1 << QByteArray(6, '\0') << 0x23C;
        QTest::newRow("VQ1010 blank") << 2 << QByteArray() << 0x54F;
        QTest::newRow("VQ1010 bytes") << 2 << QByteArray::fromHex("010203040506") << 0x251;
    }

    void optionChecksum()
    {
        QFETCH(int, subtype);
        QFETCH(QByteArray, firstBytes);
        QFETCH(int, checksum);
        // With 6 option words all twelve bytes exist; SetBytes overwrites only the first bytes of
        // the blank pattern.
        const auto chip = BuildElanChip(subtype, 4, 6);
        SetBytes(chip->OptionImage(), firstBytes);
        platform::MemoryControls controls;
        chip->ShowOptionChecksum(controls);
        QCOMPARE(controls.text(IDC_OPTION_CHECKSUM), QString::asprintf("0x%04X", checksum));
    }

    void storedChecksumAfterReadBack_data()
    {
        QTest::addColumn<int>("subtype");
        QTest::addColumn<int>("w0Low");
        QTest::addColumn<bool>("readBack");
        QTest::addColumn<QString>("programChecksum");
        QTest::addColumn<QString>("wordSum");
        // Program: four blank words, bytes sum 4 × 0x11E, words sum 4 × 0x1FFF.
        for (int subtype : {0, 1, 2, 4}) {
            // A protected chip read back shows the stored checksum from option bytes 8 and 6, 0x12
            // and 0x34, which gives 0x1234, and empties the total. Otherwise both values are
            // computed: 0x0478 and 0x7FFC are the sums in the comment above.
            QTest::addRow("%d: protected, read back", subtype) << subtype << 0xF8 << true << "0x1234" << "";
            QTest::addRow("%d: unprotected, read back", subtype) << subtype << 0xFF << true << "0x0478" << "0x7FFC";
            QTest::addRow("%d: protected, loaded", subtype) << subtype << 0xF8 << false << "0x0478" << "0x7FFC";
        }
        // VQ19A03 computes the sums in both rows, even for 0xFF, which its inverted rule counts as
        // protected.
        QTest::newRow("VQ19A03: protected, read back") << 5 << 0xFF << true << "0x0478" << "0x7FFC";
        QTest::newRow("VQ19A03: unprotected, read back") << 5 << 0xF8 << true << "0x0478" << "0x7FFC";
    }

    void storedChecksumAfterReadBack()
    {
        QFETCH(int, subtype);
        QFETCH(int, w0Low);
        QFETCH(bool, readBack);
        QFETCH(QString, programChecksum);
        QFETCH(QString, wordSum);
        const auto chip = BuildElanChip(subtype);
        chip->OptionImage()[0] = std::uint8_t(w0Low);
        chip->OptionImage()[6] = 0x34;
        chip->OptionImage()[8] = 0x12;
        // GetProgramChecksum takes no read-back argument yet must match the shown text, so the
        // global is set to the same value as the argument.
        g_bReadFromChip = readBack;
        platform::MemoryControls controls;
        // The marker 0x9999 must be replaced, either by the word sum or by an empty text.
        controls.setText(IDC_TOTAL_CHECKSUM, QStringLiteral("0x9999"));

        chip->ShowProgramChecksum(controls, readBack);
        QCOMPARE(controls.text(IDC_PROGRAM_CHECKSUM), programChecksum);
        QCOMPARE(controls.text(IDC_TOTAL_CHECKSUM), wordSum);
        QCOMPARE(ChecksumText(chip->GetProgramChecksum()), programChecksum);
    }
};

QTEST_MAIN(TestElan)
#include "tst_elan.moc"
