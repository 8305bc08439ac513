/*
 * QtTest benchmarks of listing readers on generated text: U83 listings through AssembleListingFile
 * at 4096 and 40000 code lines, one with 40000 labels before a single code line, and a Vq1228
 * listing through LoadListingFile. Each case builds its text and buffer before QBENCHMARK, so only
 * the reading is timed, and it checks the last result after the loop.
 */
#include "chip/loaders/listing/U83ListingAssembler.h"
#include "chip/loaders/listing/Vq1228ListingReader.h"

#include <QtTest>

#include <vector>

namespace {

constexpr int kProgramWords = 4096;

// A U83 listing of `lines` code lines, each with a label, and as many labels on lines of their own.
QByteArray U83Listing(int lines)
{
    QByteArray text = "U83 ASSEMBLER\n; bench.asm\n";
    for (int i = 0; i < lines; ++i) {
        text += QByteArray(20, ' ') + "L" + QByteArray::number(i) + ":\n";
        // For i = 5 this gives "0005 0000     5     M5: MOVIA L5+1 ; comment", preceded by the
        // label line "L5:" indented by 20 spaces.
        text += QString::asprintf("%04X 0000 %5d     M%d: MOVIA L%d+1 ; comment\n", i % kProgramWords, i, i, i)
                    .toLatin1();
    }
    return text;
}

QByteArray Vq1228Listing(int lines)
{
    QByteArray text = "LOC   LINE  VALUE      SOURCE\n";
    for (int i = 0; i < lines; ++i)
        text += QString::asprintf("%04X  %4d  %-10X MOVIA %XH ; comment\n", i % kProgramWords, i % 10000, i & 0xFF,
                                  i & 0xFF)
                    .toLatin1();
    return text;
}

}  // namespace

class BenchListingReaders : public QObject {
    Q_OBJECT

private slots:
    void assembleU83Listing_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addRow("4096 code lines") << 4096;
        QTest::addRow("40000 code lines") << 40000;
    }

    void assembleU83Listing()
    {
        QFETCH(int, lines);
        const QByteArray listing = U83Listing(lines);
        std::vector<std::uint8_t> program(2 * kProgramWords);
        bool ok = false;
        QBENCHMARK {
            ok = AssembleListingFile(listing, program);
        }
        QVERIFY(ok);
    }

    // Labels on lines of their own, all before the first code line.
    void assembleLabelsWithoutCode()
    {
        QByteArray listing = "U83 ASSEMBLER\n; labels.asm\n";
        for (int i = 0; i < 40000; ++i)
            listing += QByteArray(20, ' ') + "L" + QByteArray::number(i) + ":\n";
        listing += "0000 0000     1     NOP\n";
        std::vector<std::uint8_t> program(2 * kProgramWords);
        bool ok = false;
        QBENCHMARK {
            ok = AssembleListingFile(listing, program);
        }
        QVERIFY(ok);
    }

    void readVq1228Listing()
    {
        const QByteArray listing = Vq1228Listing(40000);
        std::vector<std::uint8_t> program(2 * kProgramWords);
        int result = -1;
        QBENCHMARK {
            result = LoadListingFile(listing, program);
        }
        // LoadListingFile reports success as 0.
        QCOMPARE(result, 0);
    }
};

QTEST_GUILESS_MAIN(BenchListingReaders)
#include "bench_listing_readers.moc"
