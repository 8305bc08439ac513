/*
 * Drives the main window's project commands end to end: save, open, model switch and the version
 * box. It goes through the fixture's fake desktop, which queues file names and answers and records
 * message boxes and file dialogs. Helpers load a chip with a known byte pattern as a file load
 * would, write and retag project files, and snapshot the window as WindowState so a refused
 * command can be shown to change nothing. Project files are checked byte by byte: a 0x7A-byte
 * header, the program, option and data areas, then a two-byte CRC.
 */
#include "MainWindowFixture.h"

#include "app/window/CbenchhostApp.h"
#include "app/dialogs/CqpkDlg.h"
#include "app/dialogs/Csaveas_qpkDlg.h"
#include "app/dialogs/CversionDlg.h"
#include "app/project/ProjectFileFormat.h"
#include "app/project/ProjectModels.h"
#include "chip/core/LoadedDataType.h"
#include "platform/Fonts.h"
#include "resources/ControlIds.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/FileSizeLimit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>

namespace {

// Message texts are compared character for character, so these must match the window's strings
// exactly, punctuation included.
const QString kMalformed = QStringLiteral("项目文件已损坏或格式不符！");
const QString kCrcWarning = QStringLiteral("源文件CRC校验错误！请核对校验码并谨慎操作！");
const QString kSwitchNotice = QStringLiteral("切换型号后请重新保存qpk文件！");
const QString kProtectedListing =
    QStringLiteral("qpz文件已打开，请下载至烧录器进行烧录。每次下载qpz文件至烧录器后，可脱机烧录10次。");

// Selects a model in the MCU list as the user does.
void SelectModel(CbenchhostDlg& window, const QString& model)
{
    // Picks a model as a user does in the MCU list.
    auto* list = window.control<QComboBox>(IDC_MCU_LIST);
    // Exact, case-sensitive matching so a model cannot land on an entry that differs only in case.
    const int entry = list->findText(model, Qt::MatchExactly | Qt::MatchCaseSensitive);
    QVERIFY2(entry >= 0, qPrintable(model));
    // In Qt, setCurrentIndex alone does not emit activated, which fires on user interaction;
    // emitting it runs the window's handler for a user choice.
    list->setCurrentIndex(entry);
    emit list->activated(entry);
    // Every accepted model choice must leave a chip object behind.
    QVERIFY(g_pChip);
}

QByteArray Bytes(std::span<const std::uint8_t> image)
{
    // Copies the image bytes, so the result is a snapshot that later writes to the chip leave
    // unchanged.
    return QByteArray(reinterpret_cast<const char*>(image.data()), qsizetype(image.size()));
}

// The three images of one chip, compared area by area through the defaulted ==.
struct Images {
    QByteArray program, option, data;
    bool operator==(const Images&) const = default;
};

Images ChipImages()
{
    // Dereferences g_pChip without a check; callers have a chip loaded.
    const BaseChip& chip = *g_pChip;
    return {Bytes(chip.ProgramImage()), Bytes(chip.OptionImage()), Bytes(chip.DataImage())};
}

// Selects `model`, then fills its images as a file load does and shows them:
// program byte i = 7i + 3, option byte i = 0xA0 + i, data byte i = 0x50 + i.
void LoadAsFromFile(CbenchhostDlg& window, const QString& model)
{
    SelectModel(window, model);
    // The pattern is truncated to 8 bits: program bytes 0 to 3 are 03 0A 11 18, and byte 101 is
    // 710 mod 256 = 0xC6.
    const std::span<std::uint8_t> program = g_pChip->ProgramImage();
    for (std::size_t i = 0; i < program.size(); ++i)
        program[i] = std::uint8_t(7 * i + 3);
    const std::span<std::uint8_t> option = g_pChip->OptionImage();
    for (std::size_t i = 0; i < option.size(); ++i)
        option[i] = std::uint8_t(0xA0 + i);
    const std::span<std::uint8_t> data = g_pChip->DataImage();
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = std::uint8_t(0x50 + i);
    // Showing the areas and refreshing the checksums fills the program list and
    // IDC_PROGRAM_CHECKSUM as a real load would. The loaded flag is set last;
    // saveWithNothingLoaded shows that saving refuses without it.
    g_pChip->ShowProgram(window, false);
    g_pChip->ShowOption(window);
    g_pChip->ShowData(window);
    g_pChip->RefreshChecksums(window, false);
    g_bFileLoaded = 1;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so an absent file fails any compare against
    // expected content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QString ListLine(CbenchhostDlg& window, int id, int line)
{
    // Reading goes through selection, so reading a line also moves the list's selected line to it.
    window.selectLine(id, line);
    return window.text(id);
}

QString LastStatusLine(CbenchhostDlg& window)
{
    // The last line is at lineCount - 1.
    return ListLine(window, IDC_STATUS_LIST, window.lineCount(IDC_STATUS_LIST) - 1);
}

void Save(MainWindowFixture& fixture, const QString& name)
{
    // The fake desktop answers the next file dialog with this path in the fixture's folder; the
    // command then runs as if chosen from the menu.
    fixture.desktop.queueFileName(QDir(fixture.directory()).filePath(name));
    fixture.window->OnCommand(ID_SAVE_PROJECT);
}

void Open(MainWindowFixture& fixture, const QString& name)
{
    fixture.desktop.queueFileName(QDir(fixture.directory()).filePath(name));
    fixture.window->OnCommand(ID_OPEN_PROJECT);
}

// One error box that names `path` and a reason; the status lines stay as they were.
void CheckSaveFailed(MainWindowFixture& fixture, const QString& path, const QStringList& statusBefore)
{
    // Exactly one box. Its text is the prefix, the path and a newline, and it must be longer than
    // those together, so a reason follows. The unchanged status lines show nothing was reported as
    // saved.
    QCOMPARE(fixture.desktop.messages().size(), 1);
    const auto message = fixture.desktop.messages().first();
    QVERIFY2(message.text.startsWith(QStringLiteral("保存文件失败：") + path + "\n"), qPrintable(message.text));
    QVERIFY(message.text.size() > QStringLiteral("保存文件失败：\n").size() + path.size());
    QCOMPARE(message.caption, QStringLiteral("错误！"));
    QCOMPARE(StatusLines(*fixture.window), statusBefore);
}

// A catalogue of the given rows: model, family, subtype, third class, ROM, option and EEPROM size (8-bit words).
struct Row {
    // One catalogue row; the fields map onto the XML tags written by CatalogueFile.
    const char* model;
    int family, subtype, third, rom, option, eeprom;
};

QString CatalogueFile(const QTemporaryDir& directory, std::initializer_list<Row> rows)
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<MCU_TypeSetting>\n");
    for (const Row& row : rows) {
        // QString::arg fills the lowest-numbered remaining marker, so the chained args fill %1 to
        // %7 in call order. %1 appears twice, so the model text fills both the name and model
        // tags. The third class is passed last for %7, though Row declares it before rom.
        xml += QStringLiteral("<MCU_Type><MCU_ChipName>%1</MCU_ChipName><MCU_Model>%1</MCU_Model>"
                              "<MCU_Class>%2</MCU_Class><MCU_SubClass>%3</MCU_SubClass><MCU_InsWidth>8</MCU_InsWidth>"
                              "<ROM_Size>%4</ROM_Size><Option_Size>%5</Option_Size><EEPROM_Size>%6</EEPROM_Size>"
                              "<Writer_Boarde>1</Writer_Boarde><Packaging_Num>1</Packaging_Num>"
                              "<MCU_ThirdClass>%7</MCU_ThirdClass></MCU_Type>\n")
                   .arg(QString::fromLatin1(row.model))
                   .arg(row.family)
                   .arg(row.subtype)
                   .arg(row.rom)
                   .arg(row.option)
                   .arg(row.eeprom)
                   .arg(row.third);
    }
    xml += QStringLiteral("</MCU_TypeSetting>\n");
    const QString path = directory.filePath(QStringLiteral("catalogue.xml"));
    QFile file(path);
    // The file is written in the temporary directory and its path is returned for the window to
    // read at start-up.
    file.open(QIODevice::WriteOnly);
    file.write(xml.toUtf8());
    return path;
}

// Rows for the model choice and the switch. Families 51, 20 and 18 have chip classes, 99 none.
QString TestCatalogue(const QTemporaryDir& directory)
{
    // The trailing numbers are row indexes that later tests pass to setText and compare with
    // g_nMcuIndex. Names repeat across families, so a lookup by name alone meets the first row
    // with that name: RLX at 1, RLY at 3, RLZ at 6. The family-18 rows are 2, 7 and 10.
    return CatalogueFile(directory, {
                                        {"SRC", 51, 1, 0, 32, 0, 0},   // 0
                                        {"RLX", 20, 1, 0, 16, 4, 8},   // 1
                                        {"RLX", 18, 1, 0, 16, 0, 0},   // 2
                                        {"RLY", 99, 1, 0, 16, 0, 0},   // 3
                                        {"A", 51, 1, 5, 32, 0, 0},     // 4
                                        {"B", 51, 1, 5, 64, 0, 0},     // 5
                                        {"RLZ", 20, 2, 0, 48, 2, 0},   // 6
                                        {"RLZ", 18, 2, 0, 16, 0, 0},   // 7
                                        {"NONE", 99, 2, 0, 256, 0, 0}, // 8
                                        {"REN", 20, 3, 0, 16, 0, 0},   // 9
                                        {"RLY", 18, 3, 0, 16, 0, 0},   // 10
                                    });
}

// A main window on the rows of TestCatalogue.
class TestCatalogueFixture : public MainWindowFixture {
public:
    // The window copies the catalogue when it starts; the file's folder can go then.
    TestCatalogueFixture() : MainWindowFixture(TestCatalogue(QTemporaryDir())) {}
};

// SRC loaded as from a file on TestCatalogue, its data taken for family 18 of
// the given subtype: the model switch then offers the family-18 rows.
class SwitchFixture : public TestCatalogueFixture {
public:
    explicit SwitchFixture(std::uint8_t dataSubClass)
    {
        // SRC has 32 program bytes, so its listing holds two lines of 16 bytes, which switchModel
        // expects to survive.
        LoadAsFromFile(*window, QStringLiteral("SRC"));
        // Data class 18 makes the switch command offer the names of the family-18 rows; the
        // subtype is the constructor's argument.
        g_nDataClass = 18;
        g_nDataSubClass = dataSubClass;
    }
};

// Writes tag, type codes and model name into a project file and makes its CRC right again.
QByteArray Retagged(QByteArray bytes, const QByteArray& tag, const QByteArray& codes, const QByteArray& model)
{
    // The header puts a 16-byte zero-padded tag at 0x00, three type codes at 0x10 (family, subtype
    // and third class, as the tests' values show) and a 34-byte zero-padded model name at 0x20.
    bytes.replace(0x00, 16, tag.leftJustified(16, '\0'));
    bytes.replace(0x10, 3, codes);
    bytes.replace(0x20, 34, model.leftJustified(34, '\0'));
    // The CRC covers everything but the last two bytes and is stored high byte first. For a VQ1302
    // file of 0x7A + 8192 + 2 = 8316 bytes, it covers the first 8314.
    const qsizetype end = bytes.size() - 2;
    const std::uint16_t crc = ProjectCrc16({reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(end)});
    bytes[end] = char(crc >> 8);
    bytes[end + 1] = char(crc & 0xFF);
    return bytes;
}

// Writes the project of the current chip as `name` into the fixture's folder, retagged.
void WriteRetagged(MainWindowFixture& fixture, const QString& name, const QByteArray& tag, const QByteArray& codes,
                   const QByteArray& model)
{
    // Builds the current chip's plain project with default secrets, then overwrites its identity
    // fields, so the areas stay valid while tag, codes and model vary.
    WriteAll(QDir(fixture.directory()).filePath(name),
             Retagged(BuildProjectFile(*g_pChip, false, {}).bytes, tag, codes, model));
}

// What a refused open must leave as it was.
struct WindowState {
    // Compared by pointer, so a refused command must not replace the chip even with an equal one.
    BaseChip* chip;
    QString model;
    Images images;
    int programLines;
    QString programChecksum;
    QStringList statusLines;
    int fileLoaded;
    int protectedProject;
    QString lastFileName;
    std::uint8_t dataClass;
    int mcuEntry;

    // Takes a snapshot of every field at once.
    static WindowState Of(CbenchhostDlg& window)
    {
        return {g_pChip.get(),
                g_pChip->m_strModel,
                ChipImages(),
                window.lineCount(IDC_PROGRAM_LIST),
                window.text(IDC_PROGRAM_CHECKSUM),
                StatusLines(window),
                g_bFileLoaded.load(),
                g_bProtectedProject.load(),
                g_strLastFileName,
                g_nDataClass,
                window.control<QComboBox>(IDC_MCU_LIST)->currentIndex()};
    }
    bool operator==(const WindowState&) const = default;
};

// VQ1302 with a program as after a file load, shown, with a protected project's flag.
void PrepareLoadedVq1302(MainWindowFixture& fixture)
{
    LoadAsFromFile(*fixture.window, QStringLiteral("VQ1302"));
    // Non-default flag values, so WindowState detects a refused open that resets them.
    g_bProtectedProject = 1;
    g_strLastFileName = QStringLiteral("before.hex");
    g_nDataClass = 0x77;
}

}  // namespace

class TestProjectCommands : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Besides the window globals, the open and switch commands leave the chosen model and the
        // three data-class globals set. Tests read these, so each test starts them from empty and
        // zero.
        ResetWindowGlobals();
        g_strChosenModel.clear();
        g_nDataClass = g_nDataSubClass = g_nDataThirdClass = 0;
    }

    void roundTrip_data();
    void roundTrip();
    void savedHeaderOfTheCommand();
    void protectedProjectSavedUnderPlainNameStaysProtected();
    void familyEighteenProgramIsScrambledInTheFile();
    void saveNames_data();
    void saveNames();
    void replacedNameOfAnExistingFileAsks();
    void saveWithNothingLoaded();
    void saveFailureNamesPathAndReason();
    void saveOverTheFileSizeLimitKeepsTheOldFile_data();
    void saveOverTheFileSizeLimitKeepsTheOldFile();
    void malformedFileChangesNothing_data();
    void malformedFileChangesNothing();
    void unreadableFileChangesNothing();
    void changedByteGivesCrcWarning();
    void chooserListsCandidatesInCatalogueOrder_data();
    void chooserListsCandidatesInCatalogueOrder();
    void chooserCancelledLoadsNothing();
    void noCandidate();
    void renamedRowIsFoundThroughItsEntry();
    void chosenRowRefused_data();
    void chosenRowRefused();
    void switchModel_data();
    void switchModel();
    void switchWithinSeries();
    void switchCancelledChangesNothing();
    void classRefusalKeepsTheLoadedProject_data();
    void classRefusalKeepsTheLoadedProject();
    void versionDialog();
};

void TestProjectCommands::roundTrip_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("protectedType");
    QTest::addColumn<int>("family");
    QTest::addColumn<QString>("listing");  // first line of the plain program listing
    // First listing line for byte-wide models: the first 16 program bytes 7i + 3 as two hex digits
    // each.
    const QString bytes = QStringLiteral("0000H: 03 0A 11 18 1F 26 2D 34 3B 42 49 50 57 5E 65 6C ");
    // Word-wide models read two bytes per word, low byte first: bytes 03 and 0A show as 0A03.
    // Eight words, a dash and eight more make one line cover 32 bytes.
    const QString words =
        QStringLiteral("0000H: 0A03 1811 261F 342D 423B 5049 5E57 6C65 - 7A73 8881 968F A49D B2AB C0B9 CEC7 DCD5 ");
    // One row per chip family and file type.
    const struct {
        const char* model;
        int family;
        const QString& listing;
    } models[] = {{"C5120A", 20, bytes}, {"VQ21503", 32, bytes}, {"VQ1302", 51, bytes}, {"VQ1527", 51, bytes},
                  {"VQ1619", 51, bytes}, {"SN2722", 10, words}, {"VQ19A01", 10, words},
                  {"VQ1301", 12, words}, {"VQ1422", 12, words}, {"VQ1224", 13, bytes}, {"CM1401", 15, words},
                  {"4911", 17, bytes},   {"RL1002", 18, bytes}, {"VQ19A15", 19, words}};
    for (const auto& entry : models) {
        const QString model = QString::fromLatin1(entry.model);
        // Each model is saved twice: as .qpk for a plain project and as .qpz for a protected one.
        QTest::addRow("%s .qpk", entry.model) << model << model + ".qpk" << false << entry.family << entry.listing;
        QTest::addRow("%s .qpz", entry.model) << model << model + ".qpz" << true << entry.family << entry.listing;
    }
}

void TestProjectCommands::roundTrip()
{
    QFETCH(QString, model);
    QFETCH(QString, name);
    QFETCH(bool, protectedType);
    QFETCH(int, family);
    QFETCH(QString, listing);
    MainWindowFixture fixture;
    CbenchhostDlg& window = *fixture.window;
    LoadAsFromFile(window, model);
    const Images saved = ChipImages();

    Save(fixture, name);
    QCOMPARE(fixture.desktop.fileDialogFilters().value(0),
             QStringLiteral("qpk文件(*.qpk) (*.[qQ][pP][kK]);;qpz文件(*.qpz) (*.[qQ][pP][zZ])"));
    QCOMPARE(LastStatusLine(window), QStringLiteral("保存文件成功！"));
    QCOMPARE(ChipImages(), saved);
    const QByteArray file = ReadAll(QDir(fixture.directory()).filePath(name));
    // The file is the 0x7A-byte header, the three areas back to back, and the two CRC bytes.
    QCOMPARE(file.size(), 0x7A + saved.program.size() + saved.option.size() + saved.data.size() + 2);
    // The family-18 program is stored scrambled in both types.
    QCOMPARE(file.mid(0x7A, 16) == saved.program.left(16), !protectedType && family != 18);

    // Switching to another model first forces the open to bring the saved model back from the
    // file.
    SelectModel(window, QStringLiteral("VQ1620"));
    Open(fixture, name);
    QVERIFY(fixture.desktop.messages().isEmpty());
    QCOMPARE(g_pChip->m_strModel, model);
    QCOMPARE(g_strSelectedModel, model);
    QCOMPARE(window.control<QComboBox>(IDC_MCU_LIST)->currentText(), model);
    QVERIFY(g_bMcuSelected);
    QCOMPARE(ChipImages(), saved);
    // Whether the project counts as protected follows the extension it was saved under.
    QCOMPARE(g_bProtectedProject.load(), protectedType ? 1 : 0);
    QCOMPARE(g_bFileLoaded.load(), 1);
    QCOMPARE(g_bReadFromChip.load(), 0);
    // The data class is read from the file's type codes and equals the chip family.
    QCOMPARE(int(g_nDataClass), family);
    QCOMPARE(g_strLastFileName, name);
    QCOMPARE(LastStatusLine(window), QStringLiteral("打开文件：") + QDir(fixture.directory()).filePath(name));
    QVERIFY(!window.text(IDC_PROGRAM_CHECKSUM).isEmpty());
    // A protected project shows one notice line in place of its program bytes.
    if (protectedType) {
        QCOMPARE(window.lineCount(IDC_PROGRAM_LIST), 1);
        QCOMPARE(ListLine(window, IDC_PROGRAM_LIST, 0), kProtectedListing);
    } else {
        QCOMPARE(ListLine(window, IDC_PROGRAM_LIST, 0), listing);
    }
}

void TestProjectCommands::savedHeaderOfTheCommand()
{
    MainWindowFixture fixture;
    LoadAsFromFile(*fixture.window, QStringLiteral("VQ21503"));
    Save(fixture, QStringLiteral("header.qpk"));
    const QByteArray file = ReadAll(QDir(fixture.directory()).filePath(QStringLiteral("header.qpk")));
    // 16384 program bytes, no option area, 512 data bytes: the CRC stands at 0x7A + 0x4200 = 0x427A.
    QCOMPARE(file.size(), 0x427C);
    // For VQ21503, the header words at 0x42 are big-endian: program length 0x4000, option length
    // 0, data length 0x0200, then zero high bits at 0x48.
    QCOMPARE(file.left(16), QByteArray("Stelvaronix_200\0", 16));
    QCOMPARE(file.mid(0x10, 3).toHex(), QByteArray("200100"));
    QCOMPARE(file.mid(0x20, 8), QByteArray("VQ21503\0", 8));
    QCOMPARE(file.mid(0x42, 8).toHex(), QByteArray("4000000002000000"));
    // The offsets at 0x52 chain the areas. The program starts at 0x007A; option and data both
    // start at 0x407A because the option area is empty; the end at 0x427A is where the CRC begins.
    QCOMPARE(file.mid(0x52, 8).toHex(), QByteArray("007a407a407a427a"));
    QCOMPARE(std::uint8_t(file.at(0x427A - 512)), std::uint8_t(0x50));  // first data byte
    // With the CRC appended high byte first, the CRC over the whole file, CRC included, comes out
    // 0.
    QCOMPARE(ProjectCrc16({reinterpret_cast<const std::uint8_t*>(file.constData()), std::size_t(file.size())}), std::uint16_t(0));
}

void TestProjectCommands::protectedProjectSavedUnderPlainNameStaysProtected()
{
    MainWindowFixture fixture;
    CbenchhostDlg& window = *fixture.window;
    LoadAsFromFile(window, QStringLiteral("VQ1302"));
    const Images saved = ChipImages();
    Save(fixture, QStringLiteral("first.qpz"));
    Open(fixture, QStringLiteral("first.qpz"));
    // Reopening first.qpz marks the loaded project as protected.
    QCOMPARE(g_bProtectedProject.load(), 1);

    fixture.desktop.clear();
    Save(fixture, QStringLiteral("second.qpk"));
    // With a protected project loaded, the dialog offers only the qpz filter, and the typed .qpk
    // name is written as .qpz instead.
    QCOMPARE(fixture.desktop.fileDialogFilters(), QStringList{"qpz文件(*.qpz) (*.[qQ][pP][zZ])"});
    QVERIFY(!QFile::exists(QDir(fixture.directory()).filePath(QStringLiteral("second.qpk"))));
    const QByteArray file = ReadAll(QDir(fixture.directory()).filePath(QStringLiteral("second.qpz")));
    QCOMPARE(file.size(), 0x7A + 8192 + 2);
    QVERIFY(file.mid(0x7A, 8192) != saved.program);
    // The stored program differs from the plain image, yet matches first.qpz's bytes, so saving
    // the same program protected gives the same bytes each time.
    QCOMPARE(file.mid(0x7A, 8192), ReadAll(QDir(fixture.directory()).filePath(QStringLiteral("first.qpz"))).mid(0x7A, 8192));

    SelectModel(window, QStringLiteral("VQ1620"));
    Open(fixture, QStringLiteral("second.qpz"));
    QCOMPARE(g_bProtectedProject.load(), 1);
    // Opening the second file decodes the program back to the original image.
    QCOMPARE(ChipImages(), saved);
}

void TestProjectCommands::familyEighteenProgramIsScrambledInTheFile()
{
    MainWindowFixture fixture;
    LoadAsFromFile(*fixture.window, QStringLiteral("RL1001"));
    Save(fixture, QStringLiteral("rl.qpk"));
    const QByteArray file = ReadAll(QDir(fixture.directory()).filePath(QStringLiteral("rl.qpk")));
    // Start value 0x5A: 03^5A = 59, 0A^59 = 53, 11^53 = 42, 18^42 = 5A.
    QCOMPARE(file.mid(0x7A, 4).toHex(), QByteArray("5953425a"));
    // Scrambling happens only in the file; the chip's image in memory keeps 0x03 at byte 0.
    QCOMPARE(std::uint8_t(g_pChip->ProgramImage()[0]), std::uint8_t(0x03));
}

void TestProjectCommands::saveNames_data()
{
    QTest::addColumn<bool>("protectedLoaded");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("enciphered");
    QTest::newRow("plain") << false << "a.qpk" << "a.qpk" << false;
    // Without a protected project, a name lacking an extension gets .qpk, and any other extension
    // stays as typed and is written plain.
    QTest::newRow("no extension takes the default") << false << "a" << "a.qpk" << false;
    QTest::newRow("protected") << false << "a.qpz" << "a.qpz" << true;
    QTest::newRow("protected in capitals") << false << "a.QPZ" << "a.QPZ" << true;
    QTest::newRow("other extension kept") << false << "a.bin" << "a.bin" << false;
    // With a protected project loaded, the last extension becomes .qpz, so "a.b.bin" loses only
    // ".bin". An uppercase .QPZ is kept as typed.
    QTest::newRow("protected loaded, plain name") << true << "a.qpk" << "a.qpz" << true;
    QTest::newRow("protected loaded, no extension") << true << "a" << "a.qpz" << true;
    QTest::newRow("protected loaded, other extension") << true << "a.b.bin" << "a.b.qpz" << true;
    QTest::newRow("protected loaded, capitals kept") << true << "a.QPZ" << "a.QPZ" << true;
}

void TestProjectCommands::saveNames()
{
    QFETCH(bool, protectedLoaded);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(bool, enciphered);
    MainWindowFixture fixture;
    LoadAsFromFile(*fixture.window, QStringLiteral("C5120A"));
    g_bProtectedProject = protectedLoaded ? 1 : 0;
    Save(fixture, typed);

    QVERIFY(fixture.desktop.messages().isEmpty());
    // Exactly one file starting with "a" is written, under the expected name.
    QCOMPARE(QDir(fixture.directory()).entryList({"a*"}, QDir::Files), QStringList{written});
    const QByteArray file = ReadAll(QDir(fixture.directory()).filePath(written));
    // The stored program is judged enciphered when its first 16 bytes differ from the chip's.
    QCOMPARE(file.mid(0x7A, 16) != Bytes(g_pChip->ProgramImage()).left(16), enciphered);

    SelectModel(*fixture.window, QStringLiteral("VQ1302"));
    Open(fixture, written);
    // On reopening, the protected flag follows the written file, and the model comes back from the
    // file.
    QCOMPARE(g_bProtectedProject.load(), enciphered ? 1 : 0);
    QCOMPARE(g_pChip->m_strModel, QStringLiteral("C5120A"));
}

void TestProjectCommands::replacedNameOfAnExistingFileAsks()
{
    MainWindowFixture fixture;
    LoadAsFromFile(*fixture.window, QStringLiteral("C5120A"));
    g_bProtectedProject = 1;
    const QString existing = QDir(fixture.directory()).filePath(QStringLiteral("kept.qpz"));
    // A file already exists under the name the protected save will use.
    WriteAll(existing, "old");

    fixture.desktop.queueAnswer(platform::MessageAnswer::No);
    // The typed kept.qpk becomes kept.qpz, which exists, so the overwrite question names the .qpz
    // path.
    Save(fixture, QStringLiteral("kept.qpk"));
    QCOMPARE(fixture.desktop.messageTexts(), QStringList{existing + " 已存在。\n要替换它吗？"});
    // Answering No keeps the old bytes and reports no success.
    QCOMPARE(ReadAll(existing), QByteArray("old"));
    QVERIFY(!StatusLines(*fixture.window).contains(QStringLiteral("保存文件成功！")));

    fixture.desktop.queueAnswer(platform::MessageAnswer::Yes);
    Save(fixture, QStringLiteral("kept.qpk"));
    // Answering Yes overwrites the old file with the whole C5120A project.
    QCOMPARE(ReadAll(existing).size(), 0x7A + 8192 + 2);
    QCOMPARE(LastStatusLine(*fixture.window), QStringLiteral("保存文件成功！"));
}

void TestProjectCommands::saveWithNothingLoaded()
{
    MainWindowFixture fixture;
    SelectModel(*fixture.window, QStringLiteral("VQ1302"));
    // With nothing loaded, the command shows its message before opening any file dialog, captioned
    // with the application name.
    fixture.window->OnCommand(ID_SAVE_PROJECT);
    QCOMPARE(fixture.desktop.messageTexts(), QStringList{"试图保存空文件！"});
    QCOMPARE(fixture.desktop.messages().first().caption, QCoreApplication::applicationName());
    QVERIFY(fixture.desktop.fileDialogTitles().isEmpty());
}

void TestProjectCommands::saveFailureNamesPathAndReason()
{
    MainWindowFixture fixture;
    LoadAsFromFile(*fixture.window, QStringLiteral("VQ1302"));
    const QStringList before = StatusLines(*fixture.window);
    // The parent folders do not exist, so opening the file for writing fails.
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("missing/dir/p.qpk"));
    fixture.desktop.queueFileName(path);
    fixture.window->OnCommand(ID_SAVE_PROJECT);

    CheckSaveFailed(fixture, path, before);
    // A failed save leaves no file at the target path.
    QVERIFY(!QFile::exists(path));
}

void TestProjectCommands::saveOverTheFileSizeLimitKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("projectBytes");
    // Below the save buffer's 16 KiB only the last flush fails; above it the write itself.
    QTest::newRow("4 KiB project") << "VQ1226" << 0x7A + 4096 + 2;
    // 0x7A + 65536 + 2 bytes: a project large enough that the write itself overruns the 1 KiB
    // limit.
    QTest::newRow("64 KiB project") << "VQ19A08" << 0x7A + 65536 + 2;
}

// A full disk, made by a file-size limit of 1 KiB while the command saves over an existing project.
void TestProjectCommands::saveOverTheFileSizeLimitKeepsTheOldFile()
{
    QFETCH(QString, model);
    QFETCH(int, projectBytes);
    MainWindowFixture fixture;
    LoadAsFromFile(*fixture.window, model);
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("p.qpk"));
    Save(fixture, QStringLiteral("p.qpk"));
    QCOMPARE(ReadAll(path).size(), projectBytes);
    const QByteArray existing = QByteArray("old project ").repeated(50);  // 600 bytes
    WriteAll(path, existing);
    fixture.desktop.clear();
    const QStringList before = StatusLines(*fixture.window);
    {
        // The limit holds for this scope only; leaving the braces lifts it before the checks read
        // the file back.
        const FileSizeLimit limit(1024);
        QVERIFY(limit.active());
        Save(fixture, QStringLiteral("p.qpk"));
    }

    CheckSaveFailed(fixture, path, before);
    // The old project is intact and no temporary file lies beside it, hidden files included.
    QCOMPARE(ReadAll(path), existing);
    QCOMPARE(QDir(fixture.directory()).entryList({"p*"}, QDir::Files | QDir::Hidden), QStringList{"p.qpk"});
}

void TestProjectCommands::malformedFileChangesNothing_data()
{
    QTest::addColumn<int>("keep");      // bytes of the good file kept, -1 all
    QTest::addColumn<QByteArray>("tail");  // appended
    QTest::addColumn<int>("offset");    // header word changed, -1 none
    QTest::addColumn<int>("value");
    QTest::newRow("empty") << 0 << QByteArray() << -1 << 0;
    QTest::newRow("header only") << 0x7A << QByteArray() << -1 << 0;
    // The good VQ1302 file is 0x7A + 8192 + 2 bytes; keeping 0x7A + 8192 drops exactly the CRC.
    QTest::newRow("CRC cut off") << 0x7A + 8192 << QByteArray() << -1 << 0;
    QTest::newRow("one byte more") << -1 << QByteArray(1, '\0') << -1 << 0;
    QTest::newRow("program offset") << -1 << QByteArray() << 0x52 << 0x0000;
    // The real option offset is 0x7A + 8192 = 0x207A, so 0x207B is one past it; the program length
    // 0x1FFF in the next rows is one short of 0x2000.
    QTest::newRow("option offset") << -1 << QByteArray() << 0x54 << 0x207B;
    QTest::newRow("end offset") << -1 << QByteArray() << 0x58 << 0x0000;
    QTest::newRow("program length") << -1 << QByteArray() << 0x42 << 0x1FFF;
    QTest::newRow("program length high bits") << -1 << QByteArray() << 0x48 << 0xFFFF;
    // Declares 16 data bytes where the file has none.
    QTest::newRow("data length") << -1 << QByteArray() << 0x46 << 0x0010;
}

void TestProjectCommands::malformedFileChangesNothing()
{
    QFETCH(int, keep);
    QFETCH(QByteArray, tail);
    QFETCH(int, offset);
    QFETCH(int, value);
    MainWindowFixture fixture;
    CbenchhostDlg& window = *fixture.window;
    PrepareLoadedVq1302(fixture);
    const QString goodPath = QDir(fixture.directory()).filePath(QStringLiteral("good.qpk"));
    WriteAll(goodPath, BuildProjectFile(*g_pChip, false, ProjectSecrets::FromSettings()).bytes);
    QByteArray bytes = ReadAll(goodPath);
    QCOMPARE(bytes.size(), 0x7A + 8192 + 2);
    // The file is truncated first, then the tail is appended, then one big-endian header word is
    // overwritten. The CRC is not recomputed, yet only the malformed message is expected.
    if (keep >= 0)
        bytes.truncate(keep);
    bytes += tail;
    if (offset >= 0) {
        bytes[offset] = char(value >> 8);
        bytes[offset + 1] = char(value);
    }
    WriteAll(QDir(fixture.directory()).filePath(QStringLiteral("bad.qpk")), bytes);
    const WindowState before = WindowState::Of(window);

    Open(fixture, QStringLiteral("bad.qpk"));
    QCOMPARE(fixture.desktop.messageTexts(), QStringList{kMalformed});
    QCOMPARE(fixture.desktop.messages().first().caption, QStringLiteral("错误！"));
    // The bad file changes nothing the snapshot holds, flags and chip pointer included.
    QVERIFY(WindowState::Of(window) == before);
}

void TestProjectCommands::unreadableFileChangesNothing()
{
    MainWindowFixture fixture;
    PrepareLoadedVq1302(fixture);
    const WindowState before = WindowState::Of(*fixture.window);
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("absent.qpk"));
    Open(fixture, QStringLiteral("absent.qpk"));
    QCOMPARE(fixture.desktop.messages().size(), 1);
    // The box names the path, then a newline and the reason.
    QVERIFY(fixture.desktop.messageTexts().first().startsWith(QStringLiteral("无法打开文件：") + path + "\n"));
    QVERIFY(WindowState::Of(*fixture.window) == before);
}

void TestProjectCommands::changedByteGivesCrcWarning()
{
    MainWindowFixture fixture;
    CbenchhostDlg& window = *fixture.window;
    LoadAsFromFile(window, QStringLiteral("VQ1302"));
    Save(fixture, QStringLiteral("p.qpk"));
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("p.qpk"));
    QByteArray bytes = ReadAll(path);
    // Changes program byte 100 without fixing the CRC, leaving the structure valid.
    bytes[0x7A + 100] = char(0xEE);
    WriteAll(path, bytes);

    SelectModel(window, QStringLiteral("VQ1620"));
    Open(fixture, QStringLiteral("p.qpk"));
    // The open still goes ahead. A warning box and two status lines report it, and the changed
    // byte is loaded, while byte 101 keeps 7·101 + 3 = 710 mod 256 = 0xC6.
    QCOMPARE(fixture.desktop.messageTexts(), QStringList{kCrcWarning});
    QCOMPARE(fixture.desktop.messages().first().caption, QStringLiteral("警告！"));
    const QStringList lines = StatusLines(window);
    QCOMPARE(lines.mid(lines.size() - 2), (QStringList{"打开文件：" + path, kCrcWarning}));
    QCOMPARE(g_bFileLoaded.load(), 1);
    QCOMPARE(g_pChip->m_strModel, QStringLiteral("VQ1302"));
    QCOMPARE(g_pChip->ProgramImage()[100], std::uint8_t(0xEE));
    QCOMPARE(g_pChip->ProgramImage()[101], std::uint8_t(7 * 101 + 3));
}

void TestProjectCommands::chooserListsCandidatesInCatalogueOrder_data()
{
    QTest::addColumn<QByteArray>("tag");
    QTest::addColumn<QByteArray>("codes");
    QTest::addColumn<int>("pick");  // entry chosen, -1 untouched
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("opened");
    // Codes 0x33 0x01 0x05 are family 51, subtype 1, third class 5, matching rows 4 (A) and 5 (B).
    // The model "GONE" is no row's name, so the chooser lists the candidates found by codes.
    QTest::newRow("untouched takes the first") << QByteArray("Stelvaronix_200") << QByteArray("\x33\x01\x05", 3) << -1
                                               << QStringList{"A", "B"} << "A";
    QTest::newRow("second chosen") << QByteArray("Stelvaronix_200") << QByteArray("\x33\x01\x05", 3) << 1
                                   << QStringList{"A", "B"} << "B";
    // Under the older tag the third class, here 9, plays no part, so every family-51 subtype-1 row
    // qualifies, in catalogue order: SRC, A, B.
    QTest::newRow("old tag ignores the third class")
        << QByteArray("Stelvaronix_100") << QByteArray("\x33\x01\x09", 3) << 2 << QStringList{"SRC", "A", "B"} << "B";
}

void TestProjectCommands::chooserListsCandidatesInCatalogueOrder()
{
    QFETCH(QByteArray, tag);
    QFETCH(QByteArray, codes);
    QFETCH(int, pick);
    QFETCH(QStringList, listed);
    QFETCH(QString, opened);
    TestCatalogueFixture fixture;
    CbenchhostDlg& window = *fixture.window;
    LoadAsFromFile(window, QStringLiteral("SRC"));
    WriteRetagged(fixture, QStringLiteral("c.qpk"), tag, codes, "GONE");

    QStringList shown;
    // The handler runs on the dialog the open command shows, and records what it offers before
    // choosing.
    WhenModal([&](platform::TemplateDialog& dialog) {
        QCOMPARE(dialog.windowTitle(), QStringLiteral("IDD_QPK_DIALOG"));
        QCOMPARE(dialog.control<QLabel>(CqpkDlg::IDC_QPK_PROMPT)->text(), QStringLiteral("请选择qpk文件对应的芯片型号:"));
        auto* models = dialog.control<QComboBox>(CqpkDlg::IDC_QPK_MODELS);
        for (int i = 0; i < models->count(); ++i)
            shown << models->itemText(i);
        // The first entry starts selected, so confirming untouched opens the first candidate.
        QCOMPARE(models->currentIndex(), 0);
        if (pick >= 0)
            ChooseEntry(models, pick);
        else
            SaveScreenshot(dialog, QStringLiteral("CqpkDlg.png"));
        // Clicking control 1 ends the dialog and lets the open continue with the chosen entry.
        ClickControl(dialog.control(1));
    });
    Open(fixture, QStringLiteral("c.qpk"));
    QCOMPARE(shown, listed);
    // The window keeps the candidate names it offered.
    QCOMPARE(g_ProjectModelCandidates, listed);
    QVERIFY(fixture.desktop.messages().isEmpty());
    QCOMPARE(g_pChip->m_strModel, opened);
    QCOMPARE(window.control<QComboBox>(IDC_MCU_LIST)->currentText(), opened);
    // The program of SRC fills the first 32 bytes of the new model's image.
    QCOMPARE(g_pChip->ProgramImage()[31], std::uint8_t(7 * 31 + 3));
    QCOMPARE(g_bFileLoaded.load(), 1);
}

void TestProjectCommands::chooserCancelledLoadsNothing()
{
    TestCatalogueFixture fixture;
    CbenchhostDlg& window = *fixture.window;
    LoadAsFromFile(window, QStringLiteral("SRC"));
    // The chip pointer must survive a cancelled choice.
    BaseChip* const chip = g_pChip.get();
    g_bProtectedProject = 1;
    WriteRetagged(fixture, QStringLiteral("c.qpk"), "Stelvaronix_200", QByteArray("\x33\x01\x05", 3), "GONE");

    // Cancelling unloads the old project (loaded and protected flags 0, empty listing) but keeps
    // the chip. It also records the file's family 51, third class 5 and name.
    WhenModal([](platform::TemplateDialog& dialog) { dialog.reject(); });
    Open(fixture, QStringLiteral("c.qpk"));
    QVERIFY(fixture.desktop.messages().isEmpty());
    QCOMPARE(g_pChip.get(), chip);
    QCOMPARE(g_bFileLoaded.load(), 0);
    QCOMPARE(g_bProtectedProject.load(), 0);
    QCOMPARE(window.lineCount(IDC_PROGRAM_LIST), 0);
    QCOMPARE(int(g_nDataClass), 51);
    QCOMPARE(int(g_nDataThirdClass), 5);
    QCOMPARE(g_strLastFileName, QStringLiteral("c.qpk"));
}

void TestProjectCommands::noCandidate()
{
    MainWindowFixture fixture;
    CbenchhostDlg& window = *fixture.window;
    PrepareLoadedVq1302(fixture);
    BaseChip* const chip = g_pChip.get();
    // Codes 0x63 0x09 0x09 (family 99, subtype 9) and model "NOWHERE" match no row.
    WriteRetagged(fixture, QStringLiteral("n.qpk"), "Stelvaronix_200", QByteArray("\x63\x09\x09", 3), "NOWHERE");

    Open(fixture, QStringLiteral("n.qpk"));
    QCOMPARE(fixture.desktop.messageTexts(), QStringList{"不支持的IC型号！"});
    QCOMPARE(fixture.desktop.messages().first().caption, QStringLiteral("提示"));
    QCOMPARE(LastStatusLine(window), QStringLiteral("不支持的IC型号！！"));
    // The chip is kept, but the previous project is unloaded and its checksum cleared. The data
    // class still takes 0x63 from the file.
    QCOMPARE(g_pChip.get(), chip);
    QCOMPARE(g_bFileLoaded.load(), 0);
    QCOMPARE(g_bProtectedProject.load(), 0);
    QCOMPARE(window.lineCount(IDC_PROGRAM_LIST), 0);
    QCOMPARE(window.text(IDC_PROGRAM_CHECKSUM), QString());
    QCOMPARE(int(g_nDataClass), 0x63);
}

void TestProjectCommands::renamedRowIsFoundThroughItsEntry()
{
    TestCatalogueFixture fixture;
    CbenchhostDlg& window = *fixture.window;
    // As a size choice does: the row's model text changes, its list entry keeps the start-up text.
    g_McuTypeCatalog.setText(MCU_Model, 9, QStringLiteral("RENAMED"));
    LoadAsFromFile(window, QStringLiteral("REN"));
    QCOMPARE(g_pChip->m_strModel, QStringLiteral("RENAMED"));
    Save(fixture, QStringLiteral("r.qpk"));

    SelectModel(window, QStringLiteral("SRC"));
    // The open finds row 9 through its list entry "REN", not through the renamed text. The chip
    // shows "RENAMED" while the selected model reads "REN".
    Open(fixture, QStringLiteral("r.qpk"));
    QVERIFY(fixture.desktop.messages().isEmpty());
    QCOMPARE(g_nMcuIndex.load(), 9);
    QCOMPARE(g_pChip->m_strModel, QStringLiteral("RENAMED"));
    QCOMPARE(g_strSelectedModel, QStringLiteral("REN"));
    // Program byte 15 is 7·15 + 3 = 108 = 0x6C, which proves the file's program loaded into the
    // row-9 chip.
    QCOMPARE(g_pChip->ProgramImage()[15], std::uint8_t(7 * 15 + 3));
}

void TestProjectCommands::chosenRowRefused_data()
{
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<QString>("message");
    // NONE is row 8, in family 99, which has no chip class.
    QTest::newRow("row without chip class") << QByteArray("NONE") << "所选MCU类型暂不支持！";
    QTest::newRow("row without list entry") << QByteArray("LATE") << "型号列表中没有该芯片型号！";
}

void TestProjectCommands::chosenRowRefused()
{
    QFETCH(QByteArray, model);
    QFETCH(QString, message);
    TestCatalogueFixture fixture;
    CbenchhostDlg& window = *fixture.window;
    // A catalogue row that the MCU list does not show.
    g_McuTypeCatalog.setText(MCU_Model, 11, QStringLiteral("LATE"));
    g_McuTypeCatalog.setText(MCU_Class, 11, QStringLiteral("20"));
    // Raising the count to 12 lets lookups reach row 11, which was given class 20.
    g_nMcuTypeCount = 12;
    LoadAsFromFile(window, QStringLiteral("SRC"));
    // All type codes are zero, so only the model name points at a row.
    WriteRetagged(fixture, QStringLiteral("x.qpk"), "Stelvaronix_200", QByteArray(3, '\0'), model);
    const WindowState before = WindowState::Of(window);

    Open(fixture, QStringLiteral("x.qpk"));
    QCOMPARE(fixture.desktop.messageTexts(), QStringList{message});
    QVERIFY(WindowState::Of(window) == before);
}

void TestProjectCommands::switchModel_data()
{
    QTest::addColumn<int>("pick");  // entry of the switch list, -1 none
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<QByteArray>("option");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("checksum");
    const QByteArray counting = QByteArray::fromHex("030a11181f262d343b424950575e656c737a81888f969da4abb2b9c0c7ced5dc");
    // RLX names row 1 first: 16 program bytes, 4 option and 8 data bytes. Sum of the first 16: 0x0378.
    QTest::newRow("smaller model") << 0 << QStringList{kSwitchNotice} << "RLX" << counting.left(16)
                                   << QByteArray(4, char(0xFF)) << QByteArray(8, char(0xFF)) << "0x0378";
    // RLZ names row 6 first: 48 program bytes; the 32 copied sum to 0x0DF0, the 16 blank ones to 0x0FF0.
    QTest::newRow("larger model") << 1 << QStringList{kSwitchNotice} << "RLZ" << counting + QByteArray(16, char(0xFF))
                                  << QByteArray(2, char(0xFF)) << QByteArray() << "0x1DE0";
    // RLY first names row 3 in family 99, which has no chip class, so the switch is refused and
    // SRC stays.
    QTest::newRow("model without chip class") << 2 << QStringList{kSwitchNotice, "所选MCU类型暂不支持！"} << "SRC"
                                              << counting << QByteArray() << QByteArray() << QString();
    // Confirming with no entry chosen ends in its own message after the switch notice.
    QTest::newRow("nothing chosen") << -1 << QStringList{kSwitchNotice, "请选择需要切换的芯片型号！"} << "SRC"
                                    << counting << QByteArray() << QByteArray() << QString();
}

void TestProjectCommands::switchModel()
{
    QFETCH(int, pick);
    QFETCH(QStringList, messages);
    QFETCH(QString, model);
    QFETCH(QByteArray, program);
    QFETCH(QByteArray, option);
    QFETCH(QByteArray, data);
    QFETCH(QString, checksum);
    // Subtype 2 has no effect on which names are offered: all three family-18 names are listed.
    SwitchFixture fixture(2);
    CbenchhostDlg& window = *fixture.window;

    QStringList listed;
    WhenModal([&](platform::TemplateDialog& dialog) {
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Save As qpk Dialog"));
        QCOMPARE(dialog.control<QLabel>(Csaveas_qpkDlg::IDC_SWITCH_PROMPT)->text(),
                 QStringLiteral("请选择需要另存的芯片型号："));
        auto* models = dialog.control<QComboBox>(Csaveas_qpkDlg::IDC_SWITCH_MODELS);
        for (int i = 0; i < models->count(); ++i)
            listed << models->itemText(i);
        // Unlike the open chooser, the switch list starts with no entry selected.
        QCOMPARE(models->currentIndex(), -1);
        if (pick >= 0) {
            ChooseEntry(models, pick);
        } else {
            SaveScreenshot(dialog, QStringLiteral("Csaveas_qpkDlg.png"));
        }
        ClickControl(dialog.control(Csaveas_qpkDlg::IDC_SWITCH_CONFIRM));
    });
    window.OnCommand(ID_SWITCH_PROJECT_MODEL);

    // The family-18 names appear in catalogue order (rows 2, 7, 10).
    QCOMPARE(listed, (QStringList{"RLX", "RLZ", "RLY"}));
    QCOMPARE(fixture.desktop.messageTexts(), messages);
    QCOMPARE(g_pChip->m_strModel, model);
    QCOMPARE(Bytes(g_pChip->ProgramImage()).toHex(), program.toHex());
    QCOMPARE(Bytes(g_pChip->OptionImage()).toHex(), option.toHex());
    QCOMPARE(Bytes(g_pChip->DataImage()).toHex(), data.toHex());
    // After a refused switch the checksum and list entry are left as they were, so they are
    // compared only on success.
    if (!checksum.isEmpty()) {
        QCOMPARE(window.text(IDC_PROGRAM_CHECKSUM), checksum);
        QCOMPARE(window.control<QComboBox>(IDC_MCU_LIST)->currentText(), model);
    }
    // The switch keeps what was loaded and the program listing.
    QCOMPARE(g_bFileLoaded.load(), 1);
    QCOMPARE(g_strSelectedModel, QStringLiteral("SRC"));
    // Whatever the outcome, SRC's 32-byte listing of two lines remains.
    QCOMPARE(window.lineCount(IDC_PROGRAM_LIST), 2);
}

void TestProjectCommands::switchWithinSeries()
{
    MainWindowFixture fixture;
    CbenchhostDlg& window = *fixture.window;
    LoadAsFromFile(window, QStringLiteral("SN2722"));
    QStringList listed;
    WhenModal([&](platform::TemplateDialog& dialog) {
        auto* models = dialog.control<QComboBox>(Csaveas_qpkDlg::IDC_SWITCH_MODELS);
        for (int i = 0; i < models->count(); ++i)
            listed << models->itemText(i);
        ChooseEntry(models, 1);
        ClickControl(dialog.control(Csaveas_qpkDlg::IDC_SWITCH_CONFIRM));
    });
    window.OnCommand(ID_SWITCH_PROJECT_MODEL);

    // SN2722 offers two entries; entry 1 is chosen and becomes the chosen model.
    QCOMPARE(listed, (QStringList{"SN2722", "SN2722A"}));
    QCOMPARE(g_strChosenModel, QStringLiteral("SN2722A"));
    QCOMPARE(g_pChip->m_strModel, QStringLiteral("SN2722A"));
    QCOMPARE(g_nMcuIndex.load(), 5);
    // 2048 of the 4096 program bytes, then the option block (the last 8 program bytes) over its end.
    const QByteArray program = Bytes(g_pChip->ProgramImage());
    QCOMPARE(program.size(), 2048);
    // The new image keeps bytes 0 to 2039 of the old program: byte 2032 is 7·2032 + 3 = 14227 mod
    // 256 = 0x93. Bytes 2040 onward are the old last 8, starting at 7·4088 + 3 mod 256 = 0xCB.
    QCOMPARE(program.mid(2032, 8).toHex(), QByteArray("939aa1a8afb6bdc4"));
    QCOMPARE(program.mid(2040).toHex(), QByteArray("cbd2d9e0e7eef5fc"));
}

void TestProjectCommands::switchCancelledChangesNothing()
{
    SwitchFixture fixture(1);
    CbenchhostDlg& window = *fixture.window;
    const WindowState before = WindowState::Of(window);
    WhenModal([](platform::TemplateDialog& dialog) {
        ChooseEntry(dialog.control<QComboBox>(Csaveas_qpkDlg::IDC_SWITCH_MODELS), 0);
        // Escape cancels after entry 0 was chosen. The window is unchanged, yet the chosen model
        // already reads RLX.
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    window.OnCommand(ID_SWITCH_PROJECT_MODEL);
    QVERIFY(fixture.desktop.messages().isEmpty());
    QVERIFY(WindowState::Of(window) == before);
    QCOMPARE(g_strChosenModel, QStringLiteral("RLX"));
}

void TestProjectCommands::classRefusalKeepsTheLoadedProject_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("project open, width past 32 bits")
        << "open" << 6 << int(MCU_InsWidth) << "33" << QStringList{"型号RLZ的指令位宽超出1至32，无法创建芯片对象！"};
    QTest::newRow("model switch, width 0")
        << "switch" << 1 << int(MCU_InsWidth) << "0"
        << QStringList{kSwitchNotice, "型号RLX的指令位宽超出1至32，无法创建芯片对象！"};
    QTest::newRow("MCU list, program area too small")
        << "select" << 4 << int(ROM_Size) << "0" << QStringList{"型号A的存储区大小与其芯片类不符，无法创建芯片对象！"};
}

// A row whose class refuses it changes nothing: the loaded chip, its images,
// the list entry and the views stay, and the project can still be saved.
void TestProjectCommands::classRefusalKeepsTheLoadedProject()
{
    QFETCH(QString, command);
    QFETCH(int, row);
    QFETCH(int, field);
    QFETCH(QString, value);
    QFETCH(QStringList, messages);
    SwitchFixture fixture(2);
    CbenchhostDlg& window = *fixture.window;
    // Codes 0x14 0x02 0x00 are family 20, subtype 2, which together with the name RLZ point at row
    // 6.
    WriteRetagged(fixture, QStringLiteral("rlz.qpk"), "Stelvaronix_200", QByteArray("\x14\x02\x00", 3), "RLZ");
    // The catalogue is edited after start-up, so only the command under test meets the broken
    // field.
    g_McuTypeCatalog.setText(field, row, value);
    const WindowState before = WindowState::Of(window);
    const QString optionPage = window.text(IDC_OPTION_TEXT);

    if (command == QLatin1String("open")) {
        Open(fixture, QStringLiteral("rlz.qpk"));
    } else if (command == QLatin1String("switch")) {
        WhenModal([](platform::TemplateDialog& dialog) {
            ChooseEntry(dialog.control<QComboBox>(Csaveas_qpkDlg::IDC_SWITCH_MODELS), 0);
            ClickControl(dialog.control(Csaveas_qpkDlg::IDC_SWITCH_CONFIRM));
        });
        window.OnCommand(ID_SWITCH_PROJECT_MODEL);
    } else {
        SelectModel(window, g_McuTypeCatalog.text(MCU_Model, row));
    }
    QCOMPARE(fixture.desktop.messageTexts(), messages);
    QVERIFY(g_pChip);
    QVERIFY(WindowState::Of(window) == before);
    // The row index stays 0, the SRC row loaded by the fixture.
    QCOMPARE(g_nMcuIndex.load(), 0);
    QCOMPARE(window.text(IDC_OPTION_TEXT), optionPage);

    Save(fixture, QStringLiteral("kept.qpk"));
    // A save after the refusal adds no message and succeeds, proving the kept chip is still
    // usable.
    QCOMPARE(fixture.desktop.messageTexts(), messages);
    QCOMPARE(LastStatusLine(window), QStringLiteral("保存文件成功！"));
}

void TestProjectCommands::versionDialog()
{
    MainWindowFixture fixture;
    QString title, group, caption, version;
    QFont groupFont;
    // Values are collected inside the handler and compared after the modal dialog has closed.
    WhenModal([&](platform::TemplateDialog& dialog) {
        title = dialog.windowTitle();
        group = dialog.control<QGroupBox>(CversionDlg::IDC_SOFTWARE_GROUP)->title();
        groupFont = dialog.control(CversionDlg::IDC_SOFTWARE_GROUP)->font();
        version = dialog.control<QLabel>(CversionDlg::IDC_VERSION_TEXT)->text();
        // The caption label has no id here and is found by its text prefix.
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            if (label->text().startsWith(QStringLiteral("软件")))
                caption = label->text();
        }
        SaveScreenshot(dialog, QStringLiteral("CversionDlg.png"));
        ClickControl(dialog.control(1));
    });
    fixture.window->OnCommand(ID_VERSION);
    QCOMPARE(title, QStringLiteral("版本信息"));
    QCOMPARE(group, QStringLiteral("软件信息"));
    QCOMPARE(caption, QStringLiteral("软件版本："));
    QCOMPARE(version, QStringLiteral("V1.3.03 build009"));
    // The main window's title ends with the same version text the dialog shows.
    QCOMPARE(fixture.window->windowTitle(), QStringLiteral("MorvikGang-4 ") + version);
    // Compared by family, weight and pixel size against a font built with the platform helper.
    const QFont expected = platform::makeFont(QStringLiteral("幼圆"), 16, 600);
    QCOMPARE(groupFont.family(), expected.family());
    QCOMPARE(groupFont.weight(), expected.weight());
    QCOMPARE(groupFont.pixelSize(), expected.pixelSize());
}

QTEST_MAIN(TestProjectCommands)
#include "tst_project_commands.moc"
