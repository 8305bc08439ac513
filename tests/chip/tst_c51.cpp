/*
 * Checks the plain 8051 chip classes against a small selected catalogue row: program loading from
 * HEX record files and raw bin files through LoadProgram, the blank pattern ResetImage applies,
 * the lock bit GetStepFlags reports, and data-area loading through LoadData and ReadEepromData.
 * init resets the shared workbench state and selects the default row before each case, and each
 * case builds its chip after that selection. Every case also creates a ScriptedDesktop, which
 * records message boxes and supplies queued file names, and a MemoryControls whose numbered
 * controls receive the listings, checksums and status lines the chip writes. Images are pre-filled
 * with 0x5A so each check can tell which image a call touched.
 */
#include "chip/catalogue/McuTypeCatalog.h"
#include "chip/core/WorkbenchState.h"
#include "chip/families/c51/C51PlainChips.h"
#include "chip/loaders/EepromDataFile.h"
#include "platform/MemoryControls.h"
#include "platform/ScriptedDesktop.h"

#include "tests/support/CatalogueRow.h"

#include <QtTest>

#include <algorithm>
#include <functional>

namespace {

// Fixture directory comes from a build-time macro; hex fixtures are read from here, while bin and
// data files are written to temporary directories.
const QString kFixtures = QStringLiteral(C51_FIXTURES_DIR);

using ChipMaker = std::function<std::unique_ptr<BaseChip>()>;

// Wraps default construction of a chip class in a callable so a data row can carry the class as a
// value; Q_DECLARE_METATYPE below lets QTest store it in a column.
template <class Chip>
ChipMaker Maker()
{
    return [] { return std::unique_ptr<BaseChip>(std::make_unique<Chip>()); };
}

// A byte-wide 8051 row: 64 program bytes, 4 option bytes, 16 data bytes.
void SelectRow(int rom = 64, int option = 4, int eeprom = 16)
{
    // The catalogue sizes are in bytes; cases that need a different program or data size call this
    // again before building their chip.
    SelectCatalogueRow({.model = QStringLiteral("TEST51"), .rom = rom, .option = option, .eeprom = eeprom});
}

// Marks all three images with one sentinel so a test can see afterwards which image a call
// rewrote.
void FillAll(BaseChip& chip, std::uint8_t value)
{
    std::ranges::fill(chip.ProgramImage(), value);
    std::ranges::fill(chip.OptionImage(), value);
    std::ranges::fill(chip.DataImage(), value);
}

bool AllBytes(std::span<const std::uint8_t> image, std::uint8_t value)
{
    return std::ranges::all_of(image, [value](std::uint8_t b) { return b == value; });
}

// Bytes 1..length, so a 16-byte result is 01..10 with a sum of 136; values wrap through char past
// 255.
QByteArray Counting(int length)
{
    QByteArray bytes(length, 0);
    for (int i = 0; i < length; ++i)
        bytes[i] = char(i + 1);
    return bytes;
}

// Returns an empty path when the file can't be opened or fewer bytes than requested were written;
// callers check isEmpty.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

}  // namespace

Q_DECLARE_METATYPE(ChipMaker)

class TestC51 : public QObject {
    Q_OBJECT

private slots:
    // Runs before every case so global selection and chip state from one case never reach the
    // next.
    void init()
    {
        ResetWorkbenchState();
        SelectRow();
    }

    // The names differ only in extension case and in extra points before the extension, so all
    // three must load as HEX.
    void loadHex_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addRow("lower-case extension") << "program.hex";
        QTest::addRow("upper-case extension") << "upper.HEX";
        QTest::addRow("points in the name") << "dotted.name.v2.hex";
    }

    void loadHex()
    {
        QFETCH(QString, file);
        Chip_VQ1302 chip;
        FillAll(chip, 0x5A);
        platform::ScriptedDesktop desktop;
        platform::MemoryControls controls;

        // Chip_VQ1302 blanks its program image to 0xFF before the records are applied, which is
        // why gaps read 0xFF and not the 0x5A sentinel.
        QCOMPARE(chip.LoadProgram(controls, kFixtures + "/" + file), LoadOk);
        const auto program = chip.ProgramImage();
        for (int i = 0; i < 16; ++i)
            QCOMPARE(program[i], std::uint8_t(i));
        QCOMPARE(program[0x10], std::uint8_t(0xFF));  // blank pattern between the records
        QCOMPARE(program[0x20], std::uint8_t(0x11));
        QCOMPARE(program[0x23], std::uint8_t(0x44));
        // The blank pattern names the program image only: option and data stay.
        QVERIFY(AllBytes(chip.OptionImage(), 0x5A));
        QVERIFY(AllBytes(chip.DataImage(), 0x5A));

        // Four listing lines because 64 program bytes are shown 16 per line.
        QCOMPARE(controls.lineCount(1002), 4);
        QCOMPARE(controls.lines(1002).first(), QStringLiteral("0000H: 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F "));
        // Worked sum: 0..15 gives 120, 0x11+0x22+0x33+0x44 gives 170, 44 x 255 gives 11220; 120 +
        // 170 + 11220 = 11510 = 0x2CF6.
        QCOMPARE(controls.text(1008), QStringLiteral("0x2CF6"));  // 0 + ... + 15, 0x11 + ... + 0x44, 44 x 0xFF
        // A successful load also redraws the option and data listings, which still show the
        // untouched sentinel bytes.
        QCOMPARE(controls.text(1275), QStringLiteral("00H: 5A 5A 5A 5A "));
        QVERIFY(controls.text(1277).startsWith(QStringLiteral("00H: 5A")));
        QVERIFY(desktop.messages().isEmpty());
    }

    // C51Chip leaves its program image alone on ResetImage (see blankPatterns), yet bytes after
    // the HEX records still read 0xFF, so the loader itself leaves no sentinel behind.
    void hexWithoutBlankPatternLeavesNoOldBytes()
    {
        C51Chip chip;
        std::ranges::fill(chip.ProgramImage(), 0x5A);
        platform::ScriptedDesktop desktop;
        platform::MemoryControls controls;

        QCOMPARE(chip.LoadProgram(controls, kFixtures + "/program.hex"), LoadOk);
        QCOMPARE(chip.ProgramImage()[0x0F], std::uint8_t(0x0F));
        QCOMPARE(chip.ProgramImage()[0x10], std::uint8_t(0xFF));
        QCOMPARE(chip.ProgramImage()[0x3F], std::uint8_t(0xFF));
    }

    void hexRefused_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addRow("no end record") << "no_end.hex";
        QTest::addRow("record past the program area") << "past_flash.hex";
    }

    // The controls are pre-filled so the case can show that a refused file clears the program
    // listing, option listing and program checksum text, and writes two error lines to the message
    // control instead of the status lines.
    void hexRefused()
    {
        QFETCH(QString, file);
        Chip_VQ1302 chip;
        FillAll(chip, 0x5A);
        platform::ScriptedDesktop desktop;
        platform::MemoryControls controls;
        controls.addLine(1002, QStringLiteral("old listing"));
        controls.addLine(1038, QStringLiteral("old option word"));
        controls.setText(1008, QStringLiteral("0x1234"));

        QCOMPARE(chip.LoadProgram(controls, kFixtures + "/" + file), LoadWrongLength);
        QCOMPARE(controls.lines(1003), (QStringList{QStringLiteral("打开Hex文件失败："),
                                                    QStringLiteral("打开Hex文件错误或Hex文件的长度超出了所选芯片的flash范围！")}));
        QVERIFY(controls.statusLines().isEmpty());
        QCOMPARE(controls.lineCount(1002), 0);
        QCOMPARE(controls.lineCount(1038), 0);
        QCOMPARE(controls.text(1008), QString());
        // The only message box comes from the record reader; the chip adds none of its own.
        QCOMPARE(desktop.messages().size(), 1);  // the record reader's
        QVERIFY(AllBytes(chip.ProgramImage(), 0x5A));  // a failed load changes no image
        QVERIFY(AllBytes(chip.OptionImage(), 0x5A));
        QVERIFY(AllBytes(chip.DataImage(), 0x5A));
    }

    // 64 bytes fill the program exactly, 10 bytes leave the rest at 0xFF, 65 bytes are refused
    // with a message, and an empty file is refused without one.
    void loadBin_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("messages");
        QTest::addRow("whole program area") << 64 << LoadOk << QStringList{};
        QTest::addRow("shorter file") << 10 << LoadOk << QStringList{};
        QTest::addRow("one byte too many") << 65 << LoadWrongLength << QStringList{"bin文件大小超出范围！"};
        QTest::addRow("empty file") << 0 << LoadWrongLength << QStringList{};
    }

    void loadBin()
    {
        QFETCH(int, length);
        QFETCH(int, result);
        QFETCH(QStringList, messages);
        QTemporaryDir dir;
        const QByteArray bytes = Counting(length);
        // The upper-case extension checks that bin files are recognised regardless of case.
        const QString path = WriteFile(dir, QStringLiteral("image.BIN"), bytes);
        QVERIFY(!path.isEmpty());
        Chip_VQ1302 chip;
        std::ranges::fill(chip.ProgramImage(), 0x5A);
        platform::ScriptedDesktop desktop;
        platform::MemoryControls controls;

        // On failure every program byte keeps the sentinel; on success, bytes past the file length
        // read 0xFF.
        QCOMPARE(chip.LoadProgram(controls, path), result);
        QCOMPARE(desktop.messageTexts(), messages);
        for (const auto& message : desktop.messages())
            QCOMPARE(message.caption, QStringLiteral("错误！"));
        const auto program = chip.ProgramImage();
        for (int i = 0; i < 64; ++i) {
            if (result != LoadOk)
                QCOMPARE(program[i], std::uint8_t(0x5A));  // a failed load changes nothing
            else
                QCOMPARE(program[i], i < length ? std::uint8_t(bytes[i]) : std::uint8_t(0xFF));
        }
        // Four listing lines only when the load succeeded; a failed load leaves the listing empty.
        QCOMPARE(controls.lineCount(1002), result == LoadOk ? 4 : 0);
    }

    // Each name either has no usable extension, names a missing file, or names a directory, and
    // all must be refused with LoadOpenError.
    void unreadOrUnknownFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addRow("unknown extension") << "program.txt";
        QTest::addRow("no extension") << "program";
        QTest::addRow("point only in the directory") << "folder.hex/program";
        QTest::addRow("missing hex file") << "missing.hex";
        QTest::addRow("missing bin file") << "missing.bin";
        QTest::addRow("directory named like a bin file") << "folder.bin";
    }

    void unreadOrUnknownFiles()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        QFile hex(kFixtures + "/program.hex");
        QVERIFY(hex.open(QIODevice::ReadOnly));
        const QByteArray content = hex.readAll();
        // The unknown-name files hold valid HEX content, so their refusal depends only on the
        // name, never on the bytes inside.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.hex")));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.bin")));
        QVERIFY(!WriteFile(dir, QStringLiteral("program.txt"), content).isEmpty());
        QVERIFY(!WriteFile(dir, QStringLiteral("program"), content).isEmpty());
        QVERIFY(!WriteFile(dir, QStringLiteral("folder.hex/program"), content).isEmpty());

        Chip_VQ1302 chip;
        FillAll(chip, 0x5A);
        platform::ScriptedDesktop desktop;
        platform::MemoryControls controls;
        controls.setText(1008, QStringLiteral("0x1234"));

        // Refusal must change nothing: no program bytes, no checksum text, no listing and no
        // message box.
        QCOMPARE(chip.LoadProgram(controls, dir.filePath(name)), LoadOpenError);
        QVERIFY(AllBytes(chip.ProgramImage(), 0x5A));
        QCOMPARE(controls.text(1008), QStringLiteral("0x1234"));
        QCOMPARE(controls.lineCount(1002), 0);
        QVERIFY(desktop.messages().isEmpty());
    }

    // ResetImage blanks only the program image, and only for the VQ classes; C51Chip keeps all
    // three images.
    void blankPatterns_data()
    {
        QTest::addColumn<ChipMaker>("make");
        QTest::addColumn<bool>("blanksProgram");
        QTest::addRow("C51Chip") << Maker<C51Chip>() << false;
        QTest::addRow("Chip_VQ1302") << Maker<Chip_VQ1302>() << true;
        QTest::addRow("Chip_VQ1620") << Maker<Chip_VQ1620>() << true;
        QTest::addRow("Chip_VQ21A01") << Maker<Chip_VQ21A01>() << true;
        QTest::addRow("Chip_VQ21503") << Maker<Chip_VQ21503>() << true;
        QTest::addRow("Chip_VQ21A03") << Maker<Chip_VQ21A03>() << true;
    }

    void blankPatterns()
    {
        QFETCH(ChipMaker, make);
        QFETCH(bool, blanksProgram);
        const std::unique_ptr<BaseChip> chip = make();
        FillAll(*chip, 0x5A);

        chip->ResetImage();
        QVERIFY(AllBytes(chip->ProgramImage(), blanksProgram ? 0xFF : 0x5A));
        QVERIFY(AllBytes(chip->OptionImage(), 0x5A));
        QVERIFY(AllBytes(chip->DataImage(), 0x5A));
    }

    void lockRules_data()
    {
        QTest::addColumn<ChipMaker>("make");
        // flags is the value GetStepFlags must report; it differs from steps only in bit 0x80, the
        // lock step.
        QTest::addColumn<int>("byteIndex");  // -1: the last program byte
        QTest::addColumn<int>("byteValue");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("flags");
        // VQ1302 reads the last program byte, VQ1620 and VQ21A01 read byte 0x8F, and C51Chip,
        // VQ21503 and VQ21A03 report the selected steps unchanged.
        QTest::addRow("VQ1302 last byte FE locks") << Maker<Chip_VQ1302>() << -1 << 0xFE << 0x36 << 0xB6;
        QTest::addRow("VQ1302 last byte FF clears lock") << Maker<Chip_VQ1302>() << -1 << 0xFF << 0xB6 << 0x36;
        QTest::addRow("VQ1302 byte 0x8F does not count") << Maker<Chip_VQ1302>() << 0x8F << 0xFE << 0x36 << 0x36;
        QTest::addRow("VQ1620 byte 0x8F FE locks") << Maker<Chip_VQ1620>() << 0x8F << 0xFE << 0x36 << 0xB6;
        QTest::addRow("VQ1620 byte 0x8F 01 clears lock") << Maker<Chip_VQ1620>() << 0x8F << 0x01 << 0xB6 << 0x36;
        QTest::addRow("VQ1620 last byte does not count") << Maker<Chip_VQ1620>() << -1 << 0xFE << 0x36 << 0x36;
        QTest::addRow("VQ21A01 as VQ1620") << Maker<Chip_VQ21A01>() << 0x8F << 0x00 << 0x36 << 0xB6;
        QTest::addRow("C51Chip steps as selected") << Maker<C51Chip>() << -1 << 0xFE << 0xB6 << 0xB6;
        QTest::addRow("VQ21503 steps as selected") << Maker<Chip_VQ21503>() << -1 << 0xFE << 0x36 << 0x36;
        QTest::addRow("VQ21A03 steps as selected") << Maker<Chip_VQ21A03>() << 0x8F << 0xFE << 0xB6 << 0xB6;
    }

    void lockRules()
    {
        QFETCH(ChipMaker, make);
        QFETCH(int, byteIndex);
        QFETCH(int, byteValue);
        QFETCH(int, steps);
        QFETCH(int, flags);
        // A 0x100-byte program image makes both the last byte and byte 0x8F addressable.
        SelectRow(0x100);
        const std::unique_ptr<BaseChip> chip = make();
        const auto program = chip->ProgramImage();
        program[byteIndex < 0 ? program.size() - 1 : std::size_t(byteIndex)] = std::uint8_t(byteValue);
        // Steps are set directly; the last comparison shows GetStepFlags reports its result
        // without writing it back.
        chip->m_wSteps = StepFlags(steps);

        QCOMPARE(int(chip->GetStepFlags()), flags);
        QCOMPARE(int(chip->m_wSteps), steps);
    }

    // An empty program image and an image whose size equals the checked index give each class no
    // byte to read, and both report the lock bit cleared.
    void lockRulesStayInsideSmallImages()
    {
        SelectRow(0);
        Chip_VQ1302 emptyProgram;
        emptyProgram.m_wSteps = 0xB6;
        QCOMPARE(int(emptyProgram.GetStepFlags()), 0x36);
        SelectRow(0x8F);
        Chip_VQ1620 shortProgram;
        shortProgram.m_wSteps = 0xB6;
        QCOMPARE(int(shortProgram.GetStepFlags()), 0x36);
    }

    void dataFile_data()
    {
        QTest::addColumn<int>("eeprom");
        // Negative lengths select what the file dialog hands back instead of a file with those
        // contents.
        QTest::addColumn<int>("fileLength");  // -1: cancelled, -2: missing file, -3: a folder
        QTest::addColumn<int>("result");
        QTest::addRow("exact length") << 16 << 16 << LoadOk;
        QTest::addRow("one byte short") << 16 << 15 << LoadWrongLength;
        QTest::addRow("one byte long") << 16 << 17 << LoadWrongLength;
        QTest::addRow("cancelled") << 16 << -1 << LoadNothing;
        QTest::addRow("missing file") << 16 << -2 << LoadOpenError;
        QTest::addRow("a folder") << 16 << -3 << LoadOpenError;
        QTest::addRow("empty file, no data area") << 0 << 0 << LoadOk;
    }

    void dataFile()
    {
        QFETCH(int, eeprom);
        QFETCH(int, fileLength);
        QFETCH(int, result);
        SelectRow(64, 4, eeprom);
        QTemporaryDir dir;
        platform::ScriptedDesktop desktop;
        // std::max turns the negative codes into an empty byte array, so no length goes negative.
        const QByteArray bytes = Counting(std::max(fileLength, 0));
        // The cancelled row queues no name at all, which the chip must treat as a cancelled dialog
        // and answer with LoadNothing.
        if (fileLength >= 0)
            desktop.queueFileName(WriteFile(dir, QStringLiteral("eeprom.bin"), bytes));
        else if (fileLength == -2)
            desktop.queueFileName(dir.filePath(QStringLiteral("missing.bin")));
        else if (fileLength == -3)
            desktop.queueFileName(dir.path());
        Chip_VQ1302 chip;
        platform::MemoryControls controls;

        QCOMPARE(chip.LoadData(controls), result);
        // The bin filter must be offered on every row, including the cancelled and failing ones.
        QCOMPARE(desktop.fileDialogFilters(), QStringList{"bin文件 (*.[bB][iI][nN])"});
        const auto data = chip.DataImage();
        if (result == LoadOk) {
            QVERIFY(std::ranges::equal(data, QByteArrayView(bytes), [](std::uint8_t a, char b) { return a == std::uint8_t(b); }));
            // With no data area, an empty file is an exact match and nothing is listed.
            if (eeprom > 0) {
                QVERIFY(controls.text(1277).startsWith(QStringLiteral("00H: 01 02 03 ")));
                QCOMPARE(controls.text(1278), QStringLiteral("0x0088"));  // 1 + 2 + ... + 16
            }
        } else {
            // After any refused or cancelled load the data image reads 0xFF and the data listing
            // stays empty.
            QVERIFY(AllBytes(data, 0xFF));
            QCOMPARE(controls.text(1277), QString());
        }
        // Data-file failures report only through the result code, never through a message box.
        QVERIFY(desktop.messages().isEmpty());
    }

    // Unlike dataFile, an empty buffer is refused here, because the data area is always 16 bytes
    // in these rows.
    void dataInMemory_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("checksum");
        QTest::addRow("exact length") << 16 << LoadOk << "0x0088";  // 1 + 2 + ... + 16
        QTest::addRow("one byte short") << 15 << LoadWrongLength << "";
        QTest::addRow("one byte long") << 17 << LoadWrongLength << "";
        QTest::addRow("empty") << 0 << LoadWrongLength << "";
    }

    void dataInMemory()
    {
        QFETCH(int, length);
        QFETCH(int, result);
        QFETCH(QString, checksum);
        SelectRow(64, 4, 16);
        Chip_VQ1302 chip;
        platform::MemoryControls controls;

        QCOMPARE(ReadEepromData(chip, controls, Counting(length)), result);
        QCOMPARE(controls.text(1278), checksum);
        if (result == LoadOk)
            QCOMPARE(chip.DataImage()[15], std::uint8_t(0x10));
        else
            QVERIFY(AllBytes(chip.DataImage(), 0xFF));
    }
};

// The guiless main is enough because no case here opens a widget.
QTEST_GUILESS_MAIN(TestC51)
#include "tst_c51.moc"
