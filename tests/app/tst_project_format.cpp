/*
 * Tests the project file format from end to end. Fixed vectors check the CRC-16, AES-CBC and
 * chained-XOR helpers. The plain file is built byte for byte, and the program area is enciphered
 * and scrambled. Malformed files are read and rejected, and the catalogue lookups that follow a
 * read are checked. Chips are made after a catalogue row is selected, so each chip's image sizes
 * come from that row, and PlainChip adds no behaviour. A file passes through BuildProjectFile,
 * ReadProjectFile, DecipherProgramArea and then CopyProjectAreas into a fresh chip, and the
 * round-trip tests keep that order. The catalogue, the window globals and the settings are shared
 * state, so init and cleanup reset them around each test.
 */
#include "WindowGlobals.h"
#include "app/project/ProjectCipher.h"
#include "app/project/ProjectFileFormat.h"
#include "app/project/ProjectModels.h"
#include "chip/catalogue/McuTypeCatalog.h"
#include "chip/core/BaseChip.h"
#include "chip/core/LoadedDataType.h"
#include "platform/Settings.h"
#include "tests/support/CatalogueRow.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <numeric>

// Declaring these types lets QTest data columns hold them and lets QFETCH read them back.
Q_DECLARE_METATYPE(ProjectSecrets)
Q_DECLARE_METATYPE(ProjectFileCheck)

namespace {

// A chip of whatever row is selected, with no behaviour of its own.
class PlainChip : public BaseChip {
public:
    PlainChip() : BaseChip(0) {}
    LoadResult LoadProgramFile(platform::Controls&, const ProgramFile&) override { return LoadOk; }
    void EditOptions(platform::Controls&) override {}
};

// The row is selected before the chip is constructed, so the new chip is built against this row's
// model and sizes. Swapped, it would be built against whatever row was selected before.
std::unique_ptr<PlainChip> MakeChip(const CatalogueRow& row)
{
    SelectCatalogueRow(row);
    return std::make_unique<PlainChip>();
}

QByteArray Hex(const char* digits)
{
    return QByteArray::fromHex(digits);
}

// Views the array's own storage rather than a copy, so the in-place cipher and scramble calls
// change `bytes` itself. The span is valid only while `bytes` is neither resized nor destroyed.
std::span<std::uint8_t> Span(QByteArray& bytes)
{
    return {reinterpret_cast<std::uint8_t*>(bytes.data()), std::size_t(bytes.size())};
}

// Copies an image into a QByteArray so it can be compared as hex.
QByteArray Bytes(std::span<const std::uint8_t> image)
{
    return QByteArray(reinterpret_cast<const char*>(image.data()), qsizetype(image.size()));
}

// The size check makes a test fail when a fixture hands over bytes of the wrong length, instead of
// copying past or short of the chip's area.
void Fill(std::span<std::uint8_t> image, const QByteArray& bytes)
{
    QCOMPARE(qsizetype(image.size()), bytes.size());
    std::copy(bytes.begin(), bytes.end(), image.begin());
}

// Decodes the hex key and vector into the fixed arrays, so each hex string must hold no more bytes
// than its array.
ProjectSecrets Secrets(const char* key, const char* iv, std::uint8_t start = 0)
{
    ProjectSecrets secrets;
    const QByteArray keyBytes = Hex(key);
    const QByteArray ivBytes = Hex(iv);
    std::copy(keyBytes.begin(), keyBytes.end(), secrets.key.begin());
    std::copy(ivBytes.begin(), ivBytes.end(), secrets.iv.begin());
    secrets.scrambleStart = start;
    return secrets;
}

// SP 800-38A, F.2.1.
const char kSpKey[] = "2b7e151628aed2a6abf7158809cf4f3c";
const char kSpIv[] = "009e604a6e419cd6a010ed980eea3d8a";

// Model "AB", family 20, subtype 1, third class 3; 20 program, 2 option and 3 data bytes.
const CatalogueRow kSmallRow{.model = "AB", .family = 20, .subtype = 1, .thirdClass = 3, .width = 8, .rom = 20,
                             .option = 2, .eeprom = 3};

// Program bytes run from 00 to 13 hex, so each position can be recognised in the file. The option
// and data areas get fills of their own, and SmallChipFile spells out the file this chip must
// build.
std::unique_ptr<PlainChip> SmallChipWithImages()
{
    auto chip = MakeChip(kSmallRow);
    QByteArray program(20, '\0');
    std::iota(program.begin(), program.end(), char(0));
    Fill(chip->ProgramImage(), program);
    Fill(chip->OptionImage(), Hex("a1a2"));
    Fill(chip->DataImage(), Hex("d1d2d3"));
    return chip;
}

// The plain file of SmallChipWithImages, written out field by field.
QByteArray SmallChipFile()
{
    QByteArray file;
    file += QByteArray("Stelvaronix_200") + QByteArray(1, '\0');    // 0x00 tag
    file += Hex("140103") + QByteArray(13, '\0');                     // 0x10 family, subtype, third class
    // The model field is 34 bytes, from 0x20 up to 0x42, so it holds up to 33 characters and a
    // terminating zero.
    file += QByteArray("AB") + QByteArray(32, '\0');                 // 0x20 model name
    // Sizes are 16-bit and high byte first: 0x0014 is 20 program bytes, then 2 option bytes, 3
    // data bytes and a zero upper part of the program length. That upper part only matters past 64
    // KiB (see areasPast64KiB).
    file += Hex("0014" "0002" "0003" "0000") + QByteArray(8, '\0');  // 0x42 P, O, D, P high
    // These give the start of the program, option and data areas and the end of data: 0x7A + 20 =
    // 0x8E, + 2 = 0x90, + 3 = 0x93. The two CRC bytes follow the end, so the file is 0x95 long.
    file += Hex("007a" "008e" "0090" "0093") + QByteArray(32, '\0'); // 0x52 offsets
    file += Hex("009e604a6e419cd6a010ed980eea3d8a10111213");         // 0x7A program
    file += Hex("a1a2") + Hex("d1d2d3");                             // option, data
    file += Hex("a32d");                                             // CRC, high byte first
    return file;
}

// `bytes` with one byte changed.
QByteArray WithByte(QByteArray bytes, int offset, char value)
{
    // Takes `bytes` by value, so the caller's array stays intact and one good file can seed many
    // malformed rows.
    bytes[offset] = value;
    return bytes;
}

// `bytes` with a 16-bit field changed, high byte first.
QByteArray WithBigEndian16(QByteArray bytes, int offset, int value)
{
    bytes[offset] = char(value >> 8);
    bytes[offset + 1] = char(value);
    return bytes;
}

}  // namespace

class TestProjectFormat : public QObject {
    Q_OBJECT
private slots:
    // Each test starts from reset window globals, because candidate lookups and switch-model lists
    // write their results there.
    void init() { ResetWindowGlobals(); }

    void cleanup()
    {
        // Tests fill the shared catalogue and settings, and clearing them here keeps one test's
        // rows or ini values from leaking into the next.
        ResetMcuTypeCatalog();
        platform::setSettings({});
    }

    void crc16_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("crc");
        // "123456789" gives 0x31C3, and no input gives 0, so the register starts at zero. The last
        // row shows that appending a CRC high byte first brings the result back to zero, which is
        // the order the file stores its CRC in.
        QTest::newRow("check value") << QByteArray("123456789") << 0x31C3;
        QTest::newRow("nothing") << QByteArray() << 0x0000;
        QTest::newRow("one letter") << QByteArray("A") << 0x58E5;
        QTest::newRow("four 0xFF") << QByteArray(4, char(0xFF)) << 0x99CF;
        QTest::newRow("check value and its CRC") << QByteArray("123456789\x31\xC3") << 0x0000;
    }

    void crc16()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, crc);
        QCOMPARE(int(ProjectCrc16(Span(bytes))), crc);
    }

    void aesCbc_data()
    {
        QTest::addColumn<ProjectSecrets>("secrets");
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("enciphered");
        // FIPS-197 C.1: one block under a zero vector is the block cipher itself.
        QTest::newRow("FIPS-197 C.1")
            << Secrets("009e604a6e419cd6a010ed980eea3d8a", "00000000000000000000000000000000")
            << Hex("00112233445566778899aabbccddeeff") << Hex("69c4e0d86a7b0430d8cdb78070b4c55a");
        QTest::newRow("SP 800-38A F.2.1")
            << Secrets(kSpKey, kSpIv)
            << Hex("6bab9f191f9d36096ec4b868c9800f92" "ae2d8a571e03ac9c9eb76fac45af8e51"
                   "30c81c46a35ce411e5fbc1191a0a52ef" "f69f2445df4f9b17ad2b417be66c3710")
            << Hex("7649abac8119b246cee98e9b12e9197d" "5086cb9b507219ee95db113a917678b2"
                   "73bed6b8e3c1743b7116e69e22229516" "3ff1caa1681fac09120eca307586e1a7");
        // The first CBC block depends only on the IV and the first plain block, so it matches the
        // first block of the SP 800-38A vector. The 5 trailing bytes, short of a block, are left
        // as they were: nothing is padded and the size does not change.
        QTest::newRow("last partial block stays")
            << Secrets(kSpKey, kSpIv) << Hex("6bab9f191f9d36096ec4b868c9800f92" "0102030405")
            << Hex("7649abac8119b246cee98e9b12e9197d" "0102030405");
        // Here there are 15 bytes, one short of a block, so nothing is enciphered, yet both calls
        // still report success.
        QTest::newRow("shorter than a block") << Secrets(kSpKey, kSpIv) << Hex("01d48cdad26677e15e1fa1513d3ac8")
                                              << Hex("01d48cdad26677e15e1fa1513d3ac8");
    }

    void aesCbc()
    {
        QFETCH(ProjectSecrets, secrets);
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, enciphered);
        // The test works on a copy because the calls change the area in place. Decrypting the same
        // area must give the plain bytes back, covering both the whole blocks and the untouched
        // tail.
        QByteArray area = plain;
        QVERIFY(AesEncryptCbc(Span(area), secrets));
        QCOMPARE(area.toHex(), enciphered.toHex());
        QVERIFY(AesDecryptCbc(Span(area), secrets));
        QCOMPARE(area.toHex(), plain.toHex());
    }

    void chainedXor_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("scrambled");
        // c0 = 01^5A = 5B, c1 = 02^5B = 59, c2 = 03^59 = 5A, c3 = FF^5A = A5.
        QTest::newRow("worked example") << 0x5A << Hex("010203ff") << Hex("5b595aa5");
        // c0 = 00^FF = FF, c1 = 00^FF = FF: zeros repeat the start value.
        QTest::newRow("zeros") << 0xFF << Hex("0000") << Hex("ffff");
        // 0xF0 ^ 0x0F = 0xFF.
        QTest::newRow("one byte") << 0x0F << Hex("f0") << Hex("ff");
        // An empty area stays empty, since there is no byte for the start value to reach.
        QTest::newRow("empty") << 0x5A << QByteArray() << QByteArray();
    }

    void chainedXor()
    {
        QFETCH(int, start);
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, scrambled);
        QByteArray area = plain;
        // Each scrambled byte feeds into the next one, so unscrambling needs the same start value
        // to recover the first byte and then each byte after it.
        ScrambleProgram(Span(area), std::uint8_t(start));
        QCOMPARE(area.toHex(), scrambled.toHex());
        UnscrambleProgram(Span(area), std::uint8_t(start));
        QCOMPARE(area.toHex(), plain.toHex());
    }

    void secretsFromSettingsFile_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("iv");
        QTest::addColumn<int>("start");
        // These are the built-in values FromSettings falls back to when the ini gives no usable
        // entry.
        const QByteArray defaultKey = Hex("3a7c91e45b0d28f6c1479e63b812d5af");
        const QByteArray defaultIv = Hex("6e21b40f98d347ac15f28b39c65e70e4");
        QTest::newRow("no file") << QByteArray() << defaultKey << defaultIv << 0x5A;
        // Hex digits are accepted in either case, and ScrambleStart takes a 0x-prefixed hex value.
        QTest::newRow("all three")
            << QByteArray("[Project]\nCipherKey=2B7E151628AED2A6ABF7158809CF4F3C\n"
                          "CipherIv=009e604a6e419cd6a010ed980eea3d8a\nScrambleStart=0x33\n")
            << Hex(kSpKey) << Hex(kSpIv) << 0x33;
        // A key one digit short, an IV with non-hex digits and a start of 256, which does not fit
        // a byte, each keep their default instead of a partly parsed value.
        QTest::newRow("unreadable values keep the defaults")
            << QByteArray("[Project]\nCipherKey=2b7e151628aed2a6abf7158809cf4f3\n"
                          "CipherIv=zz01d48cdad26677e15e1fa1513d3ac8\nScrambleStart=256\n")
            << defaultKey << defaultIv << 0x5A;
    }

    void secretsFromSettingsFile()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, iv);
        QFETCH(int, start);
        // benchhost.ini is written into the current directory, so the test first moves into an
        // empty temporary one. For the row without an ini, no file is written and the defaults
        // must come back.
        QTemporaryDir directory;
        const QString previous = QDir::currentPath();
        QDir::setCurrent(directory.path());
        // The QFile lives only inside this block, so it is closed and flushed before
        // reloadSettings reads it.
        if (!ini.isEmpty()) {
            QFile file(QStringLiteral("benchhost.ini"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(ini);
        }
        platform::reloadSettings();
        // The working directory is put back right after the reload. FromSettings still sees the
        // ini values, so it works from the settings already loaded, not from the file.
        QDir::setCurrent(previous);
        const ProjectSecrets secrets = ProjectSecrets::FromSettings();
        QCOMPARE(Bytes(secrets.key).toHex(), key.toHex());
        QCOMPARE(Bytes(secrets.iv).toHex(), iv.toHex());
        QCOMPARE(int(secrets.scrambleStart), start);
    }

    void plainFileIsByteExact()
    {
        auto chip = SmallChipWithImages();
        // Protection is off and family 20 subtype 1 is not scrambled, so the secrets have no
        // effect and the output must equal SmallChipFile byte for byte.
        const BuiltProjectFile built = BuildProjectFile(*chip, false, Secrets(kSpKey, kSpIv));
        QVERIFY(built.error.isEmpty());
        QCOMPARE(built.bytes.toHex(), SmallChipFile().toHex());

        // Reading back must return every header field and area that went in.
        const ProjectFile read = ReadProjectFile(built.bytes);
        QCOMPARE(read.check, ProjectFileCheck::Ok);
        QCOMPARE(read.tag, QStringLiteral("Stelvaronix_200"));
        QCOMPARE(read.model, QStringLiteral("AB"));
        QCOMPARE(read.family, std::uint8_t(20));
        QCOMPARE(read.subtype, std::uint8_t(1));
        QCOMPARE(read.thirdClass, std::uint8_t(3));
        QCOMPARE(read.program.toHex(), QByteArray("009e604a6e419cd6a010ed980eea3d8a10111213"));
        QCOMPARE(read.option.toHex(), QByteArray("a1a2"));
        QCOMPARE(read.data.toHex(), QByteArray("d1d2d3"));
        QVERIFY(read.crcIntact);
    }

    void protectedFileEnciphersWholeBlocks()
    {
        auto chip = SmallChipWithImages();
        // A 20-byte program: the first plain block of SP 800-38A, followed by 4 bytes that form a
        // partial block.
        Fill(chip->ProgramImage(), Hex("6bab9f191f9d36096ec4b868c9800f92" "01020304"));
        const BuiltProjectFile built = BuildProjectFile(*chip, true, Secrets(kSpKey, kSpIv));
        QVERIFY(built.error.isEmpty());
        // Only the first 16 bytes are enciphered, into the vector's first cipher block, and the
        // 4-byte tail is stored plain.
        QCOMPARE(built.bytes.mid(0x7A, 20).toHex(), QByteArray("7649abac8119b246cee98e9b12e9197d" "01020304"));
        // Enciphering changes no sizes: the file has the same 0x95 bytes as the plain one.
        QCOMPARE(built.bytes.size(), 0x95);
        // The chip's own program image stays plain, because building enciphers a copy.
        QCOMPARE(Bytes(chip->ProgramImage()).toHex(), QByteArray("6bab9f191f9d36096ec4b868c9800f92" "01020304"));

        ProjectFile read = ReadProjectFile(built.bytes);
        // The CRC matches the file as stored, enciphered bytes included, so it can be checked
        // before deciphering.
        QVERIFY(read.crcIntact);
        // DecipherProgramArea changes `read` in place and restores the plain program.
        QVERIFY(DecipherProgramArea(read, Secrets(kSpKey, kSpIv)));
        QCOMPARE(read.program.toHex(), QByteArray("6bab9f191f9d36096ec4b868c9800f92" "01020304"));
    }

    void scrambledFamilies_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("subtype");
        QTest::addColumn<QByteArray>("stored");
        // Start 0x5A over 01 02 03 ff gives the chainedXor worked example. Family 18 subtypes 2
        // and 8 are scrambled, while subtype 9 and family 20 are stored as they are.
        QTest::newRow("family 18, subtype 2") << 18 << 2 << Hex("5b595aa5");
        QTest::newRow("family 18, subtype 8") << 18 << 8 << Hex("5b595aa5");
        QTest::newRow("family 18, subtype 9") << 18 << 9 << Hex("010203ff");
        QTest::newRow("family 20, subtype 2") << 20 << 2 << Hex("010203ff");
    }

    void scrambledFamilies()
    {
        QFETCH(int, family);
        QFETCH(int, subtype);
        QFETCH(QByteArray, stored);
        const CatalogueRow row{.model = "RL", .family = family, .subtype = subtype, .width = 8, .rom = 4};
        auto chip = MakeChip(row);
        Fill(chip->ProgramImage(), Hex("010203ff"));
        const ProjectSecrets secrets = Secrets(kSpKey, kSpIv, 0x5A);
        // Both file kinds must store the same bytes, so whether a family is scrambled does not
        // depend on protection.
        for (bool protectedType : {false, true}) {
            const BuiltProjectFile built = BuildProjectFile(*chip, protectedType, secrets);
            QCOMPARE(built.bytes.mid(0x7A, 4).toHex(), stored.toHex());  // shorter than a block: not enciphered

            ProjectFile read = ReadProjectFile(built.bytes);
            QVERIFY(DecipherProgramArea(read, secrets));
            auto opened = MakeChip(row);
            // CopyProjectAreas gets the secrets because it undoes the scrambling while moving the
            // program into the chip. DecipherProgramArea has undone only the cipher, and for 4
            // bytes that is nothing.
            CopyProjectAreas(read, *opened, secrets);
            QCOMPARE(Bytes(opened->ProgramImage()).toHex(), QByteArray("010203ff"));
        }
    }

    void scrambleThenCipherRoundTrip()
    {
        // 40 bytes make two whole blocks and an 8-byte tail, in a scrambled family (18, subtype
        // 1).
        const CatalogueRow row{.model = "RL", .family = 18, .subtype = 1, .width = 8, .rom = 40};
        auto chip = MakeChip(row);
        QByteArray program(40, '\0');
        std::iota(program.begin(), program.end(), char(0x30));
        Fill(chip->ProgramImage(), program);
        const ProjectSecrets secrets = Secrets(kSpKey, kSpIv, 0xC3);
        const BuiltProjectFile built = BuildProjectFile(*chip, true, secrets);

        QByteArray scrambled = program;
        ScrambleProgram(Span(scrambled), 0xC3);
        // The tail equals the scrambled plain bytes, which shows that scrambling runs first and
        // the cipher then leaves the partial block alone.
        QCOMPARE(built.bytes.mid(0x7A + 32, 8).toHex(), scrambled.mid(32).toHex());  // the partial block
        // The whole blocks differ from the scrambled bytes, so they were enciphered on top of the
        // scrambling.
        QVERIFY(built.bytes.mid(0x7A, 32) != scrambled.left(32));

        ProjectFile read = ReadProjectFile(built.bytes);
        QVERIFY(DecipherProgramArea(read, secrets));
        auto opened = MakeChip(row);
        // Reading undoes the two steps in reverse order: it deciphers first, then unscrambles
        // while copying.
        CopyProjectAreas(read, *opened, secrets);
        QCOMPARE(Bytes(opened->ProgramImage()).toHex(), program.toHex());
    }

    void withoutOptionAndData()
    {
        auto chip = MakeChip({.model = "P", .family = 20, .width = 8, .rom = 16});
        // Default secrets are enough because this family is neither scrambled nor, unprotected,
        // enciphered.
        const QByteArray bytes = BuildProjectFile(*chip, false, {}).bytes;
        // That is 0x7A of header, 16 program bytes and 2 CRC bytes, since empty option and data
        // areas take no space.
        QCOMPARE(bytes.size(), 0x7C + 16);
        QCOMPARE(bytes.mid(0x42, 8).toHex(), QByteArray("0010000000000000"));
        // With empty areas, the option start, the data start and the end all equal 0x7A + 16 =
        // 0x8A.
        QCOMPARE(bytes.mid(0x52, 8).toHex(), QByteArray("007a008a008a008a"));
    }

    void fourteenBitWords()
    {
        auto chip = MakeChip({.model = "W", .family = 12, .width = 14, .rom = 3, .option = 1, .eeprom = 1});
        const QByteArray bytes = BuildProjectFile(*chip, false, {}).bytes;
        // P = 3 words of 2 bytes, O = 2, D = 1.
        QCOMPARE(bytes.mid(0x42, 8).toHex(), QByteArray("0006000200010000"));
        // The starts are 0x7A, then + 6 = 0x80, + 2 = 0x82 and + 1 = 0x83. The 2 CRC bytes then
        // make 0x85.
        QCOMPARE(bytes.mid(0x52, 8).toHex(), QByteArray("007a008000820083"));
        QCOMPARE(bytes.size(), 0x85);
    }

    void areasPast64KiB()
    {
        // 70000 program bytes is more than a 16-bit field can count.
        const CatalogueRow row{.model = "BIG", .family = 20, .width = 8, .rom = 70000, .option = 4, .eeprom = 2};
        auto chip = MakeChip(row);
        Fill(chip->OptionImage(), Hex("01020304"));
        Fill(chip->DataImage(), Hex("0506"));
        // Marking the last program byte shows on read-back that the area came across whole and was
        // not cut at 64 KiB.
        chip->ProgramImage()[69999] = 0x42;
        const QByteArray bytes = BuildProjectFile(*chip, false, {}).bytes;
        // P = 70000 = 0x11170; option at 0x111EA, data at 0x111EE, end at 0x111F0.
        QCOMPARE(bytes.mid(0x42, 8).toHex(), QByteArray("1170000400020001"));
        QCOMPARE(bytes.mid(0x52, 8).toHex(), QByteArray("007a11ea11ee11f0"));
        // 0x111F0 plus 2 CRC bytes.
        QCOMPARE(bytes.size(), 0x111F2);

        // Even with the offsets cut short, reading and copying recover all three areas in full.
        const ProjectFile read = ReadProjectFile(bytes);
        QCOMPARE(read.check, ProjectFileCheck::Ok);
        auto opened = MakeChip(row);
        CopyProjectAreas(read, *opened, {});
        QCOMPARE(opened->ProgramImage()[69999], std::uint8_t(0x42));
        QCOMPARE(Bytes(opened->OptionImage()).toHex(), QByteArray("01020304"));
        QCOMPARE(Bytes(opened->DataImage()).toHex(), QByteArray("0506"));
    }

    void longModelNamesAreCut_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("stored");
        // 33 characters is the most the 34-byte model field holds alongside its terminating zero.
        const QString name33 = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456");
        QTest::newRow("33 characters") << name33 << name33;
        QTest::newRow("34 characters") << name33 + "7" << name33;
        QTest::newRow("40 characters") << name33 + "7890abc" << name33;
    }

    void longModelNamesAreCut()
    {
        QFETCH(QString, model);
        QFETCH(QString, stored);
        auto chip = MakeChip({.model = model, .family = 20, .width = 8, .rom = 1});
        const QByteArray bytes = BuildProjectFile(*chip, false, {}).bytes;
        // Longer names are cut to 33 characters, and the byte after them stays zero so the field
        // is still terminated.
        QCOMPARE(bytes.mid(0x20, 33), stored.toLatin1());
        QCOMPARE(bytes.at(0x20 + 33), '\0');
        QCOMPARE(ReadProjectFile(bytes).model, stored);
    }

    void copiesAreBounded_data()
    {
        QTest::addColumn<int>("rom");
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("eeprom");
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<QByteArray>("optionImage");
        QTest::addColumn<QByteArray>("data");
        // The file holds program 01..06, option a1a2, data d1d2d3.
        QTest::newRow("smaller images") << 4 << 1 << 2 << Hex("01020304") << Hex("a1") << Hex("d1d2");
        // Bytes beyond what the file holds keep the new chip's blank 0xFF.
        QTest::newRow("larger images keep their blank tail")
            << 8 << 3 << 4 << Hex("010203040506ffff") << Hex("a1a2ff") << Hex("d1d2d3ff");
        // Zero-sized images receive nothing, and the file's option and data bytes are dropped.
        QTest::newRow("no option or data area") << 6 << 0 << 0 << Hex("010203040506") << QByteArray() << QByteArray();
    }

    void copiesAreBounded()
    {
        QFETCH(int, rom);
        QFETCH(int, option);
        QFETCH(int, eeprom);
        QFETCH(QByteArray, program);
        QFETCH(QByteArray, optionImage);
        QFETCH(QByteArray, data);
        auto saved = MakeChip({.model = "S", .family = 20, .width = 8, .rom = 6, .option = 2, .eeprom = 3});
        Fill(saved->ProgramImage(), Hex("010203040506"));
        Fill(saved->OptionImage(), Hex("a1a2"));
        Fill(saved->DataImage(), Hex("d1d2d3"));
        // The saved file is built and read once, and each row only varies the chip it is copied
        // into.
        const ProjectFile read = ReadProjectFile(BuildProjectFile(*saved, false, {}).bytes);

        auto opened = MakeChip({.model = "S", .family = 20, .width = 8, .rom = rom, .option = option, .eeprom = eeprom});
        CopyProjectAreas(read, *opened, {});
        QCOMPARE(Bytes(opened->ProgramImage()).toHex(), program.toHex());
        QCOMPARE(Bytes(opened->OptionImage()).toHex(), optionImage.toHex());
        QCOMPARE(Bytes(opened->DataImage()).toHex(), data.toHex());
    }

    void malformedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<ProjectFileCheck>("check");
        const QByteArray good = SmallChipFile();
        QTest::newRow("intact") << good << ProjectFileCheck::Ok;
        QTest::newRow("empty") << QByteArray() << ProjectFileCheck::Malformed;
        // This is 0x7A of header plus one CRC byte, with no room for the areas or the full CRC.
        QTest::newRow("header and one CRC byte") << good.left(0x7B) << ProjectFileCheck::Malformed;
        // The file length must match the end offset plus 2 CRC bytes exactly, so a file one byte
        // short or one byte over is rejected.
        QTest::newRow("one byte short") << good.chopped(1) << ProjectFileCheck::Malformed;
        QTest::newRow("one byte more") << good + '\0' << ProjectFileCheck::Malformed;
        // Each offset moved by one no longer agrees with the lengths before it. The program starts
        // at 0x7B, option and data at 0x8F, and the end is 0x95 instead of 0x93.
        QTest::newRow("program offset") << WithBigEndian16(good, 0x52, 0x7B) << ProjectFileCheck::Malformed;
        QTest::newRow("option offset") << WithBigEndian16(good, 0x54, 0x8F) << ProjectFileCheck::Malformed;
        QTest::newRow("data offset") << WithBigEndian16(good, 0x56, 0x8F) << ProjectFileCheck::Malformed;
        QTest::newRow("end offset") << WithBigEndian16(good, 0x58, 0x95) << ProjectFileCheck::Malformed;
        // Lengths that disagree with the offsets are malformed too. A program high part of 1 would
        // make the program 65556 bytes, and an option of 3 or a data area of 2 no longer fits
        // between the offsets.
        QTest::newRow("program length high bits") << WithBigEndian16(good, 0x48, 0x0001) << ProjectFileCheck::Malformed;
        QTest::newRow("option length") << WithBigEndian16(good, 0x44, 0x0003) << ProjectFileCheck::Malformed;
        QTest::newRow("data length") << WithBigEndian16(good, 0x46, 0x0002) << ProjectFileCheck::Malformed;
        // Byte 14 is the tag's last character, and any tag other than the known ones is UnknownTag
        // rather than Malformed.
        QTest::newRow("unknown tag") << WithByte(good, 14, '1') << ProjectFileCheck::UnknownTag;
        // Filling byte 15, the terminating zero, leaves a tag with no end inside its 16-byte
        // field, which also counts as unknown.
        QTest::newRow("tag fills its field") << WithByte(good, 15, 'X') << ProjectFileCheck::UnknownTag;
        // A changed area byte breaks only the CRC, which is reported through crcIntact and not
        // through the check.
        QTest::newRow("changed program byte") << WithByte(good, 0x7A, 0x55) << ProjectFileCheck::Ok;
    }

    void malformedFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(ProjectFileCheck, check);
        const ProjectFile read = ReadProjectFile(bytes);
        QCOMPARE(read.check, check);
        // Even with an unknown tag, the family and third class stored after it are still read.
        if (check == ProjectFileCheck::UnknownTag) {
            QCOMPARE(read.family, std::uint8_t(20));
            QCOMPARE(read.thirdClass, std::uint8_t(3));
        }
    }

    void crcReportsAChangedByte()
    {
        QByteArray bytes = SmallChipFile();
        QVERIFY(ReadProjectFile(bytes).crcIntact);
        // Byte 5 of the program area is changed. The read goes on, returns the changed byte and
        // only clears crcIntact.
        bytes[0x7A + 5] = char(0x99);
        const ProjectFile read = ReadProjectFile(bytes);
        QVERIFY(!read.crcIntact);
        QCOMPARE(std::uint8_t(read.program.at(5)), std::uint8_t(0x99));
    }

    void candidates_data()
    {
        QTest::addColumn<QByteArray>("tag");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QByteArray>("codes");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QStringList>("names");
        // Rows: 0 A 51/1/0, 1 B 51/1/1, 2 C 51/1/0, 3 D 20/1/0, 4 B 20/2/0.
        QTest::newRow("current tag, known name") << QByteArray("Stelvaronix_200") << "B" << Hex("140100")
                                                 << QList<int>{1} << QStringList{"B"};
        // A known name is matched exactly: "B" with codes 20/1/0 gives only row 1, although
        // neither B row has those codes. "b" matches no name, and its codes 51/0/0 fit no row
        // either.
        QTest::newRow("name compared with case") << QByteArray("Stelvaronix_200") << "b" << Hex("330000")
                                                 << QList<int>{} << QStringList{};
        // With an unknown name, the codes pick every row with the same family, subtype and third
        // class, so 51/1/0 gives rows 0 and 2 but not row 1.
        QTest::newRow("current tag, unknown name, codes of two rows")
            << QByteArray("Stelvaronix_200") << "Z" << Hex("330100") << QList<int>{0, 2} << QStringList{"A", "C"};
        // Under the older tag only family and subtype count, so 51/1/7 still gives rows 0 to 2,
        // and the name D, although it is in the catalogue, is not used.
        QTest::newRow("old tag ignores name and third class")
            << QByteArray("Stelvaronix_100") << "D" << Hex("330107") << QList<int>{0, 1, 2}
            << QStringList{"A", "B", "C"};
        // An unrecognised tag yields no candidates, even with a valid name and codes.
        QTest::newRow("unknown tag") << QByteArray("Stelvaronix_300") << "A" << Hex("330100") << QList<int>{}
                                     << QStringList{};
        QTest::newRow("no row fits") << QByteArray("Stelvaronix_200") << "Z" << Hex("630909") << QList<int>{}
                                     << QStringList{};
    }

    void candidates()
    {
        QFETCH(QByteArray, tag);
        QFETCH(QString, model);
        QFETCH(QByteArray, codes);
        QFETCH(QList<int>, rows);
        QFETCH(QStringList, names);
        // Each row of the small catalogue is written field by field and the count is set by hand,
        // so the test does not rely on the resource catalogue.
        ResetMcuTypeCatalog();
        const struct {
            const char* model;
            int family, subtype, third;
        } catalogue[] = {{"A", 51, 1, 0}, {"B", 51, 1, 1}, {"C", 51, 1, 0}, {"D", 20, 1, 0}, {"B", 20, 2, 0}};
        for (int row = 0; row < 5; ++row) {
            g_McuTypeCatalog.setText(MCU_Model, row, QString::fromLatin1(catalogue[row].model));
            g_McuTypeCatalog.setText(MCU_Class, row, QString::number(catalogue[row].family));
            g_McuTypeCatalog.setText(MCU_SubClass, row, QString::number(catalogue[row].subtype));
            g_McuTypeCatalog.setText(MCU_ThirdClass, row, QString::number(catalogue[row].third));
        }
        g_nMcuTypeCount = 5;
        // The stale entry shows that the candidate names are replaced, not appended to, including
        // when nothing is found.
        g_ProjectModelCandidates = QStringList{"stale"};

        QByteArray bytes = SmallChipFile();
        // The tag and model are padded with zeros to fill their whole fields, 16 and 34 bytes, so
        // no letter of the old values remains.
        bytes.replace(0, 16, tag.leftJustified(16, '\0'));
        bytes.replace(0x10, 3, codes);
        bytes.replace(0x20, 34, model.toLatin1().leftJustified(34, '\0'));
        QCOMPARE(FindProjectCandidates(ReadProjectFile(bytes)), rows);
        // The list of names runs parallel to the returned rows.
        QCOMPARE(g_ProjectModelCandidates, names);
    }

    void switchModels_data()
    {
        QTest::addColumn<QString>("series");
        QTest::addColumn<int>("dataClass");
        QTest::addColumn<int>("dataSubClass");
        QTest::addColumn<QStringList>("models");
        QTest::newRow("2722-Series") << "2722-Series" << 0 << 0 << QStringList{"SN2722", "SN2722A"};
        QTest::newRow("2711-Series") << "2711-Series" << 0 << 0 << QStringList{"SN2711B", "SN2711S", "SN2711P"};
        QTest::newRow("U83-Series") << "U83-Series" << 0 << 0 << QStringList{"FLU8302", "FLU8305"};
        QTest::newRow("E53-Series") << "E53-Series" << 0 << 0 << QStringList{"FLE5301", "FLE5303", "FLE5304"};
        QTest::newRow("1301-Series") << "1301-Series" << 0 << 0 << QStringList{"VQ1301", "VQ1520", "VQ18A05"};
        // Series names are compared with case, so a lower-case s matches nothing.
        QTest::newRow("series compared with case") << "2722-series" << 0 << 0 << QStringList{};
        // With no series, only family 18 data with a fitting subtype adds the RL models, while
        // subtype 5 and family 51 add nothing.
        QTest::newRow("no series, family 18 data") << "" << 18 << 2
                                                   << QStringList{"RL1001", "RL1002", "RL1003", "RL1004"};
        QTest::newRow("no series, family 18 subtype 5") << "" << 18 << 5 << QStringList{};
        QTest::newRow("no series, other data") << "" << 51 << 2 << QStringList{};
        // A series together with family 18 data lists the series models first and the RL models
        // after them.
        QTest::newRow("series and family 18 data")
            << "U83-Series" << 18 << 4 << QStringList{"FLU8302", "FLU8305", "RL1001", "RL1002", "RL1003", "RL1004"};
    }

    void switchModels()
    {
        QFETCH(QString, series);
        QFETCH(int, dataClass);
        QFETCH(int, dataSubClass);
        QFETCH(QStringList, models);
        LoadMcuTypeCatalog(QStringLiteral(RESOURCES_DIR));
        g_nDataClass = std::uint8_t(dataClass);
        g_nDataSubClass = std::uint8_t(dataSubClass);
        // A non-zero count before the call shows that BuildSwitchModelList sets the count itself,
        // also when the list ends up empty.
        g_nSwitchModelCount = 7;
        BuildSwitchModelList(series);
        QStringList listed;
        for (int i = 0; i < g_nSwitchModelCount; ++i)
            listed << g_SwitchModels[std::size_t(i)];
        QCOMPARE(listed, models);
    }

    void switchListHoldsSixtyFour()
    {
        ResetMcuTypeCatalog();
        // 70 matching rows, more than the list holds.
        for (int row = 0; row < 70; ++row) {
            g_McuTypeCatalog.setText(MCU_Model, row, QStringLiteral("RL%1").arg(row));
            g_McuTypeCatalog.setText(MCU_Class, row, QStringLiteral("18"));
            g_McuTypeCatalog.setText(MCU_SubClass, row, QStringLiteral("1"));
        }
        g_nMcuTypeCount = 70;
        g_nDataClass = 18;
        g_nDataSubClass = 1;
        BuildSwitchModelList(QString());
        // The list stops at 64 and keeps the first rows in catalogue order, so entry 63 is RL63.
        QCOMPARE(g_nSwitchModelCount, 64);
        QCOMPARE(g_SwitchModels[63], QStringLiteral("RL63"));
    }
};

// The guiless main is enough because these tests create no widgets.
QTEST_GUILESS_MAIN(TestProjectFormat)
#include "tst_project_format.moc"
