/*
 * Drives the main window through model selection, opening program files, the EEPROM data-file and
 * option questions, load-result messages, checksum fields, busy state and the editable option and
 * data pages that are read back on focus loss. Each test builds a MainWindowFixture whose desktop
 * stands in for dialogs: file names and message answers are queued before a command runs, and each
 * message shown is recorded so the test can compare it. The tests share window globals such as
 * g_pChip, g_bFileLoaded and g_OfflineSettings; init resets them and cleanup drops the chip.
 * Scripted chips replace g_pChip where a test needs a particular LoadResult rather than real
 * parsing.
 */
#include "MainWindowFixture.h"

#include "resources/ControlIds.h"
#include "app/project/ProjectFileFormat.h"
#include "chip/core/BaseChip.h"
#include "chip/core/ChipSettings.h"
#include "chip/loaders/EepromDataFile.h"
#include "tests/support/ChecksumFields.h"
#include "tests/support/SectionFile.h"

#include <QAction>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTextBlock>

#include <algorithm>

namespace {

// Searches the catalogue's model column row by row and returns the first match, or -1 when no row
// has that model.
int RowOf(const QString& model)
{
    for (int row = 0; row < g_nMcuTypeCount; ++row) {
        if (g_McuTypeCatalog.text(MCU_Model, row) == model)
            return row;
    }
    return -1;
}

// Selects a model in the MCU list as the user does.
void SelectModel(CbenchhostDlg& window, const QString& model)
{
    auto* list = window.control<QComboBox>(IDC_MCU_LIST);
    const int row = RowOf(model);
    QVERIFY2(row >= 0, qPrintable(model));
    list->setCurrentIndex(row);
    // setCurrentIndex alone does not emit activated, which Qt sends only on a user's choice, so
    // the signal is emitted by hand to run the window's selection handler; it runs even when the
    // row is already current, which choosingCurrentModelAgainStartsAfresh relies on.
    emit list->activated(row);
}

// Opening WriteOnly truncates any existing file, so a test that reuses a name gets only the new
// content; the QFile closes when it goes out of scope, and the full path is returned for
// queueFileName.
QString WriteFile(const QString& directory, const QString& name, const QByteArray& content)
{
    const QString path = QDir(directory).filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return path;
}

// A chip whose loads give what the test says.
class ScriptedChip : public BaseChip {
public:
    // Each load returns the result fixed at construction; dataLoads and optionEdits count the
    // calls so a test can see which of the window's follow-up steps ran.
    ScriptedChip(LoadResult program, LoadResult data) : BaseChip(0), m_program(program), m_data(data) {}
    LoadResult LoadProgramFile(platform::Controls&, const ProgramFile&) override { return m_program; }
    LoadResult LoadDataFile(platform::Controls&) override
    {
        ++dataLoads;
        return m_data;
    }
    void EditOptions(platform::Controls&) override { ++optionEdits; }

    int dataLoads = 0;
    int optionEdits = 0;

private:
    LoadResult m_program;
    LoadResult m_data;
};

// A chip that asks for an EEPROM data file after every program load and reads it.
class DataFileChip : public BaseChip {
public:
    // The program load always reports LoadWantsDataFile, so the window goes on to the EEPROM
    // question, and the data load uses the real LoadEepromDataFile with the window's controls.
    DataFileChip() : BaseChip(0) {}
    LoadResult LoadProgramFile(platform::Controls&, const ProgramFile&) override { return LoadWantsDataFile; }
    LoadResult LoadDataFile(platform::Controls& window) override { return LoadEepromDataFile(*this, window); }
    void EditOptions(platform::Controls&) override {}
};

// Sets the globals that a selection would set, without the MCU list or its handler, so no
// catalogue-built chip is made. The returned pointer stays valid while g_pChip owns the chip,
// which cleanup ends.
ScriptedChip* InstallScriptedChip(const QString& model, LoadResult program, LoadResult data = LoadOk)
{
    g_nMcuIndex = RowOf(model);
    g_bMcuSelected = true;
    auto chip = std::make_unique<ScriptedChip>(program, data);
    ScriptedChip* raw = chip.get();
    g_pChip = std::move(chip);
    return raw;
}

using Bytes = std::vector<std::uint8_t>;

// One data record holding 01 02 03 04 at address 0, then the end record. F2 is the Intel HEX
// checksum: 0x04+0x01+0x02+0x03+0x04 = 0x0E, whose two's complement is 0xF2. On an 8192-byte image
// it gives the 16-bit sum 0xDC0E.
const QString kHexProgram = QStringLiteral(":0400000001020304F2\n:00000001FF\n");

}  // namespace

class TestProgramFile : public QObject {
    Q_OBJECT
private slots:
    // The globals outlive each test function, so they are reset before every test.
    void init() { ResetWindowGlobals(); }

    // Destroys the chip after each test, so no test sees an earlier one's chip; pointers returned
    // by InstallScriptedChip die here.
    void cleanup() { g_pChip.reset(); }

    void selectionShowsSizesAndModes_data();
    void selectionShowsSizesAndModes();
    void selectionOfModelWithoutClassTellsSo();
    void choosingCurrentModelAgainStartsAfresh();
    void openHexShowsListingAndChecksums();
    void openedFileLineGoesThroughTheStatusCap();
    void failedLoadKeepsImagesAndClearsViews_data();
    void failedLoadKeepsImagesAndClearsViews();
    void refusedLoadLeavesTheEarlierFileShown();
    void family20LoadShowsOnlyTheNewFile();
    void programFileKeepsTheProjectsData();
    void openWithoutModelAsksForOne();
    void cancelledDialogChangesNothing();
    void loadResultMessages_data();
    void loadResultMessages();
    void dataFileAndOptionQuestions_data();
    void dataFileAndOptionQuestions();
    void unreadableDataFileChangesNothing_data();
    void unreadableDataFileChangesNothing();
    void optionsAndRollingCodeNeedData();
    void allowEditTogglesPagesAndTellsOnce();
    void checksumPanelSwitchesViews();
    void busyStateRestoresEnableTable();
    void pagesWriteBackOnFocusLoss();
    void optionPageTypingReachesOptionChecksum();
    void emptyPageFocusLossWritesNothing();
    void closingWithFocusInPage();
    void uploadAndModelCheckAnswer();
};

void TestProgramFile::selectionShowsSizesAndModes_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QStringList>("sizes");
    QTest::addColumn<int>("checkedRadio");
    QTest::addColumn<bool>("programOptionEnabled");
    QTest::addColumn<bool>("allEnabled");
    // A model with no option or data area gets the program-only radio, and the other two radios
    // are disabled.
    QTest::newRow("program only") << "VQ1302"
                                  << QStringList{"MCU 程序区大小：8192", "MCU 选项区大小：0", "MCU 数据区大小：0"}
                                  << int(IDC_MODE_PROGRAM) << false << false;
    // A model with a 512-byte data area gets the all-areas radio, and both wider modes are
    // enabled.
    QTest::newRow("with data area") << "VQ21503"
                                    << QStringList{"MCU 程序区大小：16384", "MCU 选项区大小：0", "MCU 数据区大小：512"}
                                    << int(IDC_MODE_ALL) << true << true;
}

void TestProgramFile::selectionShowsSizesAndModes()
{
    QFETCH(QString, model);
    QFETCH(QStringList, sizes);
    QFETCH(int, checkedRadio);
    QFETCH(bool, programOptionEnabled);
    QFETCH(bool, allEnabled);
    MainWindowFixture fixture;
    CbenchhostDlg& window = *fixture.window;
    // A nonzero image number lets the test see that the selection sets it back to 0.
    g_OfflineSettings.m_nImageNumber = 7;
    SelectModel(window, model);

    QVERIFY(g_pChip);
    QVERIFY(g_bMcuSelected);
    QCOMPARE(g_strSelectedModel, model);
    QCOMPARE(g_OfflineSettings.m_nImageNumber, 0u);
    QCOMPARE(g_OfflineSettings.m_wOfflineFlags, std::uint16_t(0x0700));
    QStringList shown;
    // The size list's text is its selected line, so each line is selected in turn to collect all
    // three.
    for (int i = 0; i < window.lineCount(IDC_SIZE_LIST); ++i) {
        window.selectLine(IDC_SIZE_LIST, i);
        shown << window.text(IDC_SIZE_LIST);
    }
    QCOMPARE(shown, sizes);
    for (int radio : {IDC_MODE_PROGRAM, IDC_MODE_PROGRAM_OPTION, IDC_MODE_ALL})
        QCOMPARE(window.isChecked(radio), radio == checkedRadio);
    QCOMPARE(window.control(IDC_MODE_PROGRAM_OPTION)->isEnabled(), programOptionEnabled);
    QCOMPARE(window.control(IDC_MODE_ALL)->isEnabled(), allEnabled);
    // A supported model is selected without any message box.
    QVERIFY(fixture.desktop.messages().isEmpty());
}

void TestProgramFile::selectionOfModelWithoutClassTellsSo()
{
    MainWindowFixture fixture;
    g_McuTypeCatalog.setText(MCU_Class, RowOf(QStringLiteral("EL1306")), QStringLiteral("99"));  // a family without class
    SelectModel(*fixture.window, QStringLiteral("EL1306"));
    // Once the class is unknown no chip is created, the status line reports that the type is not
    // supported, and the size list stays empty.
    QVERIFY(!g_pChip);
    QCOMPARE(fixture.window->text(IDC_STATUS_LIST), QStringLiteral("所选MCU类型暂不支持！"));
    QCOMPARE(fixture.window->lineCount(IDC_SIZE_LIST), 0);
}

// Choosing the entry already selected runs the change again: the loaded file
// goes and the image number is back at 0.
void TestProgramFile::choosingCurrentModelAgainStartsAfresh()
{
    MainWindowFixture fixture;
    CbenchhostDlg& window = *fixture.window;
    SelectModel(window, QStringLiteral("VQ1302"));
    // The name is queued before the command, because the faked file dialog takes it from the
    // queue.
    fixture.desktop.queueFileName(WriteFile(fixture.directory(), QStringLiteral("app.hex"), kHexProgram.toLatin1()));
    window.OnCommand(ID_OPEN_FILE);
    QCOMPARE(g_bFileLoaded.load(), 1);
    QCOMPARE(window.text(IDC_PROGRAM_CHECKSUM), QStringLiteral("0xDC0E"));
    g_OfflineSettings.m_nImageNumber = 3;

    SelectModel(window, QStringLiteral("VQ1302"));  // the entry already selected
    QCOMPARE(window.text(IDC_MCU_LIST), QStringLiteral("VQ1302"));
    QCOMPARE(g_pChip->m_strModel, QStringLiteral("VQ1302"));
    // Selecting again clears the loaded flag, the listing and the checksum field, even though the
    // model did not change.
    QCOMPARE(g_bFileLoaded.load(), 0);
    QCOMPARE(g_OfflineSettings.m_nImageNumber, 0u);
    QCOMPARE(window.lineCount(IDC_PROGRAM_LIST), 0);
    QCOMPARE(window.text(IDC_PROGRAM_CHECKSUM), QString());
    // The three size lines are shown again for the same model.
    QCOMPARE(window.lineCount(IDC_SIZE_LIST), 3);
}

void TestProgramFile::openHexShowsListingAndChecksums()
{
    MainWindowFixture fixture;
    CbenchhostDlg& window = *fixture.window;
    SelectModel(window, QStringLiteral("VQ1302"));
    const QString path = WriteFile(fixture.directory(), QStringLiteral("app.hex"), kHexProgram.toLatin1());
    fixture.desktop.queueFileName(path);
    // The window must be shown and active for the Ctrl+O shortcut to reach it; the key press
    // should act like ID_OPEN_FILE.
    fixture.showActive();
    QTest::keyClick(fixture.window.get(), Qt::Key_O, Qt::ControlModifier);

    QCOMPARE(fixture.desktop.fileDialogFilters().value(0), QStringLiteral("hex文件 (*.[hH][eE][xX]);;bin文件 (*.[bB][iI][nN])"));
    QVERIFY(fixture.desktop.messages().isEmpty());
    QCOMPARE(g_bFileLoaded.load(), 1);
    QCOMPARE(g_strLastFileName, QStringLiteral("app.hex"));
    // 8192 program bytes at 16 per listing line give 512 lines.
    QCOMPARE(window.lineCount(IDC_PROGRAM_LIST), 8192 / 16);
    window.selectLine(IDC_PROGRAM_LIST, 0);
    QCOMPARE(window.text(IDC_PROGRAM_LIST),
             QStringLiteral("0000H: 01 02 03 04 FF FF FF FF FF FF FF FF FF FF FF FF "));
    QCOMPARE(window.text(IDC_PROGRAM_CHECKSUM), QStringLiteral("0xDC0E"));  // 1 + 2 + 3 + 4 + 8188 x 0xFF
    QCOMPARE(window.text(IDC_STATUS_LIST), QStringLiteral("打开文件：") + path);
}

// A day of opened files keeps the status list at its cap like every other line.
void TestProgramFile::openedFileLineGoesThroughTheStatusCap()
{
    MainWindowFixture fixture;
    CbenchhostDlg& window = *fixture.window;
    SelectModel(window, QStringLiteral("VQ1302"));
    const QString path = WriteFile(fixture.directory(), QStringLiteral("app.hex"), kHexProgram.toLatin1());
    window.clearList(IDC_STATUS_LIST);
    // With 201 lines in it, the status list empties itself before taking the next line, so the
    // opened-file line is the only one left, and it is selected.
    for (int i = 0; i < 201; ++i)
        window.AppendStatusLine(QString::number(i));
    fixture.desktop.queueFileName(path);
    window.OnCommand(ID_OPEN_FILE);

    QVERIFY(fixture.desktop.messages().isEmpty());
    QCOMPARE(window.lineCount(IDC_STATUS_LIST), 1);
    QCOMPARE(window.selectedLine(IDC_STATUS_LIST), 0);
    QCOMPARE(window.text(IDC_STATUS_LIST), QStringLiteral("打开文件：") + path);
}

void TestProgramFile::failedLoadKeepsImagesAndClearsViews_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<int>("listingRows");

    const QString wrongLength = QStringLiteral("文件长度与芯片型号不符！");
    // Every HEX failure shows its own box first and then the wrong-length box. The first record is
    // valid: 0x04 + 4 x 0x55 = 0x158, and the two's complement of its low byte 0x58 is 0xA8. The
    // line xyz is not a record.
    QTest::newRow("invalid HEX line") << "bad.hex" << QByteArray(":0400000055555555A8\nxyz\n")
                                      << QStringList{"无效的HEX文件！", wrongLength} << 0;
    QTest::newRow("HEX without end record") << "short.hex" << QByteArray(":0400000055555555A8\n")
                                            << QStringList{"无效的HEX文件！", wrongLength} << 0;
    // The second record starts at 0x2000 = 8192, one byte past the 8192-byte flash; its checksum
    // is 0x04+0x20+4 x 0x55 = 0x178, and the two's complement of 0x78 is 0x88.
    QTest::newRow("HEX past the flash") << "far.hex" << QByteArray(":0400000055555555A8\n:042000005555555588\n")
                                        << QStringList{"Hex文件的长度超出了所选芯片的flash范围！", wrongLength} << 0;
    // 8193 bytes is one past the flash; unlike the HEX rows, the BIN failure keeps the 512-line
    // listing of the earlier file.
    QTest::newRow("BIN one byte too long") << "big.bin" << QByteArray(8193, '\x55')
                                           << QStringList{"bin文件大小超出范围！", wrongLength} << 512;
}

// A failed load leaves the images as they were: the checksum fields are
// emptied, a HEX failure empties the listing, and what stays shown is the
// earlier file.
void TestProgramFile::failedLoadKeepsImagesAndClearsViews()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, boxes);
    QFETCH(int, listingRows);
    MainWindowFixture fixture;
    CbenchhostDlg& window = *fixture.window;
    SelectModel(window, QStringLiteral("VQ1302"));
    fixture.desktop.queueFileName(WriteFile(fixture.directory(), QStringLiteral("good.hex"), kHexProgram.toLatin1()));
    window.OnCommand(ID_OPEN_FILE);
    QCOMPARE(window.text(IDC_PROGRAM_CHECKSUM), QStringLiteral("0xDC0E"));
    // Fills the mode view's fields so the test can see that the failed load clears them as well.
    window.OnCommand(IDC_MODE_PROGRAM);  // the mode view's fields filled too
    QCOMPARE(window.text(IDC_MODE_CHECKSUM), QStringLiteral("0xDC0E"));

    fixture.desktop.queueFileName(WriteFile(fixture.directory(), name, content));
    window.OnCommand(ID_OPEN_FILE);
    QCOMPARE(fixture.desktop.messageTexts(), boxes);
    QCOMPARE(g_bFileLoaded.load(), 0);
    // Every field in kChecksumFields ends up empty after the failure.
    for (int field : kChecksumFields)
        QCOMPARE(window.text(field), QString());
    QCOMPARE(window.lineCount(IDC_PROGRAM_LIST), listingRows);
    if (listingRows > 0) {
        window.selectLine(IDC_PROGRAM_LIST, 0);
        QCOMPARE(window.text(IDC_PROGRAM_LIST), QStringLiteral("0000H: 01 02 03 04 FF FF FF FF FF FF FF FF FF FF FF FF "));
    }
    const std::span<const std::uint8_t> program = g_pChip->ProgramImage();
    QCOMPARE(program.size(), std::size_t(8192));
    QCOMPARE(Bytes(program.begin(), program.begin() + 6), Bytes({0x01, 0x02, 0x03, 0x04, 0xFF, 0xFF}));
    // Bytes 4 to the end are all 0xFF, so nothing of the failed file reached the image.
    QVERIFY(std::ranges::all_of(program.subspan(4), [](std::uint8_t b) { return b == 0xFF; }));

    // Choosing the mode recomputes the checksums from the images and gets back the good file's
    // 0xDC0E.
    window.OnCommand(IDC_MODE_PROGRAM);  // what the images hold is the earlier file
    QCOMPARE(window.text(IDC_PROGRAM_CHECKSUM), QStringLiteral("0xDC0E"));
}

// A chip that refuses a file after drawing it (VQ1520: words 0xFE0 to 0xFFF
// used) leaves the earlier file in the images and in every view, so the option
// page written back on focus loss changes nothing.
void TestProgramFile::refusedLoadLeavesTheEarlierFileShown()
{
    MainWindowFixture fixture;
    CbenchhostDlg& window = *fixture.window;
    SelectModel(window, QStringLiteral("VQ1520"));
    // A 0x2000-byte program section with bytes 0 and 1 set to 12 34, shown as the word 3412, low
    // byte first.
    QByteArray program(0x2000, '\0');
    program[0] = '\x12';
    program[1] = '\x34';
    QByteArray option(64, '\0');
    // Option byte 2 makes the second option word 0005, which is also the whole option checksum,
    // 0x0005.
    option[2] = '\x05';
    fixture.desktop.queueFileName(WriteFile(fixture.directory(), QStringLiteral("good.otp"), SectionFile(program, option)));
    window.OnCommand(ID_OPEN_FILE);
    QCOMPARE(g_bFileLoaded.load(), 1);
    const QString optionPage = window.text(IDC_OPTION_TEXT);
    QVERIFY(optionPage.startsWith(QStringLiteral("00H: 0000 0005 0000 0000 0000 0000 0000 0000 ")));
    // Saves the good file's checksum fields so that after the refused load they can be compared as
    // a whole.
    QStringList fields;
    for (int field : {IDC_PROGRAM_CHECKSUM, IDC_OPTION_CHECKSUM, IDC_TOTAL_CHECKSUM, IDC_CHECK_CODE})
        fields << window.text(field);
    QCOMPARE(fields[1], QStringLiteral("0x0005"));
    const Bytes optionImage(g_pChip->OptionImage().begin(), g_pChip->OptionImage().end());

    program[0] = '\x56';
    // Byte offset 0x1FC0 is word 0xFE0 (0xFE0 x 2), so this marks a word inside 0xFE0..0xFFF as
    // used and the chip refuses the file; the changes at bytes 0 and 2 show whether any of it got
    // through.
    program[0x1FC0] = '\x01';
    option[2] = '\x0A';
    fixture.desktop.queueFileName(WriteFile(fixture.directory(), QStringLiteral("used.otp"), SectionFile(program, option)));
    window.OnCommand(ID_OPEN_FILE);
    QCOMPARE(fixture.desktop.messageTexts(), QStringList{"0xFE0~0xFFF地址必须为空！"});
    QCOMPARE(window.text(IDC_STATUS_LIST), QStringLiteral("打开文件错误！"));
    QCOMPARE(g_bFileLoaded.load(), 0);
    // The image still holds 0x12 from the good file, not 0x56.
    QCOMPARE(g_pChip->ProgramImage()[0], std::uint8_t(0x12));
    window.selectLine(IDC_PROGRAM_LIST, 0);
    QVERIFY(window.text(IDC_PROGRAM_LIST).startsWith(QStringLiteral("0000H: 3412 0000 ")));
    QCOMPARE(window.text(IDC_OPTION_TEXT), optionPage);
    QStringList shown;
    for (int field : {IDC_PROGRAM_CHECKSUM, IDC_OPTION_CHECKSUM, IDC_TOTAL_CHECKSUM, IDC_CHECK_CODE})
        shown << window.text(field);
    // The four fields are the same as after the good load.
    QCOMPARE(shown, fields);

    fixture.showActive();
    // Focuses the page named 1275 so that moving the focus away triggers its read-back.
    window.findChild<QPlainTextEdit*>(QStringLiteral("1275"))->setFocus();
    window.control(IDC_MCU_LIST)->setFocus();  // the page's text goes back into the image
    // The page read back is the earlier file's, so the option image and its checksum 0x0005 stay
    // as they were.
    QCOMPARE(Bytes(g_pChip->OptionImage().begin(), g_pChip->OptionImage().end()), optionImage);
    QCOMPARE(window.text(IDC_OPTION_CHECKSUM), QStringLiteral("0x0005"));
}

// Family 20 has no blank pattern of its own; a load still starts from 0xFF.
void TestProgramFile::family20LoadShowsOnlyTheNewFile()
{
    MainWindowFixture fixture;
    CbenchhostDlg& window = *fixture.window;
    SelectModel(window, QStringLiteral("C5120A"));  // 8192 program bytes
    QVERIFY(g_pChip);
    // 3000 zero bytes leave 5192 bytes at 0xFF: 5192 x 255 = 1,323,960, and its low 16 bits are
    // 0x33B8.
    fixture.desktop.queueFileName(WriteFile(fixture.directory(), QStringLiteral("big.bin"), QByteArray(3000, '\x00')));
    window.OnCommand(ID_OPEN_FILE);
    QCOMPARE(window.text(IDC_PROGRAM_CHECKSUM), QStringLiteral("0x33B8"));  // 5192 x 0xFF

    fixture.desktop.queueFileName(WriteFile(fixture.directory(), QStringLiteral("small.hex"), kHexProgram.toLatin1()));
    window.OnCommand(ID_OPEN_FILE);
    QVERIFY(fixture.desktop.messageTexts().isEmpty());
    QCOMPARE(g_bFileLoaded.load(), 1);
    // The listing has 512 lines again, one for each 16 of the 8192 bytes.
    QCOMPARE(window.lineCount(IDC_PROGRAM_LIST), 512);
    window.selectLine(IDC_PROGRAM_LIST, 0);
    QCOMPARE(window.text(IDC_PROGRAM_LIST), QStringLiteral("0000H: 01 02 03 04 FF FF FF FF FF FF FF FF FF FF FF FF "));
    window.selectLine(IDC_PROGRAM_LIST, 187);  // bytes 2992..3007 held zeros of the BIN
    QCOMPARE(window.text(IDC_PROGRAM_LIST), QStringLiteral("0BB0H: FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF "));
    // This matches the VQ1302 sum for the same HEX, so the image was refilled with 0xFF before the
    // second file was drawn.
    QCOMPARE(window.text(IDC_PROGRAM_CHECKSUM), QStringLiteral("0xDC0E"));
}

// The 8051 blank pattern names the program image only: a program file opened
// after a project leaves the project's EEPROM data as it was.
void TestProgramFile::programFileKeepsTheProjectsData()
{
    MainWindowFixture fixture;
    CbenchhostDlg& window = *fixture.window;
    // The EEPROM size is changed before the selection so that the chip is built with a 256-byte
    // data image.
    g_McuTypeCatalog.setText(EEPROM_Size, RowOf(QStringLiteral("VQ1302")), QStringLiteral("256"));
    SelectModel(window, QStringLiteral("VQ1302"));  // family 51, subtype 1, 8192 program bytes
    QCOMPARE(int(g_pChip->DataImage().size()), 256);
    // 256 bytes of 0x01 sum to 0x0100, the data checksum expected after the project is opened.
    std::ranges::fill(g_pChip->DataImage(), 0x01);
    const QString project = WriteFile(fixture.directory(), QStringLiteral("data.qpk"),
                                      BuildProjectFile(*g_pChip, false, ProjectSecrets::FromSettings()).bytes);
    fixture.desktop.queueFileName(project);
    window.OnCommand(ID_OPEN_PROJECT);
    QCOMPARE(window.text(IDC_DATA_CHECKSUM), QStringLiteral("0x0100"));

    fixture.desktop.queueFileName(WriteFile(fixture.directory(), QStringLiteral("app.bin"), QByteArray(16, '\x00')));
    window.OnCommand(ID_OPEN_FILE);
    QVERIFY(fixture.desktop.messageTexts().isEmpty());
    QCOMPARE(g_bFileLoaded.load(), 1);
    QCOMPARE(window.text(IDC_PROGRAM_CHECKSUM), QStringLiteral("0xD010"));  // 8176 x 0xFF
    QCOMPARE(window.text(IDC_DATA_CHECKSUM), QStringLiteral("0x0100"));
    QVERIFY(std::ranges::all_of(g_pChip->DataImage(), [](std::uint8_t byte) { return byte == 0x01; }));
    const QString dataPage = window.text(IDC_DATA_TEXT);
    QVERIFY2(dataPage.startsWith(QStringLiteral("00H: 01 01 ")), qPrintable(dataPage.left(40)));
    // 256 data bytes at 16 per line put the last line at F0H, and every line keeps the project's
    // 0x01 bytes.
    QVERIFY2(dataPage.endsWith(QStringLiteral("F0H: 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 ")),
             qPrintable(dataPage.right(60)));
}

void TestProgramFile::openWithoutModelAsksForOne()
{
    MainWindowFixture fixture;
    CbenchhostDlg& window = *fixture.window;
    // A value put in the field beforehand shows that the refused command also clears the program
    // checksum.
    window.setText(IDC_PROGRAM_CHECKSUM, QStringLiteral("0x1234"));
    window.OnCommand(ID_OPEN_FILE);
    QCOMPARE(fixture.desktop.messageTexts(), QStringList{"请选择MCU类型！"});
    QCOMPARE(fixture.desktop.messages().first().caption, QStringLiteral("提示"));
    // No file dialog opens until a model is chosen.
    QVERIFY(fixture.desktop.fileDialogTitles().isEmpty());
    QCOMPARE(window.text(IDC_PROGRAM_CHECKSUM), QString());
}

void TestProgramFile::cancelledDialogChangesNothing()
{
    MainWindowFixture fixture;
    CbenchhostDlg& window = *fixture.window;
    SelectModel(window, QStringLiteral("VQ1302"));
    g_bFileLoaded = 1;
    g_strLastFileName = QStringLiteral("before.hex");
    const int lines = window.lineCount(IDC_STATUS_LIST);
    // Nothing is queued, so the faked dialog gives back no name, the way a cancel does; the flag,
    // the file name and the status list stay as they were.
    window.OnCommand(ID_OPEN_FILE);
    QCOMPARE(fixture.desktop.fileDialogTitles().size(), 1);
    QCOMPARE(g_bFileLoaded.load(), 1);
    QCOMPARE(g_strLastFileName, QStringLiteral("before.hex"));
    QCOMPARE(window.lineCount(IDC_STATUS_LIST), lines);
}

void TestProgramFile::loadResultMessages_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("statusLine");
    // Three of the results raise an error box, while open error and nothing loaded only write a
    // status line.
    QTest::newRow("wrong length") << int(LoadWrongLength) << "文件长度与芯片型号不符！" << QString();
    QTest::newRow("must convert") << int(LoadNeedsConversion) << "请先转码！" << QString();
    QTest::newRow("listing error") << int(LoadListingError) << "解析LST文件错误！" << QString();
    QTest::newRow("open error") << int(LoadOpenError) << QString() << "打开文件错误！";
    QTest::newRow("nothing loaded") << int(LoadNothing) << QString() << "打开文件错误！";
}

void TestProgramFile::loadResultMessages()
{
    QFETCH(int, result);
    QFETCH(QString, box);
    QFETCH(QString, statusLine);
    MainWindowFixture fixture;
    CbenchhostDlg& window = *fixture.window;
    InstallScriptedChip(QStringLiteral("VQ1302"), result);
    // Both flags start at 1 so the test can see that every failed result clears them.
    g_bFileLoaded = 1;
    g_bReadFromChip = 1;
    fixture.desktop.queueFileName(WriteFile(fixture.directory(), QStringLiteral("bad.hex"), QByteArrayLiteral(":00000001FF\n")));
    window.OnCommand(ID_OPEN_FILE);

    QCOMPARE(fixture.desktop.messageTexts(), box.isEmpty() ? QStringList() : QStringList{box});
    if (!box.isEmpty())
        QCOMPARE(fixture.desktop.messages().first().caption, QStringLiteral("错误！"));
    if (!statusLine.isEmpty())
        QCOMPARE(window.text(IDC_STATUS_LIST), statusLine);
    QCOMPARE(g_bFileLoaded.load(), 0);
    QCOMPARE(g_bReadFromChip.load(), 0);
    // The file name is taken from the dialog before the load, so it holds the failed file's name.
    QCOMPARE(g_strLastFileName, QStringLiteral("bad.hex"));
}

void TestProgramFile::dataFileAndOptionQuestions_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("programResult");
    QTest::addColumn<int>("eepromAnswer");
    QTest::addColumn<int>("dataResult");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<int>("dataLoads");
    QTest::addColumn<int>("optionEdits");

    const QString eeprom = QStringLiteral("是否打开EEPROM数据文件？");
    const QString options = QStringLiteral("是否对选项进行设定？");
    // A failed data file ends the command after its error box, and the option question is never
    // asked.
    QTest::newRow("data file too short ends the command")
        << "VQ1527" << int(LoadWantsDataFile) << int(platform::MessageAnswer::Ok) << int(LoadWrongLength)
        << QStringList{eeprom, "EEPROM数据文件长度有误！"} << 1 << 0;
    QTest::newRow("unreadable data file ends the command")
        << "VQ1527" << int(LoadWantsDataFile) << int(platform::MessageAnswer::Ok) << int(LoadOpenError)
        << QStringList{eeprom, "无法打开EEPROM数据文件！"} << 1 << 0;
    QTest::newRow("data file loaded, options follow")
        << "VQ1527" << int(LoadWantsDataFile) << int(platform::MessageAnswer::Ok) << int(LoadOk)
        << QStringList{eeprom, options} << 1 << 1;
    // Declining the EEPROM question skips the data load, but the option question still follows.
    QTest::newRow("data file declined, options follow")
        << "VQ1527" << int(LoadWantsDataFile) << int(platform::MessageAnswer::Cancel) << int(LoadOk)
        << QStringList{eeprom, options} << 0 << 1;
    // Neither model asks either question when the program load reports LoadOk.
    QTest::newRow("no option area, no option question")
        << "VQ1302" << int(LoadOk) << int(platform::MessageAnswer::Ok) << int(LoadOk) << QStringList{} << 0 << 0;
    QTest::newRow("family 12 gets no option question")
        << "HT1001" << int(LoadOk) << int(platform::MessageAnswer::Ok) << int(LoadOk) << QStringList{} << 0 << 0;
}

void TestProgramFile::dataFileAndOptionQuestions()
{
    QFETCH(QString, model);
    QFETCH(int, programResult);
    QFETCH(int, eepromAnswer);
    QFETCH(int, dataResult);
    QFETCH(QStringList, boxes);
    QFETCH(int, dataLoads);
    QFETCH(int, optionEdits);
    MainWindowFixture fixture;
    ScriptedChip* chip = InstallScriptedChip(model, programResult, dataResult);
    fixture.desktop.queueFileName(WriteFile(fixture.directory(), QStringLiteral("p.otp"), QByteArrayLiteral("program")));
    // One answer is queued for the first question, the EEPROM one.
    fixture.desktop.queueAnswer(platform::MessageAnswer(eepromAnswer));
    fixture.window->OnCommand(ID_OPEN_FILE);

    QCOMPARE(fixture.desktop.messageTexts(), boxes);
    QCOMPARE(chip->dataLoads, dataLoads);
    QCOMPARE(chip->optionEdits, optionEdits);
    // In every row the program file stays loaded, whatever happened to the data file or the
    // options.
    QCOMPARE(g_bFileLoaded.load(), 1);
}

void TestProgramFile::unreadableDataFileChangesNothing_data()
{
    QTest::addColumn<QString>("dataFile");  // relative to the working directory
    // This name is never created in the directory.
    QTest::newRow("missing file") << "missing.bin";
    // A directory is created under this name below, so opening it as a file fails.
    QTest::newRow("a folder") << "folder.bin";
}

void TestProgramFile::unreadableDataFileChangesNothing()
{
    QFETCH(QString, dataFile);
    MainWindowFixture fixture;
    CbenchhostDlg& window = *fixture.window;
    QVERIFY(QDir(fixture.directory()).mkdir(QStringLiteral("folder.bin")));
    SelectModel(window, QStringLiteral("VQ21503"));  // 512 data bytes
    // The catalogue-built chip is replaced after selection so that the real EEPROM data-file
    // loader runs on a 512-byte data image.
    g_pChip = std::make_unique<DataFileChip>();
    // A HEX holding only the end record loads, and then the chip asks for the data file.
    fixture.desktop.queueFileName(WriteFile(fixture.directory(), QStringLiteral("p.hex"), QByteArrayLiteral(":00000001FF\n")));
    fixture.desktop.queueAnswer(platform::MessageAnswer::Ok);
    // The second queued name is taken by the data-file dialog, after the Ok to the EEPROM
    // question.
    fixture.desktop.queueFileName(QDir(fixture.directory()).filePath(dataFile));
    // Hand-set page text shows that the failed data load does not redraw the data page.
    window.setText(IDC_DATA_TEXT, QStringLiteral("000H: 5A "));
    window.OnCommand(ID_OPEN_FILE);

    QCOMPARE(fixture.desktop.messageTexts(), QStringList({"是否打开EEPROM数据文件？", "无法打开EEPROM数据文件！"}));
    QCOMPARE(fixture.desktop.messages().last().caption, QStringLiteral("错误！"));
    QCOMPARE(g_bFileLoaded.load(), 1);  // the program file stays loaded
    // The data image keeps its blank 0xFF bytes.
    QVERIFY(std::ranges::all_of(g_pChip->DataImage(), [](std::uint8_t b) { return b == 0xFF; }));
    QCOMPARE(window.text(IDC_DATA_TEXT), QStringLiteral("000H: 5A "));
    QCOMPARE(window.text(IDC_DATA_CHECKSUM), QString());
}

void TestProgramFile::optionsAndRollingCodeNeedData()
{
    MainWindowFixture fixture;
    ScriptedChip* chip = InstallScriptedChip(QStringLiteral("VQ1527"), LoadOk);
    fixture.window->OnCommand(ID_OPTIONS);
    fixture.window->OnCommand(ID_ROLLING_CODE);
    // With no file loaded and nothing read from the chip, both commands show the same prompt and
    // EditOptions is not called.
    QCOMPARE(fixture.desktop.messageTexts(), QStringList({"请打开文件后配置！", "请打开文件后配置！"}));
    QCOMPARE(fixture.desktop.messages().first().caption, QStringLiteral("提示！"));
    QCOMPARE(chip->optionEdits, 0);

    // Having read from the chip counts as having data, so the option command now reaches
    // EditOptions without another message.
    g_bReadFromChip = 1;
    fixture.window->OnCommand(ID_OPTIONS);
    QCOMPARE(chip->optionEdits, 1);
    QCOMPARE(fixture.desktop.messages().size(), 2);
}

void TestProgramFile::allowEditTogglesPagesAndTellsOnce()
{
    MainWindowFixture fixture;
    CbenchhostDlg& window = *fixture.window;
    auto* optionEdit = window.findChild<QPlainTextEdit*>(QStringLiteral("1275"));
    auto* dataEdit = window.findChild<QPlainTextEdit*>(QStringLiteral("1277"));
    // Both pages start read-only; each trigger of the allow-edit action flips their state and the
    // action's check mark.
    QVERIFY(optionEdit->isReadOnly() && dataEdit->isReadOnly());
    window.menuAction(ID_ALLOW_EDIT)->trigger();
    QVERIFY(!optionEdit->isReadOnly() && !dataEdit->isReadOnly());
    QVERIFY(window.menuAction(ID_ALLOW_EDIT)->isChecked());
    window.menuAction(ID_ALLOW_EDIT)->trigger();
    QVERIFY(optionEdit->isReadOnly() && dataEdit->isReadOnly());
    QVERIFY(!window.menuAction(ID_ALLOW_EDIT)->isChecked());
    // Only turning editing on shows a message; turning it off is silent.
    QCOMPARE(fixture.desktop.messageTexts(), QStringList{"已开启烧录文件编辑功能！"});
    QCOMPARE(fixture.desktop.messages().first().caption, QStringLiteral("提示！"));
}

void TestProgramFile::checksumPanelSwitchesViews()
{
    MainWindowFixture fixture;
    CbenchhostDlg& window = *fixture.window;
    // The window is shown so that isVisible reflects the panel switch.
    window.show();
    SelectModel(window, QStringLiteral("VQ21503"));
    window.setText(IDC_PROGRAM_CHECKSUM, QStringLiteral("0x1111"));
    // Double-clicking the program checksum label swaps the per-area panel for the mode panel.
    QTest::mouseDClick(window.control(IDC_PROGRAM_CHECKSUM_LABEL), Qt::LeftButton);
    QVERIFY(!window.control(IDC_PROGRAM_CHECKSUM)->isVisible());
    QVERIFY(window.control(IDC_MODE_CHECKSUM)->isVisible());
    QVERIFY(window.control(IDC_MODE_ALL)->isVisible());

    // A mode radio recomputes the combined fields.
    QTest::mouseClick(window.control(IDC_MODE_PROGRAM), Qt::LeftButton);
    // 16384 x 255 = 4,177,920, whose low 16 bits are 0xC000.
    QCOMPARE(window.text(IDC_MODE_CHECKSUM), QStringLiteral("0xC000"));  // 16384 x 0xFF
    QTest::mouseClick(window.control(IDC_MODE_ALL), Qt::LeftButton);
    // With no file loaded, the all-areas mode leaves the check code empty.
    QCOMPARE(window.text(IDC_MODE_CHECK_CODE), QString());

    QTest::mouseDClick(window.control(IDC_MODE_CHECKSUM_LABEL), Qt::LeftButton);
    QVERIFY(window.control(IDC_PROGRAM_CHECKSUM)->isVisible());
    QVERIFY(!window.control(IDC_MODE_CHECKSUM)->isVisible());
    // The 0x1111 typed earlier is gone, so switching back recomputes the per-area field from the
    // image.
    QCOMPARE(window.text(IDC_PROGRAM_CHECKSUM), QStringLiteral("0xC000"));
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    window.grab().save(QStringLiteral(SCREENSHOT_DIR "/main_window_model.png"));
}

void TestProgramFile::busyStateRestoresEnableTable()
{
    MainWindowFixture fixture;
    CbenchhostDlg& window = *fixture.window;
    ToolbarEnableEntry(ID_DOWNLOAD) = 1;
    ToolbarEnableEntry(ID_VERSION) = 0;
    // While busy, every toolbar command from ID_OPEN_FILE to ID_DELETE_PROGRAM and the MCU list
    // are disabled.
    window.SetBusy(2);
    for (int command = ID_OPEN_FILE; command <= ID_DELETE_PROGRAM; ++command)
        QVERIFY(!window.toolbarAction(command)->isEnabled());
    QVERIFY(!window.control(IDC_MCU_LIST)->isEnabled());
    QVERIFY(window.menuAction(ID_DOWNLOAD)->isEnabled());  // the menu is not touched
    window.SetBusy(0);
    // Leaving busy state sets each toolbar command from its enable-table entry, so entries 1 and 0
    // come back enabled and disabled.
    for (int command = ID_OPEN_FILE; command <= ID_DELETE_PROGRAM; ++command)
        QCOMPARE(window.toolbarAction(command)->isEnabled(), ToolbarEnableEntry(command).load() != 0);
    QVERIFY(window.control(IDC_MCU_LIST)->isEnabled());
}

void TestProgramFile::pagesWriteBackOnFocusLoss()
{
    MainWindowFixture fixture;
    CbenchhostDlg& window = *fixture.window;
    SelectModel(window, QStringLiteral("VQ21503"));
    const QString path = WriteFile(fixture.directory(), QStringLiteral("app.hex"), kHexProgram.toLatin1());
    fixture.desktop.queueFileName(path);
    window.OnCommand(ID_OPEN_FILE);
    fixture.showActive();

    auto* dataEdit = window.findChild<QPlainTextEdit*>(QStringLiteral("1277"));
    QCOMPARE(dataEdit->textCursor().position(), 6);  // the rendered page starts on its first digit
    const std::vector<std::uint8_t> before(g_pChip->DataImage().begin(), g_pChip->DataImage().end());
    // The field is cleared so the test can see that the read-back refreshes it.
    window.setText(IDC_DATA_CHECKSUM, QString());
    dataEdit->setFocus();
    // The window is shown and active, so moving the focus to the list takes it away from the page
    // and runs its read-back.
    window.control(IDC_MCU_LIST)->setFocus();  // editing off: the same bytes go back
    QCOMPARE(std::vector<std::uint8_t>(g_pChip->DataImage().begin(), g_pChip->DataImage().end()), before);
    // 512 x 255 = 130,560 = 0x1FE00, shown as the low 16 bits 0xFE00.
    QCOMPARE(window.text(IDC_DATA_CHECKSUM), QStringLiteral("0xFE00"));  // 512 x 0xFF

    window.menuAction(ID_ALLOW_EDIT)->trigger();
    dataEdit->setFocus();
    QTextCursor cursor = dataEdit->textCursor();
    cursor.setPosition(5);  // "000H: " labels for 512 bytes: the blank before the first digit
    dataEdit->setTextCursor(cursor);
    QTest::keyClicks(dataEdit, QStringLiteral("12"));
    // Typed digits overwrite the first FF rather than being inserted, so the page keeps its
    // layout.
    QVERIFY(dataEdit->toPlainText().startsWith(QStringLiteral("000H: 12 FF ")));
    window.control(IDC_MCU_LIST)->setFocus();
    QCOMPARE(g_pChip->DataImage()[0], std::uint8_t(0x12));
    // 0x12 + 511 x 255 = 130,323, and its low 16 bits are 0xFD13.
    QCOMPARE(window.text(IDC_DATA_CHECKSUM), QStringLiteral("0xFD13"));  // 0x12 + 511 x 0xFF
}

void TestProgramFile::optionPageTypingReachesOptionChecksum()
{
    MainWindowFixture fixture;
    CbenchhostDlg& window = *fixture.window;
    SelectModel(window, QStringLiteral("VQ1527"));
    QVERIFY(window.isChecked(IDC_MODE_PROGRAM_OPTION));
    fixture.desktop.queueFileName(WriteFile(fixture.directory(), QStringLiteral("app.hex"), kHexProgram.toLatin1()));
    // The Cancel answers the option question that follows the load.
    fixture.desktop.queueAnswer(platform::MessageAnswer::Cancel);
    window.OnCommand(ID_OPEN_FILE);
    QCOMPARE(fixture.desktop.messageTexts(), QStringList{"是否对选项进行设定？"});
    QCOMPARE(window.text(IDC_OPTION_CHECKSUM), QStringLiteral("0x0000"));  // option bytes 30 and 31 blank (0x00)

    fixture.showActive();
    window.menuAction(ID_ALLOW_EDIT)->trigger();
    auto* optionEdit = window.findChild<QPlainTextEdit*>(QStringLiteral("1275"));
    optionEdit->setFocus();
    QTextCursor cursor = optionEdit->textCursor();
    cursor.setPosition(optionEdit->document()->findBlockByNumber(1).position() + 5 + 14 * 3);  // byte 30
    optionEdit->setTextCursor(cursor);
    // Lowercase digits are read as 0x5A.
    QTest::keyClicks(optionEdit, QStringLiteral("5a"));
    window.control(IDC_MCU_LIST)->setFocus();
    QCOMPARE(g_pChip->GetOptionBuffer()[30], std::uint8_t(0x5A));
    // Byte 30 is the only nonzero byte counted, so the option checksum becomes 0x005A.
    QCOMPARE(window.text(IDC_OPTION_CHECKSUM), QStringLiteral("0x005A"));
}

void TestProgramFile::emptyPageFocusLossWritesNothing()
{
    MainWindowFixture fixture;
    CbenchhostDlg& window = *fixture.window;
    SelectModel(window, QStringLiteral("VQ21503"));
    fixture.showActive();
    // With no file loaded, a focus change on the empty data page writes nothing, and every
    // checksum field stays empty.
    window.findChild<QPlainTextEdit*>(QStringLiteral("1277"))->setFocus();
    window.control(IDC_MCU_LIST)->setFocus();
    for (int field : {IDC_PROGRAM_CHECKSUM, IDC_DATA_CHECKSUM, IDC_MODE_CHECKSUM})
        QCOMPARE(window.text(field), QString());
}

namespace {

// Counts the checksum refreshes that page read-backs ask of the chip.
class RefreshCountingChip : public ScriptedChip {
public:
    RefreshCountingChip() : ScriptedChip(LoadOk, LoadOk) {}
    // Counts each call and then runs the base refresh, so the page read-back still behaves as
    // usual.
    void RefreshChecksums(platform::Controls& window, bool afterRead) override
    {
        ++refreshes;
        ScriptedChip::RefreshChecksums(window, afterRead);
    }
    int refreshes = 0;
};

}  // namespace

void TestProgramFile::closingWithFocusInPage()
{
    MainWindowFixture fixture;
    SelectModel(*fixture.window, QStringLiteral("VQ21503"));
    auto chip = std::make_unique<RefreshCountingChip>();
    RefreshCountingChip* counting = chip.get();
    g_pChip = std::move(chip);
    // The option page is given text so that a read-back has something to read.
    fixture.window->setText(IDC_OPTION_TEXT, QStringLiteral("00H: 5A "));
    fixture.showActive();
    auto* optionEdit = fixture.window->findChild<QPlainTextEdit*>(QStringLiteral("1275"));

    // While the window lives, a page losing the focus is read back.
    optionEdit->setFocus();
    fixture.window->control(IDC_MCU_LIST)->setFocus();
    // A single focus change gives a single refresh.
    QCOMPARE(counting->refreshes, 1);

    optionEdit->setFocus();
    fixture.window.reset();  // the page loses the focus while the window goes: no read-back
    QCOMPARE(counting->refreshes, 1);
}

void TestProgramFile::uploadAndModelCheckAnswer()
{
    MainWindowFixture fixture;
    fixture.showActive();
    // With no command behind it in this state, F11 shows a prompt that the operation is not
    // supported.
    QTest::keyClick(fixture.window.get(), Qt::Key_F11);
    QCOMPARE(fixture.desktop.messageTexts(), QStringList{"不支持当前操作！"});
    QCOMPARE(fixture.desktop.messages().first().caption, QStringLiteral("提示"));
    QTest::keyClick(fixture.window.get(), Qt::Key_F8);
    // With no programmer attached, F8 only writes a status line asking to check the connection.
    QCOMPARE(fixture.window->text(IDC_STATUS_LIST), QStringLiteral("请检查烧录器是否连接！"));
}

QTEST_MAIN(TestProgramFile)
#include "tst_program_file.moc"
