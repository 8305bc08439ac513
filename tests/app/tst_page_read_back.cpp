/*
 * Checks that ReadPageText turns a page's hex text back into a chip's option or data image. The
 * chip is built after SelectCatalogueRow, with no window, so the images take the sizes the
 * catalogue row gives. Each data row picks a width, a page kind and a text. It then compares the
 * return value and both images byte for byte with what is expected.
 */
#include "app/window/PageReadBack.h"
#include "chip/core/BaseChip.h"

#include "tests/support/CatalogueRow.h"

#include <QtTest>

#include <vector>

using Bytes = std::vector<std::uint8_t>;
// Registers the byte vector with Qt's meta-type system so it can serve as a QTest data column and
// be fetched with QFETCH.
Q_DECLARE_METATYPE(Bytes)

namespace {

// A minimal concrete BaseChip: its load reports LoadNothing and EditOptions does nothing, so only
// the images that BaseChip builds take part in the test.
class PlainChip : public BaseChip {
public:
    PlainChip() : BaseChip(0) {}
    LoadResult LoadProgramFile(platform::Controls&, const ProgramFile&) override { return LoadNothing; }
    void EditOptions(platform::Controls&) override {}
};

// Copies an image span into a vector so QCOMPARE can compare it with the expected Bytes and print
// both on a mismatch.
Bytes Of(std::span<const std::uint8_t> image)
{
    return Bytes(image.begin(), image.end());
}

}  // namespace

// The page texts go back into a chip built from a catalogue row, with no window.
class TestPageReadBack : public QObject {
    Q_OBJECT

private slots:
    void readsIntoTheChip_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("optionPage");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("read");
        QTest::addColumn<Bytes>("option");
        QTest::addColumn<Bytes>("data");
        QTest::newRow("option bytes of an 8-bit chip")
            << 8 << true << "00H: 12 34 56 " << true << Bytes{0x12, 0x34, 0x56, 0xFF} << Bytes(3, 0xFF);
        // Each four-digit word is stored low byte first, so 1234 becomes 34 12 and ABCD becomes CD
        // AB; at this width the four option entries fill 8 bytes, and the two words the text
        // leaves out stay FF FF.
        QTest::newRow("option words of a 14-bit chip, low byte first")
            << 14 << true << "00H: 1234 ABCD " << true << Bytes{0x34, 0x12, 0xCD, 0xAB, 0xFF, 0xFF, 0xFF, 0xFF}
            << Bytes(3, 0xFF);
        // Data text is read a byte per pair of digits even at width 16; the fourth byte, 04, falls
        // past the 3-byte data image and is dropped.
        QTest::newRow("data bytes whatever the width")
            << 16 << false << "00H: 01 02 03 04 " << true << Bytes(8, 0xFF) << Bytes{0x01, 0x02, 0x03};
        // A text whose first line is empty makes ReadPageText return false and leaves both images
        // at 0xFF.
        QTest::newRow("empty first line reads nothing")
            << 8 << true << "\r\n00H: 00 " << false << Bytes(4, 0xFF) << Bytes(3, 0xFF);
    }

    void readsIntoTheChip()
    {
        QFETCH(int, width);
        QFETCH(bool, optionPage);
        QFETCH(QString, text);
        QFETCH(bool, read);
        QFETCH(Bytes, option);
        QFETCH(Bytes, data);
        SelectCatalogueRow({.width = width, .rom = 16, .option = 4, .eeprom = 3});
        PlainChip chip;

        QCOMPARE(ReadPageText(chip, optionPage ? HexPageKind::Option : HexPageKind::Data, text), read);
        QCOMPARE(Of(chip.OptionImage()), option);
        QCOMPARE(Of(chip.DataImage()), data);
    }
};

QTEST_GUILESS_MAIN(TestPageReadBack)
#include "tst_page_read_back.moc"
