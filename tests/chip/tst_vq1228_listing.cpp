/*
 * Tests the VQ1228 listing loader: ListingLines turning raw bytes into text lines, and
 * LoadListingFile turning listing lines into a little-endian image of 16-bit program words.
 * Helpers build lines in the fixed column layout of kHeader, feed them as Latin-1 text through
 * ReadListing, and read words back out of a zero-filled image. A result of 0 means the listing was
 * read and -1 means it was refused. The tests cover line endings and encodings, single-word and
 * far-jump encoding, sections opened by a header or Start marker and closed by End markers,
 * skipped lines, refusals, and the instruction table's size.
 */
#include "chip/loaders/listing/ListingText.h"
#include "chip/loaders/listing/Vq1228InstructionTable.h"
#include "chip/loaders/listing/Vq1228ListingReader.h"

#include "ListingEncodings.h"

#include <QtTest>

#include <vector>

namespace {

// Size of the test image in 16-bit words, so the image holds 128 bytes and location 64 is already
// past the program.
constexpr int kProgramWords = 64;

// Columns: LOC at 0, LINE at 6, VALUE at 12, SOURCE at 23.
const QString kHeader = QStringLiteral("LOC   LINE  VALUE      SOURCE");

// Builds one code line matching kHeader's columns; the LINE field is loc + 20, so Code(0x12, "5A",
// "MOVIA 5AH") gives "0012    38  5A" followed by padding and the source at column 23.
QString Code(int loc, const QString& value, const QString& source)
{
    return QString::asprintf("%04X  %4d  ", loc, loc + 20) + value.leftJustified(10) + u' ' + source;
}

QString Marker(const char* which)
{
    return QStringLiteral("---- include.inc File %1---").arg(QLatin1String(which));
}

// Outcome of one load: the loader's return value and the image it wrote into.
struct Read {
    int result = 0;
    std::vector<std::uint8_t> image;

    // Reads a word little-endian, so bytes 0x5A then 0x19 give 0x195A.
    int Word(int address) const { return image[2 * address] | (image[2 * address + 1] << 8); }
};

Read ReadListing(const QByteArray& listing)
{
    // The image starts zeroed, so any word the loader leaves alone reads back as 0.
    Read read{0, std::vector<std::uint8_t>(2 * kProgramWords, 0x00)};
    read.result = LoadListingFile(listing, read.image);
    return read;
}

Read ReadListing(const QStringList& lines)
{
    // Joins with LF and adds a final newline, which ListingLines must not turn into an extra empty
    // line.
    return ReadListing((lines.join(u'\n') + u'\n').toLatin1());
}

}  // namespace

class TestVq1228Listing : public QObject {
    Q_OBJECT

private slots:
    // Expected splits: LF, CRLF and lone CR all end a line; bytes without a byte-order mark are
    // read as Latin-1; a stray odd byte after a UTF-16 BOM becomes U+FFFD.
    void listingLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::addRow("LF, CRLF and CR") << QByteArray("a\nb\r\nc\rd") << QStringList{"a", "b", "c", "d"};
        QTest::addRow("end at the end") << QByteArray("a\r\n") << QStringList{"a"};
        QTest::addRow("empty lines kept") << QByteArray("\n\r\n\r") << QStringList{"", "", ""};
        QTest::addRow("8-bit") << QByteArray("\xB5\xC4") << QStringList{QString(QChar(0xB5)) + QChar(0xC4)};
        QTest::addRow("UTF-8") << QByteArray("\xEF\xBB\xBF\xE6\xA0\x87\n") << QStringList{"标"};
        QTest::addRow("UTF-16LE") << QByteArray("\xFF\xFEL\0\r\0\n\0\x07\x68", 10) << QStringList{"L", "标"};
        QTest::addRow("UTF-16BE") << QByteArray("\xFE\xFF\0L\0\n", 6) << QStringList{"L"};
        QTest::addRow("UTF-16 odd byte") << QByteArray("\xFF\xFEL\0X", 5) << QStringList{"L\uFFFD"};
    }

    void listingLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(ListingLines(bytes), lines);
    }

    void codeLines_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("code");
        // The operand comes from the VALUE column, not from the source text, since names like
        // LAST, FLAGS and TEMP are not numbers.
        QTest::addRow("no operand") << "" << "NOP" << 0x0000;
        QTest::addRow("seven-letter mnemonic") << "" << "OPTIONR" << 0x0012;
        QTest::addRow("five-character row") << "" << "INT" << 0x003A;
        QTest::addRow("one value") << "5A" << "MOVIA 5AH" << 0x195A;
        QTest::addRow("value masked") << "1F" << "IOST 1FH" << 0x000F;
        QTest::addRow("CALL") << "7FF" << "CALL LAST" << 0x0BFF;
        QTest::addRow("BANK") << "3" << "BANK 3" << 0x002B;
        QTest::addRow("value pair") << "0C,3" << "BSR FLAGS,3" << 0x14CC;
        // R and A differ only in bit 0x40 of the word: 0x02E1 - 0x02A1 = 0x40.
        QTest::addRow("register destination") << "21" << "ADDAR 21H,R" << 0x02E1;
        QTest::addRow("accumulator destination") << "21" << "ADDAR 21H,A" << 0x02A1;
        QTest::addRow("numeric destination") << "5" << "INCR TEMP, 1 ; count" << 0x0445;
        QTest::addRow("lower-case mnemonic") << "21,1" << "decr 21h,1" << 0x0361;
        QTest::addRow("tab after the mnemonic") << "33" << "MOVIA\t33H" << 0x1933;
    }

    void codeLines()
    {
        QFETCH(QString, value);
        QFETCH(QString, source);
        QFETCH(int, code);
        // Each row is written at 0x12; checking 0x11 and 0x13 proves the instruction fills exactly
        // one word.
        const Read read = ReadListing({kHeader, Code(0x12, value, source)});
        QCOMPARE(read.result, 0);
        QCOMPARE(read.Word(0x12), code);
        QCOMPARE(read.Word(0x11), 0);
        QCOMPARE(read.Word(0x13), 0);
    }

    void farJumpsStoreAWordPair_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("atLoc");
        QTest::addColumn<int>("before");
        // A far jump at 0x10 writes its second word at 0x10 and a first word at 0x0F, leaving 0x0E
        // untouched.
        QTest::addRow("FCALL") << "FCALL FAR" << "4A5" << 0x08A5 << 0x0031;
        QTest::addRow("FGOTO") << "FGOTO FAR" << "4A5" << 0x0CA5 << 0x0031;
        QTest::addRow("top page") << "FGOTO FAR" << "C00" << 0x0C00 << 0x0033;
    }

    void farJumpsStoreAWordPair()
    {
        QFETCH(QString, source);
        QFETCH(QString, value);
        QFETCH(int, atLoc);
        QFETCH(int, before);
        const Read read = ReadListing({kHeader, Code(0x10, value, source)});
        QCOMPARE(read.result, 0);
        QCOMPARE(read.Word(0x10), atLoc);
        QCOMPARE(read.Word(0x0F), before);
        QCOMPARE(read.Word(0x0E), 0);
    }

    void sections()
    {
        // Code is read only inside an open section: lines before the first header and between an
        // End marker and the next Start marker or header are skipped. So of locations 1 to 6 only
        // 2, 4 and 6 are written.
        const Read read = ReadListing({
            Code(1, "11", "MOVIA 11H"),
            kHeader,
            Code(2, "22", "MOVIA 22H"),
            Marker("End"),
            Code(3, "33", "MOVIA 33H"),
            Marker("Start"),
            Code(4, "44", "MOVIA 44H"),
            Marker("End"),
            Code(5, "55", "MOVIA 55H"),
            kHeader,
            Code(6, "66", "MOVIA 66H"),
        });
        QCOMPARE(read.result, 0);
        const QList<int> words{0, 0, 0x1922, 0, 0x1944, 0, 0x1966, 0};
        for (int loc = 0; loc < words.size(); ++loc)
            QCOMPARE(read.Word(loc), words[loc]);
    }

    void linesThatAreNoCodeAreSkipped()
    {
        // Each of these is skipped rather than refused: a bad location field, a line ending before
        // the source column, a comment line with no location, and an FCALL with an empty VALUE.
        // The 3000-character comment shows a long line is still read.
        const Read read = ReadListing({
            kHeader,
            QStringLiteral("0001xx  21  5A         MOVIA 5AH"),
            QStringLiteral("0002  21  5A"),
            QStringLiteral("        22             ; a comment line"),
            Code(3, "", "FCALL NOWHERE"),
            Code(4, "5A", "MOVIA 5AH ;" + QString(3000, u'x')),
        });
        QCOMPARE(read.result, 0);
        QCOMPARE(read.Word(1), 0);
        QCOMPARE(read.Word(2), 0);
        QCOMPARE(read.Word(3), 0);
        QCOMPARE(read.Word(4), 0x195A);
    }

    void encodingsGiveTheSameImage_data()
    {
        QTest::addColumn<int>("encoding");
        QTest::addRow("LF") << int(ListingEncoding::Latin1Lf);
        QTest::addRow("CRLF") << int(ListingEncoding::Latin1CrLf);
        QTest::addRow("UTF-8") << int(ListingEncoding::Utf8Bom);
        QTest::addRow("UTF-16LE") << int(ListingEncoding::Utf16LeBom);
        QTest::addRow("UTF-16BE") << int(ListingEncoding::Utf16BeBom);
    }

    void encodingsGiveTheSameImage()
    {
        QFETCH(int, encoding);
        // The title line comes before the header and the source carries a non-Latin-1 comment, so
        // every encoding must decode the same text for the words to match.
        const QString text = QStringList{
            QStringLiteral("VQ1228 ASSEMBLER"),
            kHeader,
            Code(1, "0C,3", "BSR FLAGS,3 ; 标志"),
            Code(2, "21", "ADDAR 21H,R"),
        }.join(u'\n') + u'\n';
        const Read read = ReadListing(EncodeListing(text, ListingEncoding(encoding)));
        QCOMPARE(read.result, 0);
        QCOMPARE(read.Word(1), 0x14CC);
        QCOMPARE(read.Word(2), 0x02E1);
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addRow("unknown mnemonic") << QStringList{kHeader, Code(1, "5", "MOVX 5")};
        QTest::addRow("value missing") << QStringList{kHeader, Code(1, "", "MOVIA LATER")};
        QTest::addRow("second value no number") << QStringList{kHeader, Code(1, "0C,X", "BSR FLAGS,X")};
        QTest::addRow("no destination") << QStringList{kHeader, Code(1, "21", "DECR 21H")};
        QTest::addRow("source without a word") << QStringList{kHeader, Code(1, "5A", "")};
        QTest::addRow("address past the program") << QStringList{kHeader, Code(kProgramWords, "", "NOP")};
        QTest::addRow("far jump at address 0") << QStringList{kHeader, Code(0, "4A5", "FCALL FAR")};
        QTest::addRow("title missing") << QStringList{"LOC   LINE  VAL        SOURCE", Code(1, "", "NOP")};
        QTest::addRow("code before any column") << QStringList{Marker("Start"), Code(1, "", "NOP")};
        QTest::addRow("no header and no marker") << QStringList{"VQ1228 ASSEMBLER", "0001  21  NOP"};
    }

    void refusals()
    {
        QFETCH(QStringList, lines);
        QCOMPARE(ReadListing(lines).result, -1);
        // Appending a valid NOP still gives -1, so one bad line refuses the whole listing instead
        // of being skipped.
        QCOMPARE(ReadListing(lines + QStringList{Code(2, "", "NOP")}).result, -1);
    }

    void columnsStartAfreshForEachListing()
    {
        QCOMPARE(ReadListing({kHeader, Code(1, "", "NOP")}).result, 0);
        // The marker-only listing is refused even right after a successful load with a header, so
        // column positions are not kept from one call to the next.
        QCOMPARE(ReadListing({Marker("Start"), Code(1, "", "NOP")}).result, -1);
    }

    void emptySectionReadsNothing()
    {
        const Read read = ReadListing({kHeader});
        QCOMPARE(read.result, 0);
        // A header with no code lines is accepted and leaves every byte of the image zero.
        QVERIFY(std::ranges::all_of(read.image, [](std::uint8_t b) { return b == 0; }));
    }

    void tableHas49Rows()
    {
        // Pins the table's size and the positions of two rows, so adding, removing or reordering
        // rows breaks this test.
        QCOMPARE(g_InstructionTableVQ1228.size(), std::size_t(49));
        QCOMPARE(g_InstructionTableVQ1228[7].Name(), std::string_view("OPTIONR"));
        QCOMPARE(g_InstructionTableVQ1228[47].Name(), std::string_view("FCALL"));
    }
};

// Runs every private slot in order, and each slot ending in _data supplies the rows that the slot
// of the same name fetches with QFETCH.
QTEST_MAIN(TestVq1228Listing)
#include "tst_vq1228_listing.moc"
