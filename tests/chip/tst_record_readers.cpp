/*
 * Checks the Intel HEX and S-record line readers, the file and byte-buffer line splitters that
 * feed them, and the conversion of bar-separated file filters into Qt dialog filters. Each
 * data-driven case passes lines to a reader with an image buffer pre-filled with 0xFF, then
 * compares the returned codes, the bytes written, and the messages collected by a
 * platform::ScriptedDesktop. The HEX reader keeps its address base in the global g_nHexBase across
 * calls, so init() clears it before every row and hexRecords checks its final value. The filter
 * cases drive GetOpenFileFilter through the global MCU catalogue, which is reset around each row.
 */
#include "chip/catalogue/McuTypeCatalog.h"
#include "chip/loaders/OpenFileFilter.h"
#include "chip/loaders/RecordFile.h"
#include "chip/loaders/RecordReaders.h"
#include "platform/ScriptedDesktop.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <vector>

// Bytes a case expects in the image, at an index.
struct Span {
    // Index in the image where the expected bytes start; checkLines copies bytes there without a
    // bounds check, so at plus the byte count must fit within the row's capacity.
    qsizetype at;
    QByteArray bytes;
};
// Registers Span with Qt's meta-type system, which QTest::addColumn and QFETCH need for the
// QList<Span> column.
Q_DECLARE_METATYPE(Span)

namespace {

// Message texts compared verbatim with what the readers show; a reader that words a message
// differently fails the comparison.
const QString kInvalidFile = QStringLiteral("无效的HEX文件！");
const QString kPastFlash = QStringLiteral("Hex文件的长度超出了所选芯片的flash范围！");
const QString kHexChecksum = QStringLiteral("HEX记录校验和错误！");
const QString kHexShort = QStringLiteral("HEX记录不完整，长度小于其字节数所示！");
const QString kSShort = QStringLiteral("S记录不完整，长度小于其字节数所示！");
const QString kSOutside = QStringLiteral("S记录的地址超出了所选芯片的flash范围！");

// Builds the line-numbered form of a message that a reader shows when it is given a line number;
// messagesWithoutLineNumber expects the bare text when none is given.
QString onLine(int lineNumber, const QString& text)
{
    return QStringLiteral("第%1行：%2").arg(lineNumber).arg(text);
}

// An Intel HEX record with a correct checksum.
QString hexLine(int type, int address, const QByteArray& data)
{
    QByteArray record;
    // The count byte is the data size cut to 8 bits, and the 16-bit address follows high byte
    // first.
    record.append(char(data.size()));
    record.append(char(address >> 8));
    record.append(char(address));
    record.append(char(type));
    record.append(data);
    int sum = 0;
    for (char byte : record)
        sum += quint8(byte);
    // The checksum is the two's complement of the byte sum, so the sum of all bytes is 0 mod 256.
    // Example: hexLine(0x20, 4, {1,2,3}) sums 03+00+04+20+01+02+03 = 0x2D, appends 0xD3, and gives
    // ":03000420010203D3".
    record.append(char(-sum));
    return u':' + QString::fromLatin1(record.toHex().toUpper());
}

// Each int is cut to a char, so values from 0 to 255 give one byte each.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (int value : values)
        result.append(char(value));
    return result;
}

// Gives the bytes 1 to n, so counting(16) is 01..10 and each position in a written block is easy
// to tell apart.
QByteArray counting(int n)
{
    QByteArray result;
    for (int i = 0; i < n; ++i)
        result.append(char(i + 1));
    return result;
}

// Feeds the lines to a reader with their 1-based numbers and checks codes, image and messages.
template <typename Reader>
void checkLines(Reader read)
{
    QFETCH(QStringList, lines);
    QFETCH(int, capacity);
    QFETCH(QList<int>, codes);
    QFETCH(QList<Span>, written);
    QFETCH(QStringList, messages);

    // Messages raised by the reader are read back from this object after the loop, so it must
    // exist before the first call.
    platform::ScriptedDesktop desktop;
    // 0xFF marks untouched bytes; the expected image is built the same way, so any stray write
    // shows up in the comparison.
    std::vector<std::uint8_t> image(std::size_t(capacity), 0xFF);
    QList<int> actualCodes;
    // Every line gets its 1-based position as the line number, which is what onLine expects in the
    // messages.
    for (qsizetype i = 0; i < lines.size(); ++i)
        actualCodes.append(read(image.data(), image.size(), lines.at(i), int(i) + 1));

    QCOMPARE(actualCodes, codes);
    std::vector<std::uint8_t> expected(std::size_t(capacity), 0xFF);
    // Each Span is laid over the untouched image. Overlapping spans would let a later one win.
    for (const Span& span : written)
        std::copy(span.bytes.begin(), span.bytes.end(), expected.begin() + span.at);
    QCOMPARE(image, expected);
    QCOMPARE(desktop.messageTexts(), messages);
    // Every message shown during the row must carry the same error caption, whatever its text.
    for (const auto& message : desktop.messages())
        QCOMPARE(message.caption, QStringLiteral("错误！"));
}

// QVERIFY and QCOMPARE return from this helper on failure, so the calling test keeps running
// against a partial file and only the recorded failure marks the row.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

}  // namespace

// Each data-driven slot pairs with a _data slot that fills its rows; checkLines reads the common
// columns, and hexRecords adds limit and base.
class TestRecordReaders : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls init before each row of each test function, so the HEX reader's address base
    // never carries over from an earlier row.
    void init() { g_nHexBase = 0; }

    void hexRecords_data();
    void hexRecords();
    void sRecords_data();
    void sRecords();
    void messagesWithoutLineNumber_data();
    void messagesWithoutLineNumber();
    void recordFile_data();
    void recordFile();
    void unreadableFile();
    void fileEndsEvenWhenEmptyLineIsConsumed();
    void recordLines_data();
    void recordLines();
    void charactersBeyondAsciiKeepPositions();
    void qtFileFilter_data();
    void qtFileFilter();
    void filterMatchesExtensionInAnyCase_data();
    void filterMatchesExtensionInAnyCase();
    void openFileFilterPerFamily_data();
    void openFileFilterPerFamily();
};

// The codes column uses 1 for an accepted record, 2 for an end record and 0 for a refusal. The
// base column is g_nHexBase after the last line; each refusal in the table expects it back at 0.
void TestRecordReaders::hexRecords_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<qulonglong>("limit");
    QTest::addColumn<int>("capacity");
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<QList<Span>>("written");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<uint>("base");

    // Type 04 record with data 0001; the rows that use it expect a base of 0x10000.
    const QString linear1 = QStringLiteral(":020000040001F9");
    // Type 02 segment record with data 1000. Shifted left by four bits it gives the same base,
    // 0x10000, as linear1.
    const QString segment1000 = QStringLiteral(":020000021000EC");
    const QString end = QStringLiteral(":00000001FF");
    // Eleven data bytes (0x0B) at address 0x10; the expected bytes are the text "address gap".
    const QString sample = QStringLiteral(":0B0010006164647265737320676170A7");

    QTest::newRow("data record 00") << QStringList{sample} << 0x100ULL << 0x100 << QList<int>{1}
                                    << QList<Span>{{0x10, "address gap"}} << QStringList{} << 0u;
    QTest::newRow("data record 20 is written like 00")
        << QStringList{hexLine(0x20, 4, bytes({1, 2, 3}))} << 0x100ULL << 0x100 << QList<int>{1}
        << QList<Span>{{4, bytes({1, 2, 3})}} << QStringList{} << 0u;
    QTest::newRow("extended linear address") << QStringList{linear1} << 0x100ULL << 0x100 << QList<int>{1}
                                             << QList<Span>{} << QStringList{} << 0x10000u;
    QTest::newRow("extended segment address") << QStringList{segment1000} << 0x100ULL << 0x100 << QList<int>{1}
                                              << QList<Span>{} << QStringList{} << 0x10000u;
    QTest::newRow("end record resets the base") << QStringList{linear1, end} << 0x100ULL << 0x100
                                                << QList<int>{1, 2} << QList<Span>{} << QStringList{} << 0u;
    QTest::newRow("types 03 and 05 ignored")
        << QStringList{linear1, hexLine(3, 0, bytes({0x12, 0x34, 0x56, 0x78})),
                       hexLine(5, 0, bytes({0, 0, 0x12, 0x34}))}
        << 0x100ULL << 0x100 << QList<int>{1, 1, 1} << QList<Span>{} << QStringList{} << 0x10000u;
    // The data field "0G" stops at the non-hex 'G' and reads 0; the checksum FF then balances
    // 01+00+00+00+00+FF = 0x100, so the record is accepted.
    QTest::newRow("non-hex character ends a field") << QStringList{QStringLiteral(":010000000GFF")} << 0x100ULL
                                                    << 0x100 << QList<int>{1} << QList<Span>{{0, bytes({0})}}
                                                    << QStringList{} << 0u;
    QTest::newRow("linear base 1 writes at 0x10000")
        << QStringList{linear1, hexLine(0, 0, bytes({0xAA}))} << 0x20000ULL << 0x20000 << QList<int>{1, 1}
        << QList<Span>{{0x10000, bytes({0xAA})}} << QStringList{} << 0x10000u;
    // With base 0x10000 the byte's end address is 0x10001, past the limit 0x8000, so the record is
    // refused even though the image is large enough.
    QTest::newRow("linear base 1 past limit 0x8000")
        << QStringList{linear1, hexLine(0, 0, bytes({0xAA}))} << 0x8000ULL << 0x20000 << QList<int>{1, 0}
        << QList<Span>{} << QStringList{kPastFlash} << 0u;
    QTest::newRow("16 bytes at 0 fill limit 16") << QStringList{hexLine(0, 0, counting(16))} << 16ULL << 16
                                                 << QList<int>{1} << QList<Span>{{0, counting(16)}}
                                                 << QStringList{} << 0u;
    // 16 bytes from address 1 end at 17, one past the limit of 16; the row above ends exactly at
    // 16 and is accepted.
    QTest::newRow("16 bytes at 1 pass limit 16") << QStringList{hexLine(0, 1, counting(16))} << 16ULL << 32
                                                 << QList<int>{0} << QList<Span>{}
                                                 << QStringList{kPastFlash} << 0u;
    // Base 0x40000 plus 0x10 is 0x40010; the table expects the bytes at index 0x10, the address
    // kept to its low 18 bits (mask 0x3FFFF), inside a 0x20-byte image.
    QTest::newRow("index masked to 18 bits")
        << QStringList{QStringLiteral(":020000040004F6"), hexLine(0, 0x10, bytes({1, 2}))} << 0x50000ULL << 0x20
        << QList<int>{1, 1} << QList<Span>{{0x10, bytes({1, 2})}} << QStringList{} << 0x40000u;
    // The end address 0x22 is within the limit, so the record is accepted, but only the two bytes
    // below capacity 0x20 are written.
    QTest::newRow("bytes past capacity not written")
        << QStringList{hexLine(0, 0x1E, bytes({1, 2, 3, 4}))} << 0x100ULL << 0x20 << QList<int>{1}
        << QList<Span>{{0x1E, bytes({1, 2})}} << QStringList{} << 0u;
    // Base 0xFFFF0000 plus 0xFFF0 is 0xFFFFFFF0; 16 bytes end at 0x100000000, equal to the limit,
    // so the end check must be done in more than 32 bits. The index 0x3FFF0 is that address in 18
    // bits.
    QTest::newRow("record ending at 4 GiB accepted")
        << QStringList{QStringLiteral(":02000004FFFFFC"), hexLine(0, 0xFFF0, counting(16))} << 0x100000000ULL
        << 0x40000 << QList<int>{1, 1} << QList<Span>{{0x3FFF0, counting(16)}} << QStringList{} << 0xFFFF0000u;
    QTest::newRow("end one past 0xFFFFFFFF refused, not wrapped")
        << QStringList{QStringLiteral(":02000004FFFFFC"), hexLine(0, 0xFFF0, counting(16))} << 0xFFFFFFFFULL
        << 0x40000 << QList<int>{1, 0} << QList<Span>{} << QStringList{kPastFlash} << 0u;
    // 0x20 bytes from 0xFFFFFFF0 run past 0xFFFFFFFF; even the largest limit refuses this rather
    // than wrapping back to low addresses.
    QTest::newRow("record wrapping the address space refused")
        << QStringList{QStringLiteral(":02000004FFFFFC"), hexLine(0, 0xFFF0, counting(0x20))}
        << 0xFFFFFFFFFFFFFFFFULL << 0x40000 << QList<int>{1, 0} << QList<Span>{}
        << QStringList{kPastFlash} << 0u;
    QTest::newRow("no record mark") << QStringList{linear1, sample.mid(1)} << 0x100ULL << 0x100
                                    << QList<int>{1, 0} << QList<Span>{} << QStringList{kInvalidFile}
                                    << 0u;
    // A refused blank line does not undo the byte already written at 0x10002 (base 0x10000 plus
    // address 2).
    QTest::newRow("blank line keeps earlier bytes")
        << QStringList{linear1, hexLine(0, 2, bytes({7})), QString()} << 0x20000ULL << 0x20000
        << QList<int>{1, 1, 0} << QList<Span>{{0x10002, bytes({7})}} << QStringList{kInvalidFile}
        << 0u;
    QTest::newRow("wrong checksum") << QStringList{linear1, QStringLiteral(":0B0010006164647265737320676170A8")}
                                    << 0x100ULL << 0x100 << QList<int>{1, 0} << QList<Span>{}
                                    << QStringList{onLine(2, kHexChecksum)} << 0u;
    // An end record is checked like any other; with checksum FE instead of FF it is refused and no
    // end code is returned.
    QTest::newRow("wrong checksum of an end record")
        << QStringList{QStringLiteral(":00000001FE")} << 0x100ULL << 0x100 << QList<int>{0} << QList<Span>{}
        << QStringList{onLine(1, kHexChecksum)} << 0u;
    QTest::newRow("data cut short") << QStringList{linear1, QStringLiteral(":0B00100061646472657373")} << 0x100ULL
                                    << 0x100 << QList<int>{1, 0} << QList<Span>{}
                                    << QStringList{onLine(2, kHexShort)} << 0u;
    QTest::newRow("checksum missing") << QStringList{sample.chopped(2)} << 0x100ULL << 0x100 << QList<int>{0}
                                      << QList<Span>{} << QStringList{onLine(1, kHexShort)} << 0u;
    // A count field alone is too short for the address, type and checksum, and is reported as
    // incomplete, not as a checksum error.
    QTest::newRow("only the count field") << QStringList{QStringLiteral(":10")} << 0x100ULL << 0x100
                                          << QList<int>{0} << QList<Span>{} << QStringList{onLine(1, kHexShort)}
                                          << 0u;
}

void TestRecordReaders::hexRecords()
{
    QFETCH(qulonglong, limit);
    QFETCH(uint, base);
    // The lambda adapts ReadHexRecord to checkLines by passing this row's limit in the argument
    // list.
    checkLines([limit](std::uint8_t* image, std::size_t capacity, const QString& line, int number) {
        return ReadHexRecord(image, capacity, line, limit, number);
    });
    // Checked after checkLines, so the row's final address base is compared even when every line
    // was refused.
    QCOMPARE(g_nHexBase, base);
}

void TestRecordReaders::sRecords_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("capacity");
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<QList<Span>>("written");
    QTest::addColumn<QStringList>("messages");

    const QString header = QStringLiteral("S00600004844521B");
    // S1 record of twelve bytes 00..0B at address 0xE000; the rows expect them at index 0, so
    // address 0xE000 maps to the start of the image.
    const QString twelveAtE000 = QStringLiteral("S10FE000000102030405060708090A0BCE");
    const QByteArray twelve = bytes({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    const QString end = QStringLiteral("S9030000FC");

    QTest::newRow("header, data, end") << QStringList{header, twelveAtE000, end} << 0x20 << QList<int>{1, 1, 2}
                                       << QList<Span>{{0, twelve}} << QStringList{};
    QTest::newRow("S5 ignored") << QStringList{QStringLiteral("S5030001FB")} << 0x20 << QList<int>{1}
                                << QList<Span>{} << QStringList{};
    // Same record with checksum 00; the table expects the reader to write it as if the checksum
    // were correct.
    QTest::newRow("wrong checksum accepted") << QStringList{QStringLiteral("S10FE000000102030405060708090A0B00")}
                                             << 0x20 << QList<int>{1} << QList<Span>{{0, twelve}} << QStringList{};
    // Address 0xE004 plus twelve bytes ends at index 0x10, exactly the capacity, so it is
    // accepted.
    QTest::newRow("data ending at capacity") << QStringList{QStringLiteral("S10FE004000102030405060708090A0BCA")}
                                             << 0x10 << QList<int>{1} << QList<Span>{{4, twelve}} << QStringList{};
    // Address 0 is under 0xE000, so the record is refused with kSOutside and nothing is written.
    QTest::newRow("address below 0xE000") << QStringList{header, QStringLiteral("S10F0000000102030405060708090A0BAE")}
                                          << 0x20 << QList<int>{1, 0} << QList<Span>{}
                                          << QStringList{onLine(2, kSOutside)};
    // Address 0xE008 plus twelve bytes ends at index 0x14, past capacity 0x10, so the whole record
    // is refused and none of it is written.
    QTest::newRow("data past capacity") << QStringList{QStringLiteral("S10FE008000102030405060708090A0BC6")}
                                        << 0x10 << QList<int>{0} << QList<Span>{} << QStringList{onLine(1, kSOutside)};
    // The first line's bytes stay in the image after the second, cut-short line is refused.
    QTest::newRow("line cut short") << QStringList{twelveAtE000, QStringLiteral("S10FE00000010203")} << 0x20
                                    << QList<int>{1, 0} << QList<Span>{{0, twelve}} << QStringList{onLine(2, kSShort)};
    QTest::newRow("no count field") << QStringList{QStringLiteral("S9")} << 0x20 << QList<int>{0} << QList<Span>{}
                                    << QStringList{onLine(1, kSShort)};
    QTest::newRow("no record mark") << QStringList{QStringLiteral(":00000001FF")} << 0x20 << QList<int>{0}
                                    << QList<Span>{} << QStringList{kInvalidFile};
    // Only an upper-case 'S' is taken as a record mark; "s9..." is refused as an invalid file.
    QTest::newRow("lower-case mark") << QStringList{twelveAtE000, end.toLower()} << 0x20 << QList<int>{1, 0}
                                     << QList<Span>{{0, twelve}} << QStringList{kInvalidFile};
    QTest::newRow("blank line") << QStringList{header, QString()} << 0x20 << QList<int>{1, 0} << QList<Span>{}
                                << QStringList{kInvalidFile};
}

void TestRecordReaders::sRecords()
{
    checkLines([](std::uint8_t* image, std::size_t capacity, const QString& line, int number) {
        return ReadSRecord(image, capacity, line, number);
    });
}

void TestRecordReaders::messagesWithoutLineNumber_data()
{
    QTest::addColumn<bool>("sRecord");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("message");

    QTest::newRow("hex, no mark") << false << QStringLiteral("x") << kInvalidFile;
    // With no line number the message is the bare text; here one byte at 0x20 ends at 0x21, past
    // the limit 0x20.
    QTest::newRow("hex, past limit") << false << hexLine(0, 0x20, bytes({1})) << kPastFlash;
    QTest::newRow("hex, checksum") << false << QStringLiteral(":00000001FE") << kHexChecksum;
    QTest::newRow("S, no mark") << true << QString() << kInvalidFile;
    // Address 0 with data FF lies below 0xE000 and is refused as outside.
    QTest::newRow("S, outside") << true << QStringLiteral("S1040000FFFC") << kSOutside;
}

void TestRecordReaders::messagesWithoutLineNumber()
{
    QFETCH(bool, sRecord);
    QFETCH(QString, line);
    QFETCH(QString, message);

    platform::ScriptedDesktop desktop;
    std::uint8_t image[0x20] = {};
    // These calls leave out the line number, unlike checkLines, and the only message expected has
    // no line prefix.
    const int code = sRecord ? ReadSRecord(image, sizeof image, line) : ReadHexRecord(image, sizeof image, line, 0x20);
    QCOMPARE(code, int(RecordRefused));
    QCOMPARE(desktop.messageTexts(), QStringList{message});
}

void TestRecordReaders::recordFile_data()
{
    QTest::addColumn<bool>("sRecord");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("linesSeen");
    QTest::addColumn<QStringList>("messages");

    // A data record and an end record make up the success rows; on an end record ReadRecordFile
    // returns 2 and reads no further lines.
    const QString data = hexLine(0, 0, bytes({0x12, 0x34}));
    const QString end = QStringLiteral(":00000001FF");
    const QByteArray dataBytes = data.toLatin1();

    QTest::newRow("LF lines") << false << dataBytes + "\n:00000001FF\n" << 2 << QStringList{data, end}
                              << QStringList{};
    QTest::newRow("CRLF lines") << false << dataBytes + "\r\n:00000001FF\r\n" << 2 << QStringList{data, end}
                                << QStringList{};
    QTest::newRow("last line without line end") << false << dataBytes + "\n:00000001FF" << 2
                                                << QStringList{data, end} << QStringList{};
    // The callback never sees "garbage": reading stops at the end record.
    QTest::newRow("nothing read after the end record")
        << false << QByteArray(":00000001FF\r\ngarbage\r\n") << 2 << QStringList{end} << QStringList{};
    // After the last line the callback gets one empty line, which the HEX reader refuses, so the
    // file result is 0 with kInvalidFile.
    QTest::newRow("no end record") << false << dataBytes + "\r\n" << 0 << QStringList{data, QString()}
                                   << QStringList{kInvalidFile};
    // Reading stops at the first refusal, so the blank line hides the end record that follows it.
    QTest::newRow("blank line in the middle")
        << false << dataBytes + "\r\n\r\n:00000001FF\r\n" << 0 << QStringList{data, QString()}
        << QStringList{kInvalidFile};
    // An empty file still gives the callback one empty line, which is refused.
    QTest::newRow("empty file") << false << QByteArray() << 0 << QStringList{QString()}
                                << QStringList{kInvalidFile};
    QTest::newRow("S-records without S9") << true << QByteArray("S00600004844521B\r\n") << 0
                                          << QStringList{QStringLiteral("S00600004844521B"), QString()}
                                          << QStringList{kInvalidFile};
}

void TestRecordReaders::recordFile()
{
    QFETCH(bool, sRecord);
    QFETCH(QByteArray, content);
    QFETCH(int, result);
    QFETCH(QStringList, linesSeen);
    QFETCH(QStringList, messages);

    QTemporaryDir dir;
    // The path ends in .hex for both kinds of row; the rows that use it do not depend on the
    // extension.
    const QString path = dir.filePath(QStringLiteral("program.hex"));
    writeFile(path, content);

    platform::ScriptedDesktop desktop;
    std::uint8_t image[0x20] = {};
    QStringList seen;
    QList<int> numbers;
    // The callback records each line and its number, then passes the line to the chosen reader;
    // ReadRecordFile returns the code that ends the reading.
    const int code = ReadRecordFile(path, [&](const QString& line, int lineNumber) {
        seen.append(line);
        numbers.append(lineNumber);
        // Capacity 0x20 also serves as the HEX limit, so both readers see the same bounds.
        return sRecord ? ReadSRecord(image, sizeof image, line, lineNumber)
                       : ReadHexRecord(image, sizeof image, line, sizeof image, lineNumber);
    });
    QCOMPARE(code, result);
    QCOMPARE(seen, linesSeen);
    // Line numbers must run 1, 2, 3 … in the order lines were seen, the empty final line included.
    for (qsizetype i = 0; i < numbers.size(); ++i)
        QCOMPARE(numbers.at(i), int(i) + 1);
    QCOMPARE(desktop.messageTexts(), messages);
}

void TestRecordReaders::unreadableFile()
{
    platform::ScriptedDesktop desktop;
    QTemporaryDir dir;
    bool called = false;
    // The file is never created, so opening it fails before any line is read.
    const int code = ReadRecordFile(dir.filePath(QStringLiteral("missing.hex")), [&](const QString&, int) {
        called = true;
        return int(RecordConsumed);
    });
    // An unreadable file gives its own code and shows no message.
    QCOMPARE(code, RecordFileUnreadable);
    QVERIFY(!called);
    QVERIFY(desktop.messages().isEmpty());
}

// Even when the callback accepts the empty line after the last one, reading stops there with the
// refusal code and not with an end code.
void TestRecordReaders::fileEndsEvenWhenEmptyLineIsConsumed()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lines.txt"));
    writeFile(path, "a\nb\n");
    QStringList seen;
    const int code = ReadRecordFile(path, [&](const QString& line, int) {
        seen.append(line);
        return int(RecordConsumed);
    });
    QCOMPARE(code, int(RecordRefused));
    QCOMPARE(seen, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QString()}));
}

void TestRecordReaders::recordLines_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QList<QByteArray>>("linesSeen");

    // ReadRecordLines splits a byte buffer the same way ReadRecordFile splits a file, and also
    // adds an empty line after the last.
    QTest::newRow("LF lines") << QByteArray("a\nb\n") << QList<QByteArray>{"a", "b", ""};
    QTest::newRow("CRLF lines") << QByteArray("a\r\nb\r\n") << QList<QByteArray>{"a", "b", ""};
    QTest::newRow("last line without line end") << QByteArray("a\nb") << QList<QByteArray>{"a", "b", ""};
    // Only LF ends a line; a lone CR stays in the text, and only CR directly before LF is dropped.
    QTest::newRow("a carriage return without line feed stays") << QByteArray("a\rb\r")
                                                               << QList<QByteArray>{"a\rb\r", ""};
    QTest::newRow("blank lines") << QByteArray("\n\r\n") << QList<QByteArray>{"", "", ""};
    QTest::newRow("empty text") << QByteArray() << QList<QByteArray>{""};
    // Lines are decoded as UTF-8 and then handed on one byte per UTF-16 unit, so each non-ASCII
    // character in the basic plane becomes a single 0xFF byte and the later characters keep their
    // positions.
    QTest::newRow("a character beyond ASCII is one byte 0xFF")
        << QByteArray(":1\xC3\xA9" "2\r\nS\xE2\x82\xAC\n") << QList<QByteArray>{":1\xFF" "2", "S\xFF", ""};
    // An emoji is two UTF-16 units and so becomes two 0xFF bytes.
    QTest::newRow("outside the astral plane: two units")
        << QByteArray("x\xF0\x9F\x98\x80y") << QList<QByteArray>{"x\xFF\xFFy", ""};
    // A byte that is not valid UTF-8 decodes to one unit and so also comes out as one 0xFF.
    QTest::newRow("a byte that is not UTF-8") << QByteArray("a\xFFz\n") << QList<QByteArray>{"a\xFFz", ""};
}

// Every line in its byte form, with the numbers 1, 2, ... and the empty line after the last.
void TestRecordReaders::recordLines()
{
    QFETCH(QByteArray, content);
    QFETCH(QList<QByteArray>, linesSeen);
    QList<QByteArray> seen;
    QList<int> numbers;
    // The std::string_view is only read inside the callback; it is copied into a QByteArray before
    // the callback returns.
    const int code = ReadRecordLines(content, [&](std::string_view line, int lineNumber) {
        seen.append(QByteArray(line.data(), qsizetype(line.size())));
        numbers.append(lineNumber);
        return int(RecordConsumed);
    });
    // The final empty line is consumed, yet the buffer still ends with the refusal code, as with
    // ReadRecordFile.
    QCOMPARE(code, int(RecordRefused));
    QCOMPARE(seen, linesSeen);
    for (qsizetype i = 0; i < numbers.size(); ++i)
        QCOMPARE(numbers.at(i), int(i) + 1);
}

// The data field of the first record is "\u00e93" (one character that is no digit, then
// '3'): the byte reads 0 and the checksum field "FF" balances the record. Read by
// bytes, the two-byte character would shift the checksum field onto "3F".
void TestRecordReaders::charactersBeyondAsciiKeepPositions()
{
    platform::ScriptedDesktop desktop;
    // 0x55 differs from both 0x00 and 0xFF, so image[1] staying 0x55 shows only the one declared
    // data byte was written.
    std::uint8_t image[4] = {0x55, 0x55, 0x55, 0x55};
    const QByteArray content = QByteArray(":01000000\xC3\xA9" "3FF\n:00000001FF\n");
    // Here ReadHexRecord takes a std::string_view line, and the capacity 4 is also passed as the
    // limit.
    const int code = ReadRecordLines(content, [&](std::string_view line, int lineNumber) {
        return ReadHexRecord(image, sizeof image, line, sizeof image, lineNumber);
    });
    // The end record on the second line makes ReadRecordLines return RecordEnd once the first
    // record has been read without a message.
    QCOMPARE(code, int(RecordEnd));
    QVERIFY(desktop.messages().isEmpty());
    QCOMPARE(image[0], std::uint8_t(0x00));
    QCOMPARE(image[1], std::uint8_t(0x55));
}

// Input is bar-separated description/pattern pairs; the output joins "description (patterns)" with
// ";;", each letter of a pattern turned into a bracket of both cases.
void TestRecordReaders::qtFileFilter_data()
{
    QTest::addColumn<QString>("windows");
    QTest::addColumn<QString>("qt");

    QTest::newRow("two filters") << QStringLiteral("hex文件|*.hex|bin文件|*.bin||")
                                 << QStringLiteral("hex文件 (*.[hH][eE][xX]);;bin文件 (*.[bB][iI][nN])");
    // The description is copied as it stands, parentheses included; only the pattern field after
    // the bar is rewritten.
    QTest::newRow("patterns in the description")
        << QStringLiteral("cmx文件(*.cmx)|*.cmx||") << QStringLiteral("cmx文件(*.cmx) (*.[cC][mM][xX])");
    // Patterns split on ';' are joined with spaces inside the parentheses.
    QTest::newRow("several patterns") << QStringLiteral("otp/mtp文件(*.otp;*.mtp)|*.otp;*.mtp||")
                                      << QStringLiteral("otp/mtp文件(*.otp;*.mtp) (*.[oO][tT][pP] *.[mM][tT][pP])");
    QTest::newRow("mixed-case pattern without point")
        << QStringLiteral("qBin文件(*.qBin)|*qBin||") << QStringLiteral("qBin文件(*.qBin) (*[qQ][bB][iI][nN])");
    // Characters that are not letters, such as the digit 8, stay unchanged in the pattern.
    QTest::newRow("digit in the extension") << QStringLiteral("sn8文件(*.sn8)|*.sn8||")
                                            << QStringLiteral("sn8文件(*.sn8) (*.[sS][nN]8)");
    QTest::newRow("single closing bar") << QStringLiteral("bin文件(*.bin)|*.bin|")
                                        << QStringLiteral("bin文件(*.bin) (*.[bB][iI][nN])");
    // An empty field ends the list, so the pair after "||" is dropped.
    QTest::newRow("ends at the first empty field") << QStringLiteral("a|*.a||b|*.b||")
                                                   << QStringLiteral("a (*.[aA])");
    // A description with no pattern field gives no filter at all.
    QTest::newRow("description without pattern") << QStringLiteral("a") << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestRecordReaders::qtFileFilter()
{
    QFETCH(QString, windows);
    QFETCH(QString, qt);
    QCOMPARE(ToQtFileFilter(windows), qt);
}

void TestRecordReaders::filterMatchesExtensionInAnyCase_data()
{
    QTest::addColumn<QString>("windows");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("shown");

    const QString hexBin = QStringLiteral("hex文件|*.hex|bin文件|*.bin||");
    QTest::newRow("x.hex") << hexBin << "x.hex" << true;
    QTest::newRow("x.HEX") << hexBin << "x.HEX" << true;
    QTest::newRow("x.Hex") << hexBin << "x.Hex" << true;
    QTest::newRow("x.bIn") << hexBin << "x.bIn" << true;
    // The bracket pattern matches the whole name, so extra letters after the extension do not
    // match.
    QTest::newRow("x.hexa") << hexBin << "x.hexa" << false;
    QTest::newRow("xhex") << hexBin << "xhex" << false;
    QTest::newRow("x.txt") << hexBin << "x.txt" << false;
    const QString qbin = QStringLiteral("qBin文件(*.qBin)|*qBin||");
    QTest::newRow("x.QBIN") << qbin << "x.QBIN" << true;
    // The pattern "*qBin" has no dot, so a name that merely ends in those letters matches.
    QTest::newRow("xqbin without point") << qbin << "xqbin" << true;
    QTest::newRow("x.qBin.bak") << qbin << "x.qBin.bak" << false;
    QTest::newRow("x.Mtp") << QStringLiteral("otp/mtp文件(*.otp;*.mtp)|*.otp;*.mtp||") << "x.Mtp" << true;
}

// Matches the way the file dialog applies a filter's patterns: case-sensitive
// wildcards, as file names are on Linux.
void TestRecordReaders::filterMatchesExtensionInAnyCase()
{
    QFETCH(QString, windows);
    QFETCH(QString, fileName);
    QFETCH(bool, shown);
    bool matched = false;
    // Each filter is one ";;" entry of the converted text; a name is shown if any pattern of any
    // entry matches it.
    for (const QString& filter : ToQtFileFilter(windows).split(QStringLiteral(";;"))) {
        // Takes the text after the last '(' and drops the closing ')'; this relies on the pattern
        // list being the last parenthesised part, since descriptions may hold parentheses too.
        const QString patterns = filter.section(u'(', -1).chopped(1);
        for (const QString& pattern : patterns.split(u' ')) {
            // wildcardToRegularExpression anchors the pattern to the whole name, so "x.hexa" is
            // rejected by "*.[hH][eE][xX]".
            const QRegularExpression wildcard(QRegularExpression::wildcardToRegularExpression(pattern));
            matched = matched || wildcard.match(fileName).hasMatch();
        }
    }
    QCOMPARE(matched, shown);
}

void TestRecordReaders::openFileFilterPerFamily_data()
{
    QTest::addColumn<QString>("familyCode");
    QTest::addColumn<QString>("filter");

    // Expected dialog filters for each family code in the catalogue's class column; codes the rows
    // do not list, and code 20, give an empty filter.
    const QString hexBin = QStringLiteral("hex文件(*.hex) (*.[hH][eE][xX]);;bin文件(*.bin) (*.[bB][iI][nN])");
    const QString hex = QStringLiteral("hex文件(*.hex) (*.[hH][eE][xX])");
    // Code 51 keeps descriptions without parentheses, unlike the hex/bin filter shared by codes
    // 32, 13 and 14.
    QTest::newRow("51") << QStringLiteral("51") << QStringLiteral("hex文件 (*.[hH][eE][xX]);;bin文件 (*.[bB][iI][nN])");
    QTest::newRow("32") << QStringLiteral("32") << hexBin;
    QTest::newRow("13") << QStringLiteral("13") << hexBin;
    QTest::newRow("14") << QStringLiteral("14") << hexBin;
    QTest::newRow("10") << QStringLiteral("10") << QStringLiteral("sn8文件(*.sn8) (*.[sS][nN]8)");
    QTest::newRow("12") << QStringLiteral("12")
                        << QStringLiteral("otp/mtp文件(*.otp;*.mtp) (*.[oO][tT][pP] *.[mM][tT][pP])");
    QTest::newRow("11") << QStringLiteral("11")
                        << QStringLiteral("ftc文件(*.ftc) (*.[fF][tT][cC]);;lst文件(*.lst) (*.[lL][sS][tT]);;"
                                          "bin文件(*.bin) (*.[bB][iI][nN])");
    QTest::newRow("15") << QStringLiteral("15") << QStringLiteral("cmx文件(*.cmx) (*.[cC][mM][xX])");
    QTest::newRow("16") << QStringLiteral("16") << QStringLiteral("cds文件(*.cds) (*.[cC][dD][sS])");
    QTest::newRow("17") << QStringLiteral("17") << QStringLiteral("qBin文件(*.qBin) (*[qQ][bB][iI][nN])");
    QTest::newRow("18") << QStringLiteral("18") << hex;
    QTest::newRow("19") << QStringLiteral("19") << hex;
    QTest::newRow("100") << QStringLiteral("100") << QStringLiteral("bin文件(*.bin) (*.[bB][iI][nN])");
    QTest::newRow("20 has none") << QStringLiteral("20") << QString();
    QTest::newRow("unknown code") << QStringLiteral("7") << QString();
    // The code text is read as a decimal number despite the leading blank, giving the same filter
    // as "16".
    QTest::newRow("decimal text with blanks") << QStringLiteral(" 16") << QStringLiteral("cds文件(*.cds) (*.[cC][dD][sS])");
}

void TestRecordReaders::openFileFilterPerFamily()
{
    QFETCH(QString, familyCode);
    QFETCH(QString, filter);

    // Any valid row works; the test writes its code into that row and selects it.
    constexpr int row = 5;
    // Resetting first removes edits from earlier rows, and resetting again at the end keeps the
    // altered row from reaching later tests.
    ResetMcuTypeCatalog();
    g_McuTypeCatalog.setText(MCU_Class, row, familyCode);
    g_nMcuIndex = row;
    QCOMPARE(GetOpenFileFilter(), filter);
    ResetMcuTypeCatalog();
}

// Runs the tests without a GUI application object; the message boxes are collected through
// ScriptedDesktop and are never shown.
QTEST_GUILESS_MAIN(TestRecordReaders)
#include "tst_record_readers.moc"
