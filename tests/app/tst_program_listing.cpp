/*
 * Exercises the main window's program list, which is filled with a row count and a callback that
 * formats one row on demand. Each test builds its own MainWindowFixture after init resets the
 * window globals. It fills IDC_PROGRAM_LIST through setListRows, addLine or clearList, then reads
 * it back through lineCount, selectedLine and text, or from the QListView itself. The tests
 * require that only painted rows are formatted and that selecting through the interface emits
 * nothing while a click emits selectionChanged once. They also require that the list draws exactly
 * as a QListWidget holding the same lines, and that the callback keeps alive whatever it captures.
 */
#include "MainWindowFixture.h"

#include "resources/ControlIds.h"

#include <QAbstractItemView>
#include <QListView>
#include <QListWidget>
#include <QSignalSpy>

#include <atomic>
#include <memory>

namespace {

// Far more rows than any viewport shows, so counting callback calls tells formatting on demand
// apart from walking every row.
constexpr int kLargeListing = 100000;

// Row texts that count how often they were asked for.
struct CountedRows {
    // Held through a shared pointer so every callback made by text(), and every copy the window
    // keeps of it, bumps the one counter the test reads.
    std::shared_ptr<std::atomic<int>> calls = std::make_shared<std::atomic<int>>(0);

    std::function<QString(int)> text() const
    {
        // Captures the shared pointer by value rather than this, so the callback stays valid after
        // the CountedRows object is gone, as with CountedRows().text() below. Row 7 yields "row
        // 7".
        return [calls = calls](int row) {
            ++*calls;
            return QStringLiteral("row %1").arg(row);
        };
    }
};

}  // namespace

class TestProgramListing : public QObject {
    Q_OBJECT

private slots:
    // Window globals persist from one test function to the next; resetting them keeps each test
    // independent of run order.
    void init() { ResetWindowGlobals(); }

    void listIsFoundByIdentifier()
    {
        MainWindowFixture fixture;
        // The widget is looked up by object name; the next compare requires control() to hand back
        // this same widget for IDC_PROGRAM_LIST.
        auto* list = fixture.window->findChild<QListView*>(QStringLiteral("1002"));
        QVERIFY(list);
        QCOMPARE(fixture.window->control(IDC_PROGRAM_LIST), list);
        // With no Qt selection, the marked line is the view's current row;
        // clickingARowMakesItCurrent checks that a click selects no index.
        QCOMPARE(list->selectionMode(), QAbstractItemView::NoSelection);
        // Uniform item sizes let the view lay out its rows without measuring each one, so layout
        // does not need every row's text.
        QVERIFY(list->uniformItemSizes());
        QCOMPARE(list->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }

    void onlyShownRowsAreFormatted()
    {
        MainWindowFixture fixture;
        fixture.showActive();
        CbenchhostDlg& window = *fixture.window;
        CountedRows rows;

        window.setListRows(IDC_PROGRAM_LIST, kLargeListing, rows.text());
        // Handing over 100000 rows formats none of them; formatting waits until the view needs a
        // row.
        QCOMPARE(*rows.calls, 0);
        auto* list = window.control<QListView>(IDC_PROGRAM_LIST);
        QCoreApplication::processEvents();  // the view lays out the rows
        // A synchronous repaint forces the visible rows to be formatted now. Fewer than 200 calls
        // allows a viewport's worth plus layout probes, but fails if all 100000 rows were visited.
        list->viewport()->repaint();
        QVERIFY(*rows.calls > 0);
        QVERIFY2(*rows.calls < 200, qPrintable(QString::number(*rows.calls)));
        QCOMPARE(window.lineCount(IDC_PROGRAM_LIST), kLargeListing);

        // Selecting the last row, index 99999, must scroll it into view, and text() must report
        // that row's formatted text.
        window.selectLine(IDC_PROGRAM_LIST, kLargeListing - 1);
        QCOMPARE(window.selectedLine(IDC_PROGRAM_LIST), kLargeListing - 1);
        QCOMPARE(window.text(IDC_PROGRAM_LIST), QStringLiteral("row 99999"));
        list->viewport()->repaint();
        // After the scroll and a second paint, under 400 calls overall shows that only rows near
        // the end were added. The top-left row index above 99900 proves the view really scrolled.
        QVERIFY2(*rows.calls < 400, qPrintable(QString::number(*rows.calls)));
        QVERIFY(list->indexAt(QPoint(5, 5)).row() > kLargeListing - 100);
    }

    // What the control interface reads after each way of filling the list.
    void controlInterface_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<int>("select");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("text");
        QTest::addRow("rows, second selected") << "rows3" << 1 << 3 << 1 << "row 1";
        QTest::addRow("lines added after rows") << "rows3 add" << 3 << 4 << 3 << "added";
        // setListRows discards lines added before it rather than keeping them ahead of the rows.
        QTest::addRow("rows replace added lines") << "add rows3" << 0 << 3 << 0 << "row 0";
        // After clearing, selecting 0 finds no line: selectedLine reads -1 and text reads empty.
        QTest::addRow("cleared") << "rows3 add clear" << 0 << 0 << -1 << "";
        QTest::addRow("nothing selected") << "rows3" << -1 << 3 << -1 << "";
        // Index 3 is one past the last of three rows; it is refused like -1 rather than clamped to
        // row 2.
        QTest::addRow("row past the end selects nothing") << "rows3" << 3 << 3 << -1 << "";
        QTest::addRow("no rows") << "rows0" << 0 << 0 << -1 << "";
    }

    void controlInterface()
    {
        QFETCH(QString, steps);
        QFETCH(int, select);
        QFETCH(int, count);
        QFETCH(int, selected);
        QFETCH(QString, text);
        MainWindowFixture fixture;
        CbenchhostDlg& window = *fixture.window;
        CountedRows rows;
        // Steps are separated by single spaces; a step not named below is skipped.
        for (const QString& step : steps.split(' ')) {
            if (step == "rows3")
                window.setListRows(IDC_PROGRAM_LIST, 3, rows.text());
            else if (step == "rows0")
                window.setListRows(IDC_PROGRAM_LIST, 0, rows.text());
            else if (step == "add")
                window.addLine(IDC_PROGRAM_LIST, QStringLiteral("added"));
            else if (step == "clear")
                window.clearList(IDC_PROGRAM_LIST);
        }
        window.selectLine(IDC_PROGRAM_LIST, select);

        QCOMPARE(window.lineCount(IDC_PROGRAM_LIST), count);
        QCOMPARE(window.selectedLine(IDC_PROGRAM_LIST), selected);
        QCOMPARE(window.text(IDC_PROGRAM_LIST), text);
    }

    void selectingThroughTheInterfaceNotifiesNothing()
    {
        MainWindowFixture fixture;
        CbenchhostDlg& window = *fixture.window;
        QSignalSpy changes(&window, &platform::TemplateDialog::selectionChanged);
        window.setListRows(IDC_PROGRAM_LIST, 20, CountedRows().text());
        window.selectLine(IDC_PROGRAM_LIST, 5);
        window.clearList(IDC_PROGRAM_LIST);
        QCOMPARE(changes.count(), 0);
    }

    void clickingARowMakesItCurrent()
    {
        MainWindowFixture fixture;
        fixture.showActive();
        CbenchhostDlg& window = *fixture.window;
        QSignalSpy changes(&window, &platform::TemplateDialog::selectionChanged);
        window.setListRows(IDC_PROGRAM_LIST, 20, CountedRows().text());
        auto* list = window.control<QListView>(IDC_PROGRAM_LIST);
        // The window is shown, so row 2's visual rectangle is real and its centre lands on that
        // row.
        const QRect third = list->visualRect(list->model()->index(2, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third.center());

        QCOMPARE(window.selectedLine(IDC_PROGRAM_LIST), 2);
        QCOMPARE(window.text(IDC_PROGRAM_LIST), QStringLiteral("row 2"));
        // The click moves the current row without a Qt selection. It emits exactly one
        // selectionChanged, whose first argument is the control id.
        QCOMPARE(list->selectionModel()->selectedIndexes().size(), 0);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.first().first().toInt(), IDC_PROGRAM_LIST);
    }

    // The listing draws its rows pixel for pixel as a list of stored lines would.
    void rowsLookAsStoredLinesWould()
    {
        MainWindowFixture fixture;
        fixture.showActive();
        CbenchhostDlg& window = *fixture.window;
        QStringList lines;
        for (int row = 0; row < 60; ++row)
            lines << QStringLiteral("%1H: ").arg(16 * row, 4, 16, QLatin1Char('0')).toUpper()
                    + QStringLiteral("A5 0F ").repeated(8);
        window.setListRows(IDC_PROGRAM_LIST, int(lines.size()), [lines](int row) { return lines[row]; });
        window.selectLine(IDC_PROGRAM_LIST, 3);
        auto* list = window.control<QListView>(IDC_PROGRAM_LIST);

        // The reference is a QListWidget that holds the lines as stored items. It gets the
        // listing's parent, geometry, font, selection mode, scroll bars and current row, so any
        // pixel difference comes from how the listing draws.
        QListWidget stored(list->parentWidget());
        stored.setGeometry(list->geometry());
        stored.setFont(list->font());
        stored.setSelectionMode(QAbstractItemView::NoSelection);
        stored.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        stored.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        stored.addItems(lines);
        stored.setCurrentRow(3);
        stored.show();
        // Both views are grabbed while focused, since focus changes how the current row is drawn.
        // processEvents lets the focus change and pending layout settle before the grab.
        const auto drawnWithFocus = [](QAbstractItemView& view) {
            view.setFocus();
            QCoreApplication::processEvents();
            return view.grab().toImage();
        };
        const QImage drawn = drawnWithFocus(*list);
        // The listing's picture is kept as a screenshot before the comparison.
        QVERIFY(drawn.save(QStringLiteral(SCREENSHOT_DIR "/program_listing.png")));
        QCOMPARE(drawn, drawnWithFocus(stored));
    }

    void rowsOutliveTheirMaker()
    {
        MainWindowFixture fixture;
        fixture.showActive();
        CbenchhostDlg& window = *fixture.window;
        {
            // Apart from the callback's copy, this pointer is the list's only owner. It leaves
            // scope at the closing brace, so afterwards the lines live on only through the
            // capture.
            auto image = std::make_shared<const QStringList>(QStringList{"first", "second"});
            window.setListRows(IDC_PROGRAM_LIST, 2, [image](int row) { return image->at(row); });
        }
        // Painting and reading happen after the maker's scope has ended, so both must go through
        // the captured copy.
        QCoreApplication::processEvents();
        window.control(IDC_PROGRAM_LIST)->repaint();
        window.selectLine(IDC_PROGRAM_LIST, 1);
        QCOMPARE(window.text(IDC_PROGRAM_LIST), QStringLiteral("second"));
    }
};

QTEST_MAIN(TestProgramListing)
#include "tst_program_listing.moc"
