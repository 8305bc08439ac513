/*
 * Checks the CRC routines from Crc.h: the two lookup tables, the byte-wise 16- and 32-bit updates
 * against check values for "123456789", and Crc32Words over 4-byte words. The tables are filled
 * once in initTestCase, because tableEntries reads g_Crc32Table and g_Crc16Table directly. The
 * Crc32Words cases are measured against the byte helpers below, which shows the order in which
 * each word's bytes are fed.
 */
#include "chip/core/Crc.h"

#include <QtTest>

namespace {

// Folds each byte into crc in array order, so an empty array returns the start value. The char is
// cast to uint8_t first so bytes above 0x7F are not sign-extended.
std::uint32_t Crc32Bytes(std::uint32_t crc, const QByteArray& bytes)
{
    for (char byte : bytes)
        crc = Crc32Update(crc, static_cast<std::uint8_t>(byte));
    return crc;
}

std::uint16_t Crc16Bytes(std::uint16_t crc, const QByteArray& bytes)
{
    for (char byte : bytes)
        crc = Crc16Update(crc, static_cast<std::uint8_t>(byte));
    return crc;
}

}  // namespace

class TestCrc : public QObject {
    Q_OBJECT

private slots:
    // Runs once before every other slot.
    void initTestCase()
    {
        BuildCrc32Table();
        BuildCrc16Table();
    }

    void tableEntries_data()
    {
        QTest::addColumn<bool>("crc32");
        QTest::addColumn<int>("index");
        QTest::addColumn<quint32>("expected");
        QTest::addRow("crc32[0]") << true << 0 << quint32{0};
        // Entry 0 is zero and entry 1 is the polynomial itself, as for any table built most
        // significant bit first.
        QTest::addRow("crc32[1] is the polynomial") << true << 1 << quint32{0x04C11DB7};
        QTest::addRow("crc32[128]") << true << 128 << quint32{0x690CE0EE};
        QTest::addRow("crc32[255]") << true << 255 << quint32{0xB1F740B4};
        QTest::addRow("crc16[0]") << false << 0 << quint32{0};
        QTest::addRow("crc16[1] is the polynomial") << false << 1 << quint32{0x1021};
        QTest::addRow("crc16[128]") << false << 128 << quint32{0x9188};
        QTest::addRow("crc16[255]") << false << 255 << quint32{0x1EF0};
    }

    void tableEntries()
    {
        QFETCH(bool, crc32);
        QFETCH(int, index);
        QFETCH(quint32, expected);
        // The expected column is quint32 so one column serves both tables; a 16-bit entry widens
        // unchanged.
        const quint32 entry = crc32 ? g_Crc32Table[index] : g_Crc16Table[index];
        QCOMPARE(entry, expected);
    }

    void checkValues()
    {
        // CRC-16/XMODEM and the MSB-first CRC-32 without final inversion.
        QCOMPARE(Crc16Bytes(0, "123456789"), std::uint16_t{0x31C3});
        QCOMPARE(Crc32Bytes(0xFFFFFFFF, "123456789"), std::uint32_t{0x0376E6E7});
    }

    void crc32Words_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<quint32>("start");
        QTest::addColumn<quint32>("expected");
        QTest::addRow("no words leaves the start value")
            << QByteArray() << quint32{0x12345678} << quint32{0x12345678};
        // Bytes 78 56 34 12 must give the same CRC as bytes 12 34 56 78 fed one by one, so each
        // word's four bytes are taken from last to first.
        QTest::addRow("one word 78 56 34 12 fed as 12 34 56 78")
            << QByteArray::fromHex("78563412") << quint32{0xFFFFFFFF}
            << Crc32Bytes(0xFFFFFFFF, QByteArray::fromHex("12345678"));
        QTest::addRow("one word from start 0")
            << QByteArray::fromHex("78563412") << quint32{0} << quint32{0x188E5750};
        // ASCII "43218765" with each word reversed is "12345678".
        QTest::addRow("two words, each reversed")
            << QByteArray("43218765") << quint32{0xFFFFFFFF} << quint32{0x49E3C2FB};
    }

    void crc32Words()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(quint32, start);
        QFETCH(quint32, expected);
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
        // The word count is size / 4, so one to three trailing bytes would be ignored; each row
        // here is a multiple of four.
        QCOMPARE(Crc32Words(start, static_cast<std::size_t>(bytes.size()) / 4, data), expected);
    }

    void crc32WordsContinues()
    {
        // Two calls over the halves give the same as one call over the whole.
        const QByteArray bytes = QByteArray::fromHex("0102030405060708090A0B0C");
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
        const std::uint32_t whole = Crc32Words(0xFFFFFFFF, 3, data);
        // Feeding the first result in as the next start lets a long buffer be checked in pieces.
        QCOMPARE(Crc32Words(Crc32Words(0xFFFFFFFF, 1, data), 2, data + 4), whole);
    }
};

QTEST_GUILESS_MAIN(TestCrc)
#include "tst_crc.moc"
