/*
 * Drives the main window through file loads for several chip models and checks what it shows
 * afterwards. Each test builds a MainWindowFixture, picks a model in the MCU list the way a user
 * does, queues file names and message-box answers on the fixture's desktop, and only then sends
 * ID_OPEN_FILE, since the load takes those answers while it runs. Results are read back from list
 * rows, checksum fields, status lines, recorded message texts, the global g_bFileLoaded flag and
 * the images held by g_pChip. Those globals are shared by all tests, so they are reset before each
 * test and the chip is dropped after it.
 */
#include "MainWindowFixture.h"

#include "chip/families/fl/Cfl1123_configDlg.h"
#include "resources/ControlIds.h"
#include "tests/support/ChecksumFields.h"
#include "tests/support/DialogDriving.h"

#include <QComboBox>

namespace {

// Selects a model in the MCU list as the user does.
void SelectModel(CbenchhostDlg& window, const QString& model)
{
    // The row is found by a linear search of the model catalog; the combo box rows are expected to
    // follow the catalog's order, so the same index is used for both.
    auto* list = window.control<QComboBox>(IDC_MCU_LIST);
    int row = 0;
    while (row < g_nMcuTypeCount && g_McuTypeCatalog.text(MCU_Model, row) != model)
        ++row;
    // A model missing from the catalog leaves row equal to g_nMcuTypeCount, and the failure
    // message names the model.
    QVERIFY2(row < g_nMcuTypeCount, qPrintable(model));
    list->setCurrentIndex(row);
    // Setting the index alone does not emit activated, which is the signal the window reacts to as
    // a user choice, so it is emitted by hand.
    emit list->activated(row);
}

QString WriteFile(const QString& directory, const QString& name, const QByteArray& content)
{
    // Writes into the fixture's directory; the path is returned whether or not the file could be
    // opened, so a failed write shows up later as a failed load.
    const QString path = QDir(directory).filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

// The question the window asks after a good load, offering to edit the options; the tests answer
// it through queued answers.
const QString kOptionQuestion = QStringLiteral("是否对选项进行设定？");

// A file of `length` zero bytes with `words` little-endian from byte `at` on.
QByteArray ZerosWithWords(int length, int at, std::initializer_list<std::uint16_t> words)
{
    // Every byte not covered by words stays zero. For example, length 2055, at 7 and words
    // {0x315A, 0x1801} put 5A 31 01 18 into bytes 7 to 10.
    QByteArray file(length, '\0');
    for (std::uint16_t word : words) {
        // Low byte first, then high byte, so 0x1234 becomes 34 12.
        file[at++] = char(word & 0xFF);
        file[at++] = char(word >> 8);
    }
    return file;
}

// Every row of one of the window's lists.
QStringList ListRows(CbenchhostDlg& window, int list)
{
    QStringList rows;
    // The window exposes only the selected line's text, so each row is selected in turn; the list
    // is left with its last row selected.
    for (int row = 0; row < window.lineCount(list); ++row) {
        window.selectLine(list, row);
        rows << window.text(list);
    }
    return rows;
}

// What the window shows of the images besides the checksum panel, and the images.
struct ShownImages {
    QStringList program;
    QStringList optionWords;
    QString optionPage;
    // Copied out of the chip rather than referenced, so a snapshot stays fixed after later loads.
    std::vector<std::uint8_t> programImage;
    std::vector<std::uint8_t> optionImage;
    bool operator==(const ShownImages&) const = default;
};

ShownImages ShownImagesOf(CbenchhostDlg& window)
{
    return {ListRows(window, IDC_PROGRAM_LIST), ListRows(window, IDC_OPTION_WORD_LIST), window.text(IDC_OPTION_TEXT),
            {g_pChip->ProgramImage().begin(), g_pChip->ProgramImage().end()},
            {g_pChip->OptionImage().begin(), g_pChip->OptionImage().end()}};
}

// The first line is the header the U83 reader looks for; a listing without it is refused (see the
// "no header line" row below).
const QByteArray kU83Listing =
    "U83 ASSEMBLER\r\n"
    ";  blink.asm\r\n"
    "0000 315A    3       MOVIA 5AH   ; load\r\n"
    "0001 1801    4       GOTO $\r\n";

// VQ1228 listings give the value column as bytes or register,bit pairs; these two lines load as
// the words 195A and 14CC.
const QByteArray kVq1228Listing =
    "LOC   LINE  VALUE      SOURCE\r\n"
    "0000     3  5A         MOVIA 5AH\r\n"
    "0001     4  0C,3       BSR FLAGS,3\r\n";

QByteArray Vq1228Listing(const char* statement)
{
    // Builds a one-statement VQ1228 listing with the same header, for statements the reader should
    // refuse.
    return QByteArray("LOC   LINE  VALUE      SOURCE\n0000     3  5A         ") + statement + '\n';
}

}  // namespace

class TestFlWindow : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function and every data row, so each starts with no model chosen and
    // no file loaded.
    void init() { ResetWindowGlobals(); }

    // Drops the chip created by the model choice, so the next test cannot see its images.
    void cleanup() { g_pChip.reset(); }

    // A U83 listing is assembled; its options are edited in the dialog the load offers.
    void u83ListingAndOptions()
    {
        // The fixture owns the window, a temporary directory and the scripted desktop whose queued
        // file names and answers stand in for user choices.
        MainWindowFixture fixture;
        CbenchhostDlg& window = *fixture.window;
        SelectModel(window, QStringLiteral("FLU8302"));
        fixture.desktop.queueFileName(WriteFile(fixture.directory(), QStringLiteral("blink.lst"), kU83Listing));
        // Ok answers the option question, which makes the load open the option dialog handled
        // below.
        fixture.desktop.queueAnswer(platform::MessageAnswer::Ok);
        // Registered before the command because the dialog runs modally inside OnCommand; the
        // callback runs on it while it is open.
        WhenModal([](platform::TemplateDialog& dialog) {
            QVERIFY(qobject_cast<Cfl1123_configDlg*>(&dialog));
            QCOMPARE(dialog.control(1076)->property("text").toString(), QStringLiteral("FLU8302 Option"));
            // Clicking control 1078 is what turns option byte 0 from FF into FE, as the final
            // checks show; control 1 then closes the dialog with its changes kept.
            ClickControl(dialog.control(1078));
            ClickControl(dialog.control(1));
        });
        window.OnCommand(ID_OPEN_FILE);

        QCOMPARE(fixture.desktop.messageTexts(), QStringList{kOptionQuestion});
        QCOMPARE(g_bFileLoaded.load(), 1);
        window.selectLine(IDC_PROGRAM_LIST, 0);
        QCOMPARE(window.text(IDC_PROGRAM_LIST),
                 QStringLiteral("0000H: 315A 1801 0000 0000 0000 0000 0000 0000 - 0000 0000 0000 0000 0000 0000 0000 0000 "));
        QCOMPARE(window.text(IDC_PROGRAM_CHECKSUM), QStringLiteral("0x495B"));  // 315A + 1801
        // 0xFE + 0x3F + 0xFF + 0x3F = 0x27B; the untouched U83 options, FF 3F FF 3F, give 0x27C.
        QCOMPARE(window.text(IDC_OPTION_CHECKSUM), QStringLiteral("0x027B"));   // FE 3F FF 3F
        QCOMPARE(g_pChip->OptionImage()[0], std::uint8_t(0xFE));
    }

    void listingRefusedChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("listing");
        // No U83 header line, so the reader refuses the whole listing.
        QTest::addRow("no header line") << QByteArray("0000 315A    MOVIA 5AH\n");
        // The #DEFINE rows name themselves directly or each other in a cycle, so expanding A never
        // ends; the reader must refuse these instead of looping.
        QTest::addRow("define of itself") << QByteArray(";\n                    #DEFINE A A+1\n"
                                                        "0000 315A           MOVIA A\n");
        QTest::addRow("defines of each other") << QByteArray(";\n                    #DEFINE A B+1\n"
                                                             "                    #DEFINE B A\n"
                                                             "0000 315A           MOVIA A\n");
    }

    void listingRefusedChangesNothing()
    {
        QFETCH(QByteArray, listing);
        MainWindowFixture fixture;
        CbenchhostDlg& window = *fixture.window;
        SelectModel(window, QStringLiteral("FLU8305"));
        const int rows = window.lineCount(IDC_PROGRAM_LIST);
        // Snapshot of the image of the freshly chosen model, for checking that a refused listing
        // writes nothing into it.
        const std::vector<std::uint8_t> before(g_pChip->ProgramImage().begin(), g_pChip->ProgramImage().end());
        fixture.desktop.queueFileName(WriteFile(fixture.directory(), QStringLiteral("bad.lst"), listing));
        window.OnCommand(ID_OPEN_FILE);

        // A refused listing reports through a message box with its own caption, not through the
        // status list.
        QCOMPARE(fixture.desktop.messageTexts(), QStringList{"解析LST文件错误！"});
        QCOMPARE(fixture.desktop.messages().first().caption, QStringLiteral("错误！"));
        QCOMPARE(g_bFileLoaded.load(), 0);
        QCOMPARE(window.lineCount(IDC_PROGRAM_LIST), rows);
        QVERIFY(std::ranges::equal(g_pChip->ProgramImage(), before));
    }

    void vq1228ListingLoads()
    {
        MainWindowFixture fixture;
        CbenchhostDlg& window = *fixture.window;
        SelectModel(window, QStringLiteral("VQ1228"));
        // A non-ASCII name with an upper-case extension, so the listing must be recognised and
        // opened from such a name.
        fixture.desktop.queueFileName(WriteFile(fixture.directory(), QStringLiteral("主程序.LST"), kVq1228Listing));
        // Cancel declines the option question, so no option dialog opens and no WhenModal callback
        // is needed.
        fixture.desktop.queueAnswer(platform::MessageAnswer::Cancel);
        window.OnCommand(ID_OPEN_FILE);

        QCOMPARE(fixture.desktop.messageTexts(), QStringList{kOptionQuestion});
        window.selectLine(IDC_PROGRAM_LIST, 0);
        // The loader adds a high byte to each value of the listing: 5A becomes 195A and 0C,3
        // becomes 14CC.
        QVERIFY(window.text(IDC_PROGRAM_LIST).startsWith(QStringLiteral("0000H: 195A 14CC 0000 ")));
        // VQ1228 sums bytes, not words: 0x5A + 0x19 + 0xCC + 0x14 = 0x153.
        QCOMPARE(window.text(IDC_PROGRAM_CHECKSUM), QStringLiteral("0x0153"));  // 5A + 19 + CC + 14
    }

    // A refused file empties the checksum panel and leaves the earlier file's
    // images in the images and the other views.
    void refusedLoadEmptiesTheChecksums_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("goodName");
        QTest::addColumn<QByteArray>("good");
        QTest::addColumn<QString>("programChecksum");
        QTest::addColumn<QString>("optionChecksum");
        QTest::addColumn<QString>("refusedName");
        QTest::addColumn<QByteArray>("refused");
        // messages is what the refused load adds after the option question of the good load;
        // statusLine is the line it adds to the status list, empty when it adds none.
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("statusLine");

        // 2055 bytes is the accepted U83 .bin length, with the program from byte 7; one byte fewer
        // is refused.
        const QByteArray u83Bin = ZerosWithWords(2055, 7, {0x315A, 0x1801});
        const QByteArray badListing = "0000 315A    MOVIA 5AH\n";
        const QString openError = QStringLiteral("打开文件错误！");
        const QStringList listingError{"解析LST文件错误！"};
        // U83: the word sum 315A + 1801; options FF 3F FF 3F.
        QTest::newRow("U83 bin one byte short") << "FLU8302" << "good.bin" << u83Bin << "0x495B" << "0x027C"
                                                << "short.bin" << u83Bin.left(2054) << QStringList() << openError;
        // A listing without the U83 header, refused with a message box and no status line.
        QTest::newRow("U83 listing rejected") << "FLU8302" << "good.bin" << u83Bin << "0x495B" << "0x027C"
                                              << "bad.lst" << badListing << listingError << QString();
        // E53: the byte sum 34 + 12; options FF 1F FF 1F.
        const QByteArray e53Ftc = ZerosWithWords(2059, 11, {0x1234});
        // 0x34 + 0x12 = 0x46; 0xFF + 0x1F + 0xFF + 0x1F = 0x23C. The .ftc program starts at byte
        // 11 and the file must be 2059 bytes.
        QTest::newRow("E53 ftc one byte short") << "FLE5301" << "good.ftc" << e53Ftc << "0x0046" << "0x023C"
                                                << "short.ftc" << e53Ftc.left(2058) << QStringList() << openError;
        // VQ17A04: options FF 3F FF 3F, then 0xFF and 0x1F for bytes 4 and 5, then FF 3F.
        const QByteArray vq17a04Bin = ZerosWithWords(2055, 7, {0x1234});
        // One extra zero byte past the accepted 2055 is enough to refuse the file. Options: four
        // FF give 0x3FC, three 3F and one 1F give 0xDC, together 0x4D8.
        QTest::newRow("VQ17A04 bin one byte long")
            << "VQ17A04" << "good.bin" << vq17a04Bin << "0x0046" << "0x04D8" << "long.bin" << vq17a04Bin + '\0'
            << QStringList() << openError;
        // VQ1228: the byte sum 5A + 19 + CC + 14; options FF 1F, FF 0F, then six times FF 1F.
        QTest::newRow("VQ1228 listing rejected")
            << "VQ1228" << "good.lst" << kVq1228Listing << "0x0153" << "0x08E0" << "bad.lst"
            << Vq1228Listing("MOVX 5AH") << listingError << QString();
        // A .bin of 4097 zero bytes, after a good listing, is refused for its length.
        QTest::newRow("VQ1228 bin one byte long") << "VQ1228" << "good.lst" << kVq1228Listing << "0x0153" << "0x08E0"
                                                  << "long.bin" << QByteArray(4097, '\0') << QStringList() << openError;
    }

    void refusedLoadEmptiesTheChecksums()
    {
        QFETCH(QString, model);
        QFETCH(QString, goodName);
        QFETCH(QByteArray, good);
        QFETCH(QString, programChecksum);
        QFETCH(QString, optionChecksum);
        QFETCH(QString, refusedName);
        QFETCH(QByteArray, refused);
        QFETCH(QStringList, messages);
        QFETCH(QString, statusLine);
        MainWindowFixture fixture;
        CbenchhostDlg& window = *fixture.window;
        SelectModel(window, model);
        fixture.desktop.queueFileName(WriteFile(fixture.directory(), goodName, good));
        // Cancel answers the option question of the good load; the refused load asks nothing, so
        // no answer is queued for it.
        fixture.desktop.queueAnswer(platform::MessageAnswer::Cancel);
        window.OnCommand(ID_OPEN_FILE);
        QCOMPARE(g_bFileLoaded.load(), 1);
        QCOMPARE(window.text(IDC_PROGRAM_CHECKSUM), programChecksum);
        QCOMPARE(window.text(IDC_OPTION_CHECKSUM), optionChecksum);
        // Taken after the good load, as the state the refused load must leave unchanged.
        const ShownImages loaded = ShownImagesOf(window);
        const QStringList status = StatusLines(window);

        fixture.desktop.queueFileName(WriteFile(fixture.directory(), refusedName, refused));
        window.OnCommand(ID_OPEN_FILE);

        // The option question of the good load stays first in the record, followed by what the
        // refused load showed.
        QCOMPARE(fixture.desktop.messageTexts(), QStringList{kOptionQuestion} + messages);
        // Open errors add one status line; listing errors leave the status list as it was.
        QCOMPARE(StatusLines(window), statusLine.isEmpty() ? status : status + QStringList{statusLine});
        // Every checksum field is emptied by a refused load, not only the two filled above; the
        // field id is printed on failure.
        for (int field : kChecksumFields)
            QVERIFY2(window.text(field).isEmpty(), qPrintable(QString::number(field)));
        // Lists, option page and both chip images match the good load, so a refused load wrote
        // nothing into them.
        QVERIFY(ShownImagesOf(window) == loaded);
    }

    void e53FileLengths_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("loaded");
        // 2059 bytes is the length accepted for an E53 .ftc file; one byte fewer is refused.
        QTest::addRow("2059") << 2059 << true;
        QTest::addRow("2058") << 2058 << false;
    }

    void e53FileLengths()
    {
        QFETCH(int, length);
        QFETCH(bool, loaded);
        MainWindowFixture fixture;
        CbenchhostDlg& window = *fixture.window;
        SelectModel(window, QStringLiteral("FLE5301"));
        QByteArray file(length, '\0');
        // The word 0x1234 stored low byte first at byte 11, the start of the program in a .ftc
        // file, giving the byte sum 0x46.
        file[11] = 0x34;
        file[12] = 0x12;
        fixture.desktop.queueFileName(WriteFile(fixture.directory(), QStringLiteral("prog.ftc"), file));
        fixture.desktop.queueAnswer(platform::MessageAnswer::Cancel);
        window.OnCommand(ID_OPEN_FILE);

        QCOMPARE(g_bFileLoaded.load(), int(loaded));
        // A refused file asks no option question and shows no message box; its error goes to the
        // status list instead.
        QCOMPARE(fixture.desktop.messageTexts(), loaded ? QStringList{kOptionQuestion} : QStringList());
        if (loaded)
            QCOMPARE(window.text(IDC_PROGRAM_CHECKSUM), QStringLiteral("0x0046"));
        else
            QCOMPARE(window.text(IDC_STATUS_LIST), QStringLiteral("打开文件错误！"));
    }
};

QTEST_MAIN(TestFlWindow)
#include "tst_fl_window.moc"
