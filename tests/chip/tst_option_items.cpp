/*
 * Table-driven Qt tests for the option-item helpers. They cover the unit size for a bit width,
 * reading and writing little-endian units in a byte buffer, and decoding and encoding a masked
 * field. They also cover applying or finding an item's choice, formatting option text, counting
 * working units and locating a chip's item-table units. Each test slot reads the rows of its
 * matching _data slot through QFETCH. The anonymous-namespace helpers build choice lists, a
 * minimal chip and counting text or bytes, and itemTableUnits selects a catalogue row before it
 * constructs that chip.
 */
#include "chip/catalogue/McuTypeCatalog.h"
#include "chip/core/BaseChip.h"
#include "chip/options/ItemTableOptions.h"
#include "chip/options/OptionCodec.h"

#include "tests/support/CatalogueRow.h"

#include <QtTest>

#include <climits>

#include <vector>

using Bytes = std::vector<std::uint8_t>;
// Registers Bytes with Qt's metatype system so it can serve as a QTest data column and be compared
// by QCOMPARE.
Q_DECLARE_METATYPE(Bytes)

namespace {

// The values run 0..3 in order, so a choice's index equals its value, which keeps the expected
// indices in the rows below easy to check.
const OptionChoice kFourValues[] = {{"A", 0}, {"B", 1}, {"C", 2}, {"D", 3}};
const OptionChoice kOnOff[] = {{"Off", 0}, {"On", 1}};
// A single value 7 for the "Wide" row, whose mask 0x06 holds only two bits, so encoding it must
// cut the value down to 0x06.
const OptionChoice kSeven[] = {{"Seven", 7}};

// Rows: a two-bit field, a flag in unit 1, a word field in unit 1, an item
// without choices, an item in unit 5, a value wider than its field.
const OptionItem kTable[] = {
    {"Mode", 1, 4, 0, 0x03, kFourValues},
    {"Flag", 1, 2, 1, 0x80, kOnOff},
    {"Word", 1, 4, 1, 0x3000, kFourValues},
    {"Empty", 1, 0, 0, 0x01, kOnOff},
    {"Far", 1, 2, 5, 0x01, kOnOff},
    {"Wide", 1, 1, 0, 0x06, kSeven},
};

// Choices whose values are given; labels are the values in decimal.
struct ChoiceList {
    // Each value is cast to std::uint8_t, so anything above 255 wraps, while the label keeps the
    // full decimal text.
    explicit ChoiceList(const QList<int>& values)
    {
        for (int value : values)
            choices.push_back({QString::number(value), std::uint8_t(value)});
    }
    // The returned item points into this list's storage, so it must not outlive the ChoiceList or
    // be used after choices grows.
    OptionItem item(std::uint32_t mask, int index = 0) const
    {
        // The field order follows kTable: the choice count comes from the list size and the mask
        // and unit index from the caller.
        return {"Item", 1, int(choices.size()), index, mask, choices.data()};
    }
    std::vector<OptionChoice> choices;
};

// Only width, ROM and option sizes vary; itemTableUnits calls this before it builds PlainChip, so
// the chip is created with that row selected.
void SelectRow(int width, int rom, int option)
{
    SelectCatalogueRow({.model = QStringLiteral("VQ-TEST"), .family = 0, .subtype = 0, .width = width, .rom = rom,
                        .option = option});
}

// A BaseChip whose load and edit do nothing, so tests can set option fields by hand and call
// ItemTableUnits on it directly.
class PlainChip : public BaseChip {
public:
    PlainChip() : BaseChip(0) {}
    LoadResult LoadProgramFile(platform::Controls&, const ProgramFile&) override { return LoadNothing; }
    void EditOptions(platform::Controls&) override {}
};

// Applies format to each integer in [first, first + count); for example Counting(1, 8, "%04X ")
// gives "0001 0002 ... 0008 ".
QString Counting(int first, int count, const char* format)
{
    QString text;
    for (int i = first; i < first + count; ++i)
        text += QString::asprintf(format, i);
    return text;
}

// Bytes 0..count-1; with 17 bytes the last one, 0x10, starts a second text line at offset 10H.
Bytes CountingBytes(int count)
{
    Bytes bytes(count);
    for (int i = 0; i < count; ++i)
        bytes[i] = std::uint8_t(i);
    return bytes;
}

}  // namespace

class TestOptionItems : public QObject {
    Q_OBJECT

private slots:
    void unitBytes_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("bytes");
        // The rows cover both ends of the byte and word ranges and the first width past 16, which
        // gives no unit at all (0 bytes).
        QTest::newRow("8 bits: byte") << 8 << 1;
        QTest::newRow("4 bits: byte") << 4 << 1;
        QTest::newRow("9 bits: word") << 9 << 2;
        QTest::newRow("14 bits: word") << 14 << 2;
        QTest::newRow("16 bits: word") << 16 << 2;
        QTest::newRow("17 bits: none") << 17 << 0;
    }
    void unitBytes()
    {
        QFETCH(int, width);
        QFETCH(int, bytes);
        QCOMPARE(OptionUnitBytes(width), bytes);
    }

    void decodeField_data()
    {
        QTest::addColumn<int>("unitBytes");
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("mask");
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<int>("choice");
        // 0x2FFF & 0x3000 is 0x2000; shifted down by the mask's lowest set bit (12) this gives 2,
        // which is choice index 2.
        QTest::newRow("word 0x2FFF, mask 0x3000: value 2") << 2 << 0x2FFF << 0x3000 << QList{0, 1, 2, 3} << 2;
        // 0x5A & 0x03 is 2, so index 2.
        QTest::newRow("byte low field") << 1 << 0x5A << 0x03 << QList{0, 1, 2, 3} << 2;
        // 0xC0 shifted down by 6 is 3, which sits at index 2 of {1, 2, 3}: the match goes by
        // value, not by position.
        QTest::newRow("high field, list out of order") << 1 << 0xC0 << 0xC0 << QList{1, 2, 3} << 2;
        // The field value is 1, found at both index 1 and index 2; the earlier index wins.
        QTest::newRow("first match in table order") << 1 << 0x40 << 0xC0 << QList{2, 1, 1} << 1;
        QTest::newRow("no choice matches") << 1 << 0x00 << 0xC0 << QList{1, 2, 3} << -1;
        // 0xFFF0 shifted down by 4 is 0xFFF, and no std::uint8_t choice value can equal it.
        QTest::newRow("value above 255 matches none") << 2 << 0xFFF0 << 0xFFF0 << QList{0xFF} << -1;
        QTest::newRow("mask 0: no field") << 1 << 0x00 << 0 << QList{0} << -1;
        // Mask 0x300 has no bit in the low byte, so a one-byte unit has no field.
        QTest::newRow("mask above a byte: no field") << 1 << 0xFF << 0x300 << QList{0, 1, 3} << -1;
        // The mask is cut to 0xF0, so the value is 0xF0 >> 4 = 0x0F, which matches index 1 and not
        // the 0x1F at index 0.
        QTest::newRow("mask cut to the byte") << 1 << 0xF0 << 0x1F0 << QList{0x1F, 0x0F} << 1;
    }
    void decodeField()
    {
        QFETCH(int, unitBytes);
        QFETCH(int, unit);
        QFETCH(int, mask);
        QFETCH(QList<int>, values);
        QFETCH(int, choice);
        const ChoiceList list(values);
        QCOMPARE(ChoiceOfUnit(list.item(std::uint32_t(mask)), std::uint32_t(unit), unitBytes), choice);
    }

    void encodeField_data()
    {
        QTest::addColumn<int>("unitBytes");
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("result");
        // Clearing 0x3000 from 0x2FFF leaves 0x0FFF; 1 << 12 adds 0x1000, which gives 0x1FFF.
        QTest::newRow("word 0x2FFF, mask 0x3000, value 1") << 2 << 0x2FFF << 0x3000 << 1 << 0x1FFF;
        QTest::newRow("byte: set bit 7") << 1 << 0x00 << 0x80 << 1 << 0x80;
        QTest::newRow("byte: clear bit 7") << 1 << 0xFF << 0x80 << 0 << 0x7F;
        QTest::newRow("whole byte") << 1 << 0x12 << 0xFF << 0xBF << 0xBF;
        // 7 << 1 is 0x0E, and masking it by 0x06 leaves 0x06.
        QTest::newRow("value masked to its field") << 1 << 0x00 << 0x06 << 0x07 << 0x06;
        // 0xFF << 12 is 0xFF000; only the mask bits 0x3000 survive.
        QTest::newRow("all-ones value sets no bit above the field") << 2 << 0x0000 << 0x3000 << 0xFF << 0x3000;
        // The mask is cut to 0xF0: 0x5A & ~0xF0 is 0x0A, and (0xFF << 4) & 0xF0 is 0xF0, so the
        // result is 0xFA.
        QTest::newRow("mask cut to the byte") << 1 << 0x5A << 0x1F0 << 0xFF << 0xFA;
        // Mask 0x100 cut to one byte is 0, so nothing changes.
        QTest::newRow("no field: unit unchanged") << 1 << 0x5A << 0x100 << 1 << 0x5A;
    }
    void encodeField()
    {
        QFETCH(int, unitBytes);
        QFETCH(int, unit);
        QFETCH(int, mask);
        QFETCH(int, value);
        QFETCH(int, result);
        QCOMPARE(EncodeField(std::uint32_t(unit), std::uint32_t(mask), std::uint32_t(value), unitBytes),
                 std::uint32_t(result));
    }

    void units_data()
    {
        QTest::addColumn<int>("unitBytes");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("value");  // -1: outside
        QTest::newRow("byte 0") << 1 << 0 << 0x34;
        QTest::newRow("byte 2") << 1 << 2 << 0x78;
        // A unit's bytes are read low byte first, so 0x34 then 0x12 gives 0x1234.
        QTest::newRow("word 0, little-endian") << 2 << 0 << 0x1234;
        QTest::newRow("byte past the end") << 1 << 3 << -1;
        // Word index 1 needs bytes 2 and 3, but the buffer holds only three bytes.
        QTest::newRow("word with one byte left") << 2 << 1 << -1;
        QTest::newRow("negative index") << 1 << -1 << -1;
    }
    void units()
    {
        QFETCH(int, unitBytes);
        QFETCH(int, index);
        QFETCH(int, value);
        Bytes bytes{0x34, 0x12, 0x78};
        const std::optional<std::uint32_t> read = ReadOptionUnit(bytes, index, unitBytes);
        QCOMPARE(read ? int(*read) : -1, value);

        // A write must succeed exactly when the read did; on failure the buffer must stay as it
        // was.
        const Bytes before = bytes;
        QCOMPARE(WriteOptionUnit(bytes, index, unitBytes, 0xA5C3), value >= 0);
        if (value >= 0) {
            // The written value is cut to the unit width: 0xA5C3 reads back as 0xC3 for a byte and
            // 0xA5C3 for a word.
            QCOMPARE(ReadOptionUnit(bytes, index, unitBytes), std::uint32_t(0xA5C3 & (unitBytes == 1 ? 0xFF : 0xFFFF)));
        } else {
            QCOMPARE(bytes, before);
        }
    }

    // Widths outside 0..4 bytes have no units and no field: nothing is read,
    // written or encoded, and no shift by a negative or too large amount runs.
    void unitWidthOutsideRange_data()
    {
        QTest::addColumn<int>("unitBytes");
        QTest::newRow("minus one") << -1;
        QTest::newRow("five") << 5;
        QTest::newRow("eight") << 8;
        QTest::newRow("int minimum") << INT_MIN;
        QTest::newRow("int maximum") << INT_MAX;
    }
    void unitWidthOutsideRange()
    {
        QFETCH(int, unitBytes);
        // Ten bytes are enough for any in-range width, so each failure here comes from the width
        // alone.
        Bytes bytes{0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA};
        const Bytes before = bytes;

        QCOMPARE(ReadOptionUnit(bytes, 0, unitBytes), std::nullopt);
        QCOMPARE(WriteOptionUnit(bytes, 0, unitBytes, 0x12345678), false);
        QCOMPARE(DecodeField(0xFF, 0x0F, unitBytes), std::nullopt);
        // EncodeField has no failure value, so an invalid width returns the unit unchanged.
        QCOMPARE(EncodeField(0x5A, 0x0F, 0x3, unitBytes), 0x5Au);
        QCOMPARE(ChoiceInUnits(kTable[0], bytes, unitBytes), -1);
        QCOMPARE(ApplyItemChoice(kTable, 0, 1, bytes, unitBytes), false);
        QCOMPARE(WorkingUnitCount(4, unitBytes, bytes.size()), 0);
        QCOMPARE(bytes, before);
    }

    void applyItemChoice_data()
    {
        QTest::addColumn<int>("unitBytes");
        QTest::addColumn<Bytes>("before");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("written");
        QTest::addColumn<Bytes>("after");
        // Mode has mask 0x03 in unit 0, and choice 2 has value 2, so 0xFF becomes 0xFE.
        QTest::newRow("byte field") << 1 << Bytes{0xFF, 0x00} << 0 << 2 << true << Bytes{0xFE, 0x00};
        // Flag sets bit 7 of unit 1 and leaves unit 0 alone.
        QTest::newRow("flag in unit 1") << 1 << Bytes{0x00, 0x00} << 1 << 1 << true << Bytes{0x00, 0x80};
        // Word 1 is bytes 2 and 3, which read 0x2FFF; encoding 1 under 0x3000 gives 0x1FFF, stored
        // as FF 1F.
        QTest::newRow("word field in word 1")
            << 2 << Bytes{0x00, 0x00, 0xFF, 0x2F} << 2 << 1 << true << Bytes{0x00, 0x00, 0xFF, 0x1F};
        // The Wide row's value 7 is masked by 0x06, so the stored byte is 0x06.
        QTest::newRow("value masked to its field") << 1 << Bytes{0x00} << 5 << 0 << true << Bytes{0x06};
        QTest::newRow("no selection (-1): nothing") << 1 << Bytes{0x5A, 0x5A} << 0 << -1 << false << Bytes{0x5A, 0x5A};
        QTest::newRow("choice past the list") << 1 << Bytes{0x5A, 0x5A} << 0 << 4 << false << Bytes{0x5A, 0x5A};
        // Row 6 is one past the six-row table.
        QTest::newRow("row past the table") << 1 << Bytes{0x5A, 0x5A} << 6 << 0 << false << Bytes{0x5A, 0x5A};
        QTest::newRow("no row (-1)") << 1 << Bytes{0x5A, 0x5A} << -1 << 0 << false << Bytes{0x5A, 0x5A};
        QTest::newRow("item without choices") << 1 << Bytes{0x5A, 0x5A} << 3 << 0 << false << Bytes{0x5A, 0x5A};
        // The Far row names unit 5, but only two one-byte units are loaded.
        QTest::newRow("unit outside the loaded units") << 1 << Bytes{0x00, 0x00} << 4 << 1 << false << Bytes{0x00, 0x00};
    }
    void applyItemChoice()
    {
        QFETCH(int, unitBytes);
        QFETCH(Bytes, before);
        QFETCH(int, row);
        QFETCH(int, choice);
        QFETCH(bool, written);
        QFETCH(Bytes, after);
        QCOMPARE(ApplyItemChoice(kTable, row, choice, before, unitBytes), written);
        QCOMPARE(before, after);
    }

    void choiceInUnits_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("choice");
        QTest::newRow("mode") << 0 << 2;
        QTest::newRow("flag") << 1 << 1;
        QTest::newRow("item without choices") << 3 << -1;
        QTest::newRow("unit outside the loaded units") << 4 << -1;
    }
    void choiceInUnits()
    {
        QFETCH(int, row);
        QFETCH(int, choice);
        // Mode reads 0x02 & 0x03 = 2, which is index 2; Flag reads bit 7 of 0x80, which is value 1
        // at index 1.
        const Bytes units{0x02, 0x80};
        QCOMPARE(ChoiceInUnits(kTable[row], units, 1), choice);
    }

    void optionText_data()
    {
        QTest::addColumn<bool>("listEditor");
        QTest::addColumn<int>("width");
        QTest::addColumn<Bytes>("bytes");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        // Nine little-endian words 1..9, printed as four hex digits, eight per line, so the ninth
        // starts a line labelled 08H.
        const Bytes nineWords{1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0, 9, 0};
        const QString nineWordText = QStringLiteral("00H: ") + Counting(1, 8, "%04X ") + QStringLiteral("\r\n08H: 0009 ");
        // For bytes, the list form puts a space before each value and the entry form puts one
        // after it; for words both forms end each value with a space.
        QTest::newRow("list, bytes") << true << 8 << Bytes{0x5A, 0xC3} << 2 << "00H: 5A C3";
        QTest::newRow("entry, bytes") << false << 8 << Bytes{0x5A, 0xC3} << 2 << "00H: 5A C3 ";
        QTest::newRow("list, nine words") << true << 16 << nineWords << 9 << nineWordText;
        QTest::newRow("entry, nine words") << false << 16 << nineWords << 9 << nineWordText;
        // A 14-bit width still uses two-byte units, so the text shows one four-digit word.
        QTest::newRow("list, 14-bit words little-endian") << true << 14 << Bytes{0x34, 0x12} << 1 << "00H: 1234 ";
        QTest::newRow("list, seventeen bytes")
            << true << 8 << CountingBytes(17) << 17
            << QStringLiteral("00H:") + Counting(0, 16, " %02X") + QStringLiteral("\r\n10H: 10");
        QTest::newRow("entry, seventeen bytes")
            << false << 8 << CountingBytes(17) << 17
            << QStringLiteral("00H: ") + Counting(0, 16, "%02X ") + QStringLiteral("\r\n10H: 10 ");
        QTest::newRow("list, count 0") << true << 8 << Bytes{0x5A} << 0 << "";
        QTest::newRow("entry, negative count") << false << 8 << Bytes{0x5A} << -3 << "";
        // The count is limited to the bytes present.
        QTest::newRow("list, count past the bytes") << true << 8 << Bytes{0x01, 0x02} << 5 << "00H: 01 02";
        // Three bytes hold one whole word; the second word would need byte 3, so only one word is
        // printed.
        QTest::newRow("entry, half a word is not read") << false << 16 << Bytes{0x01, 0x00, 0x02} << 2 << "00H: 0001 ";
    }
    void optionText()
    {
        QFETCH(bool, listEditor);
        QFETCH(int, width);
        QFETCH(Bytes, bytes);
        QFETCH(int, count);
        QFETCH(QString, text);
        QCOMPARE(listEditor ? CfgListOptionText(bytes, count, width) : ConfigOptionText(bytes, count, width), text);
    }

    void workingUnits_data()
    {
        QTest::addColumn<int>("units");
        QTest::addColumn<int>("unitBytes");
        QTest::addColumn<int>("sourceBytes");
        QTest::addColumn<int>("loaded");
        QTest::newRow("all units fit") << 4 << 1 << 32 << 4;
        // The result is the smallest of the unit count, the cap and the whole units in the source;
        // both caps equal 128 bytes.
        QTest::newRow("bytes capped at 128") << 200 << 1 << 256 << 128;
        QTest::newRow("words capped at 64") << 100 << 2 << 256 << 64;
        QTest::newRow("source shorter") << 10 << 1 << 4 << 4;
        // Five source bytes hold two whole words.
        QTest::newRow("odd source for words") << 4 << 2 << 5 << 2;
        QTest::newRow("negative units") << -1 << 1 << 4 << 0;
        // Unit width 0 gives 0 units, with no division by zero.
        QTest::newRow("no unit width") << 4 << 0 << 8 << 0;
    }
    void workingUnits()
    {
        QFETCH(int, units);
        QFETCH(int, unitBytes);
        QFETCH(int, sourceBytes);
        QFETCH(int, loaded);
        QCOMPARE(WorkingUnitCount(units, unitBytes, std::size_t(sourceBytes)), loaded);
    }

    void itemTableUnits_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("rom");
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("optionUnits");
        QTest::addColumn<int>("configAddress");  // -1: units in the option image
        QTest::addColumn<int>("configBytes");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("size");
        // The size column is in bytes, and the offset is measured from the start of the image that
        // holds the units.
        QTest::newRow("option units") << 8 << 0 << 32 << 4 << -1 << 0 << 0 << 4;
        // Eight word units give 16 bytes.
        QTest::newRow("word units") << 16 << 0 << 8 << 8 << -1 << 0 << 0 << 16;
        QTest::newRow("more units than the option image") << 8 << 0 << 4 << 32 << -1 << 0 << 0 << 4;
        QTest::newRow("more than the working copy") << 8 << 0 << 200 << 200 << -1 << 0 << 0 << 128;
        // 100 word units are capped at 64 words, which is 128 bytes.
        QTest::newRow("words beyond the working copy") << 14 << 0 << 100 << 100 << -1 << 0 << 0 << 128;
        QTest::newRow("above 16 bits: none") << 24 << 0 << 4 << 4 << -1 << 0 << 0 << 0;
        // The units sit in the program image at 0xF0 for 16 bytes, inside a ROM of 0x100.
        QTest::newRow("in the program image") << 8 << 0x100 << 0 << 0 << 0xF0 << 16 << 0xF0 << 16;
        // 0xF8 + 16 passes 0x100, so the span is cut to 8 bytes.
        QTest::newRow("in-program bytes past the image") << 8 << 0x100 << 0 << 0 << 0xF8 << 16 << 0xF8 << 8;
        // An address equal to the image end leaves an empty span.
        QTest::newRow("config address outside the image") << 8 << 0x100 << 0 << 0 << 0x100 << 1 << 0x100 << 0;
    }
    void itemTableUnits()
    {
        QFETCH(int, width);
        QFETCH(int, rom);
        QFETCH(int, option);
        QFETCH(int, optionUnits);
        QFETCH(int, configAddress);
        QFETCH(int, configBytes);
        QFETCH(int, offset);
        QFETCH(int, size);
        SelectRow(width, rom, option);
        PlainChip chip;
        // The fields are set after construction; when a config address is given, the expected base
        // becomes the program image.
        chip.m_nOptionUnits = optionUnits;
        std::span<std::uint8_t> image = chip.GetOptionBuffer();
        if (configAddress >= 0) {
            chip.m_bOptionInProgram = true;
            chip.m_nConfigAddress = std::uint32_t(configAddress);
            chip.m_nConfigBytes = configBytes;
            image = chip.ProgramImage();
        }
        const std::span<std::uint8_t> units = ItemTableUnits(chip);
        QCOMPARE(int(units.size()), size);
        // Pointers are compared only for non-empty spans, because an empty span's data pointer is
        // not tied to the image.
        if (size > 0)
            QCOMPARE(units.data(), image.data() + offset);
    }
};

// Runs the tests without a GUI application; the moc include is needed because Q_OBJECT appears in
// a .cpp file.
QTEST_GUILESS_MAIN(TestOptionItems)
#include "tst_option_items.moc"
