/*
 * Runs QtTest benchmarks without a GUI. One times a CRC-32 over a 64 KiB pattern and the other
 * times loading the catalogue shipped in RESOURCES_DIR. Each also checks a result, so that a
 * benchmark of broken code fails instead of reporting a time.
 */
#include "chip/catalogue/McuTypeCatalog.h"
#include "chip/core/Crc.h"
#include "platform/ScriptedDesktop.h"

#include <QtTest>

#include <vector>

class BenchCrc : public QObject {
    Q_OBJECT

private slots:
    // The CRC table must be built before the first Crc32Words call.
    void initTestCase() { BuildCrc32Table(); }

    void crc32Words64KiB()
    {
        std::vector<std::uint8_t> image(64 * 1024);
        for (std::size_t i = 0; i < image.size(); ++i)
            image[i] = static_cast<std::uint8_t>(i * 31 + 7);
        std::uint32_t crc = 0;
        QBENCHMARK {
            crc = Crc32Words(0xFFFFFFFF, image.size() / 4, image.data());
        }
        QVERIFY(crc != 0);
    }

    void loadShippedCatalogue()
    {
        platform::ScriptedDesktop desktop;
        QBENCHMARK {
            LoadMcuTypeCatalog(QStringLiteral(RESOURCES_DIR));
        }
        QVERIFY(g_nMcuTypeCount > 0);
        // The scripted desktop collects message boxes, so an empty list means the load reported no
        // problem.
        QVERIFY(desktop.messages().isEmpty());
    }
};

QTEST_GUILESS_MAIN(BenchCrc)
#include "bench_crc.moc"
