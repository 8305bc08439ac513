/*
 * Checks platform::resolveFontFace and platform::makeFont: named faces map to installed families
 * or to substitutes, unknown names fall back to DejaVu Sans, and built fonts fit the cell height
 * asked for.
 */
#include "platform/Fonts.h"

#include <QFontInfo>
#include <QtTest>

// The faces the windows name, on the fonts tools/setup.sh installs.
class TestFonts : public QObject {
    Q_OBJECT

private slots:
    void resolvedFace_data()
    {
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("resolved");
        QTest::newRow("installed face") << "DejaVu Sans" << "DejaVu Sans";
        // A face in other case comes back as asked, not in the installed family's case.
        QTest::newRow("installed face in other case") << "dejavu sans" << "dejavu sans";
        QTest::newRow("new-style Song: fixed pitch CJK") << "新宋体" << "WenQuanYi Micro Hei Mono";
        QTest::newRow("Song") << "宋体" << "WenQuanYi Micro Hei";
        QTest::newRow("Microsoft short name") << "微软" << "WenQuanYi Micro Hei";
        QTest::newRow("Calibri: its metric twin") << "Calibri" << "Carlito";
        // A name matching no known face resolves to the default family.
        QTest::newRow("unknown face") << "Arialt" << "DejaVu Sans";
    }

    void resolvedFace()
    {
        QFETCH(QString, face);
        QFETCH(QString, resolved);
        QCOMPARE(platform::resolveFontFace(face), resolved);
    }

    // The height asked for is the character cell's: ascent plus descent never exceed it.
    void cellHeight_data()
    {
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("weight");
        QTest::newRow("listing") << "新宋体" << 16 << 500;
        QTest::newRow("frames") << "Arialt" << 14 << 700;
        QTest::newRow("product") << "Calibri" << 40 << 700;
    }

    void cellHeight()
    {
        QFETCH(QString, face);
        QFETCH(int, height);
        QFETCH(int, weight);
        const QFont font = platform::makeFont(face, height, weight);
        const QFontMetrics metrics(font);
        // Example: for height 16, ascent plus descent must be 14, 15 or 16.
        QVERIFY(metrics.ascent() + metrics.descent() <= height);
        QVERIFY(metrics.ascent() + metrics.descent() >= height - 2);
        // The family actually matched must be the one resolveFontFace names for the face.
        QCOMPARE(QFontInfo(font).family(), platform::resolveFontFace(face));
    }
};

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
