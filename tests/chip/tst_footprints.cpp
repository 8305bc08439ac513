/*
 * Drives LoadFootprints through the global row index g_nMcuIndex against the fixture catalogue and
 * checks what it leaves in g_FootprintList. The list holds package names and info texts in
 * document order, a note-line count per package, one flat list of note lines shared by all
 * packages, and the text NotesText assembles for one package. Before each test, init resets and
 * reloads the catalogue and expects no desktop message and four rows. The remaining tests cover
 * the 16-package and 64-line limits and the empty results for rows with no packages or no
 * catalogue.
 */
#include "chip/catalogue/FootprintList.h"
#include "chip/catalogue/McuTypeCatalog.h"
#include "platform/ScriptedDesktop.h"

#include <QtTest>

namespace {

// Expected after the note lines of the MSOP10 package only; the lower-case msop8 package does not
// get it, so the match is case-sensitive.
const QString kCapacitorNote = QStringLiteral("\r\n注意：使用机台烧录时，需靠近芯片电源地之间加104电容！");

void LoadRow(int row)
{
    // LoadFootprints takes its row from this global, so the index must be set before the call.
    g_nMcuIndex = row;
    LoadFootprints();
}

}  // namespace

class TestFootprints : public QObject {
    Q_OBJECT

    platform::ScriptedDesktop m_desktop;

private slots:
    void init()
    {
        // Clears any catalogue an earlier test left or removed (noCatalogueOrRowGivesAnEmptyList
        // resets it) before the fixture set is loaded again.
        ResetMcuTypeCatalog();
        LoadMcuTypeCatalog(QStringLiteral(FIXTURES_DIR "/download"));
        // An empty joined text means loading raised no message box.
        QCOMPARE(m_desktop.messageTexts().join(u'|'), QString());
        QCOMPARE(g_nMcuTypeCount, 4);
    }

    void packagesInDocumentOrder()
    {
        LoadRow(1);
        // The element without attributes is left out.
        QCOMPARE(g_FootprintList.m_PackageNames, QStringList({"DIP8", "MSOP10", "msop8", "TSSOP8"}));
        QCOMPARE(g_FootprintList.m_InfoTexts, QStringList({"8,1", "10,2,,30", "8", "8,3"}));
        // Each count says how many consecutive entries of the flat m_NoteLines belong to that
        // package in turn: 2 + 3 + 1 + 0 = 6 lines.
        QCOMPARE(g_FootprintList.m_NoteLineCounts, QList<int>({2, 3, 1, 0}));
        // Attributes count in the order they are written, whatever their names.
        QCOMPARE(g_FootprintList.m_NoteLines, QStringList({"第一行", "第二行", "L2", "L3", "L4", "L5"}));
    }

    void notesText_data()
    {
        QTest::addColumn<int>("package");
        QTest::addColumn<QString>("notes");
        QTest::addRow("first package") << 0 << "第一行\r\n第二行\r\n";
        QTest::addRow("MSOP gets the capacitor note") << 1 << QStringLiteral("L2\r\nL3\r\nL4\r\n") + kCapacitorNote;
        QTest::addRow("lower-case msop does not") << 2 << "L5\r\n";
        QTest::addRow("no note lines") << 3 << "";
        // Indices past the end or negative give an empty string rather than failing.
        QTest::addRow("outside the list") << 4 << "";
        QTest::addRow("no package") << -1 << "";
    }

    void notesText()
    {
        QFETCH(int, package);
        QFETCH(QString, notes);
        LoadRow(1);
        QCOMPARE(g_FootprintList.NotesText(package), notes);
    }

    void rowWithoutPackagesGivesAnEmptyList()
    {
        LoadRow(1);
        // The second load must replace what row 1 left, not append to it.
        LoadRow(2);
        QCOMPARE(g_FootprintList.count(), 0);
        QVERIFY(g_FootprintList.m_NoteLines.isEmpty());
    }

    void listLimits()
    {
        LoadRow(3);
        // Row 3 has more packages than the list keeps; it stops at 16 entries, the last being P15.
        QCOMPARE(g_FootprintList.count(), 16);
        QCOMPARE(g_FootprintList.m_PackageNames.last(), QStringLiteral("P15"));
        QCOMPARE(g_FootprintList.m_NoteLines.size(), 64);
        // 64 lines: twelve packages with five, the thirteenth with four, then none.
        QCOMPARE(g_FootprintList.m_NoteLineCounts.mid(11, 4), QList<int>({5, 4, 0, 0}));
        // NotesText must use the truncated count, so package 12 ends at its fourth line.
        QCOMPARE(g_FootprintList.NotesText(12), QStringLiteral("12a\r\n12b\r\n12c\r\n12d\r\n"));
    }

    void noCatalogueOrRowGivesAnEmptyList()
    {
        // Row 4 lies past the four-row catalogue.
        LoadRow(4);
        QCOMPARE(g_FootprintList.count(), 0);
        ResetMcuTypeCatalog();
        // With the catalogue cleared, even row 0 yields nothing.
        LoadRow(0);
        QCOMPARE(g_FootprintList.count(), 0);
    }
};

QTEST_MAIN(TestFootprints)
#include "tst_footprints.moc"
