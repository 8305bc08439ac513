/*
 * Drives the main window against a simulated programmer on a simulated bus. The tests check what
 * the window shows at start, on removal and on return, and which chip model it takes from the
 * model stored in the programmer. Each test builds a MainWindowFixture from the catalogue file and
 * a SimProgrammer. After a detach or attach, a test either calls deliverNotifications before
 * checking or, where a modal dialog has to run, waits with QTRY. init calls ResetWindowGlobals
 * before each test because g_pChip, g_bDeviceAttached and g_bMcuSelected are globals shared by all
 * tests.
 */
#include "MainWindowFixture.h"
#include "ModalWatch.h"

#include "resources/ControlIds.h"
#include "chip/core/ChipSettings.h"
#include "chip/families/eeprom24/CSelect24CxxDlg.h"
#include "tests/support/DialogDriving.h"

#include <QAction>
#include <QComboBox>

namespace {

// These lines follow the connection lines in the status list, and the tests compare that whole
// list against them, so the texts have to match exactly.
const QStringList kNotices = {"*****************机台使用注意事项：****************",
                              "请注意！！！一拖四烧录器工作方式为四工位同时进行！！！",
                              "请注意！！！使用多工位机台时，请设置各个工位为同放同取",
                              "请注意！！！一放一取易导致烧录出错"};

// Sets the identity and the stored image model of a fresh simulated programmer; the default
// arguments give a current-identity programmer with an empty stored model.
std::shared_ptr<sim::SimProgrammer> Programmer(sim::SimIdentity identity = sim::SimIdentity::Current,
                                               const QByteArray& storedModel = {})
{
    // state() is copied into a local, so the edits only take effect through the setState call
    // below.
    auto programmer = std::make_shared<sim::SimProgrammer>();
    sim::SimState state = programmer->state();
    state.identity = identity;
    state.imageModel = storedModel;
    programmer->setState(state);
    return programmer;
}

void VerifyDeviceCommands(CbenchhostDlg& window, bool enabled)
{
    // These four commands are on only when an attached programmer answers in its current identity;
    // the bootloader test and the removal test expect all four off.
    for (int command : {ID_DOWNLOAD, ID_UPLOAD, ID_READ_CHIP, ID_DELETE_PROGRAM})
        QCOMPARE(window.toolbarAction(command)->isEnabled(), enabled);
}

// With the programmer away, it comes to store `model`, whose catalogue row
// gets `text` in `field`.
void StoreModelWithRowField(MainWindowFixture& fixture, const std::shared_ptr<sim::SimProgrammer>& programmer,
                            const QString& model, McuField field, const QString& text)
{
    // Detaching first makes the caller's later attach a fresh arrival, whose status query reads
    // the model written here.
    fixture.bus->detach(programmer);
    fixture.deliverNotifications();
    sim::SimState state = programmer->state();
    state.imageModel = model.toLatin1();
    programmer->setState(state);
    // Every row whose model text matches gets the change, so duplicate entries are all edited; a
    // model missing from the catalogue leaves it untouched.
    for (int row = 0; row < g_nMcuTypeCount; ++row) {
        if (g_McuTypeCatalog.text(MCU_Model, row) == model)
            g_McuTypeCatalog.setText(field, row, text);
    }
}

}  // namespace

class TestMainWindowProgrammer : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetWindowGlobals(); }

    void startsWithProgrammer();
    void startsWithProgrammerInBootloader();
    void followsRemovalAndReturn();
    void selectsModelStoredInProgrammer();
    void storedModelWithoutChipClassTellsSo();
    void storedModelRefusedByItsClassSelectsNothing();
    void stored24CxxModelAsksForItsSize();
    void keepsSelectedModel();
    void statusAndModelCheckCommands();
};

void TestMainWindowProgrammer::startsWithProgrammer()
{
    // With a programmer present at start, the status list is exactly the connection line followed
    // by kNotices, and no message box is raised.
    MainWindowFixture fixture(QStringLiteral(RESOURCES_DIR "/MCU_TYPEDATA.xml"), Programmer());
    CbenchhostDlg& window = *fixture.window;
    QCOMPARE(StatusLines(window), QStringList{"设备已连接！"} + kNotices);
    QCOMPARE(window.text(IDC_DEVICE_STATE), QStringLiteral("设备已连接"));
    QCOMPARE(g_bDeviceAttached.load(), 1);
    VerifyDeviceCommands(window, true);
    QVERIFY(window.lineCount(IDC_PROGRAMMER_INFO) > 0);
    QVERIFY(fixture.desktop.messages().isEmpty());
    // mkpath creates the screenshot folder when it is missing; the saved image is written for
    // inspection and is not compared.
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    window.grab().save(QStringLiteral(SCREENSHOT_DIR "/main_window_programmer.png"));
}

void TestMainWindowProgrammer::startsWithProgrammerInBootloader()
{
    // In bootloader identity a second connection line is added before the notices, and the device
    // commands stay off.
    MainWindowFixture fixture(QStringLiteral(RESOURCES_DIR "/MCU_TYPEDATA.xml"), Programmer(sim::SimIdentity::Bootloader));
    CbenchhostDlg& window = *fixture.window;
    QCOMPARE(StatusLines(window), QStringList({"设备已连接！", "烧录器处于Bootloader模式！"}) + kNotices);
    VerifyDeviceCommands(window, false);
}

void TestMainWindowProgrammer::followsRemovalAndReturn()
{
    const auto programmer = Programmer();
    MainWindowFixture fixture(QStringLiteral(RESOURCES_DIR "/MCU_TYPEDATA.xml"), programmer);
    CbenchhostDlg& window = *fixture.window;
    // Removal replaces the status list's text with the removal line and clears g_bDeviceAttached;
    // the commands go off together with it.
    fixture.bus->detach(programmer);
    fixture.deliverNotifications();
    QCOMPARE(window.text(IDC_STATUS_LIST), QStringLiteral("设备已拔出！"));
    QCOMPARE(window.text(IDC_DEVICE_STATE), QStringLiteral("设备已拔出"));
    QCOMPARE(g_bDeviceAttached.load(), 0);
    VerifyDeviceCommands(window, false);

    // Attaching the same programmer again turns the commands and the model list back on.
    fixture.bus->attach(programmer);
    fixture.deliverNotifications();
    QCOMPARE(window.text(IDC_STATUS_LIST), QStringLiteral("设备已连接！"));
    QCOMPARE(g_bDeviceAttached.load(), 1);
    VerifyDeviceCommands(window, true);
    QVERIFY(window.control(IDC_MCU_LIST)->isEnabled());
}

void TestMainWindowProgrammer::selectsModelStoredInProgrammer()
{
    // VQ21503 is stored in the programmer, so at start the window adopts it, builds a chip object
    // for it, fills three size lines and checks the all-mode button.
    MainWindowFixture fixture(QStringLiteral(RESOURCES_DIR "/MCU_TYPEDATA.xml"),
                              Programmer(sim::SimIdentity::Current, "VQ21503"));
    CbenchhostDlg& window = *fixture.window;
    QCOMPARE(window.text(IDC_MCU_LIST), QStringLiteral("VQ21503"));
    QVERIFY(g_bMcuSelected);
    QVERIFY(g_pChip);
    QCOMPARE(g_pChip->m_strModel, QStringLiteral("VQ21503"));
    QCOMPARE(window.lineCount(IDC_SIZE_LIST), 3);
    QVERIFY(window.isChecked(IDC_MODE_ALL));

    // Choosing the adopted model in the list runs the change: the package dialog comes up.
    g_OfflineSettings.m_nImageNumber = 3;
    ModalWatch watch;
    auto* list = window.control<QComboBox>(IDC_MCU_LIST);
    // Emitting activated with the current index stands for the user picking the entry already
    // shown; the change still runs although the index does not move.
    emit list->activated(list->currentIndex());
    QCOMPARE(watch.titles, QStringList{"芯片封装选择"});
    // The image number set to 3 just before is back at 0, which shows the repeated pick reset it;
    // the size list still holds its three lines.
    QCOMPARE(g_OfflineSettings.m_nImageNumber, 0u);
    QCOMPARE(window.lineCount(IDC_SIZE_LIST), 3);
}

void TestMainWindowProgrammer::storedModelWithoutChipClassTellsSo()
{
    const auto programmer = Programmer();
    MainWindowFixture fixture(QStringLiteral(RESOURCES_DIR "/MCU_TYPEDATA.xml"), programmer);
    CbenchhostDlg& window = *fixture.window;
    // its row gets a family without class
    StoreModelWithRowField(fixture, programmer, QStringLiteral("EL1306"), MCU_Class, QStringLiteral("99"));
    // This stale size line has to be cleared when the model is adopted, so a count of 0 shows the
    // list was emptied rather than never filled.
    window.addLine(IDC_SIZE_LIST, QStringLiteral("MCU 程序区大小：8192"));

    fixture.bus->attach(programmer);  // its status query adopts the stored model
    fixture.deliverNotifications();
    QCOMPARE(window.text(IDC_MCU_LIST), QStringLiteral("EL1306"));
    // The model is shown in the list, but no chip object exists and the status list reports the
    // model as unsupported.
    QVERIFY(!g_pChip);
    QVERIFY(StatusLines(window).contains(QStringLiteral("所选MCU类型暂不支持！")));
    QCOMPARE(window.lineCount(IDC_SIZE_LIST), 0);
}

void TestMainWindowProgrammer::storedModelRefusedByItsClassSelectsNothing()
{
    const auto programmer = Programmer();
    MainWindowFixture fixture(QStringLiteral(RESOURCES_DIR "/MCU_TYPEDATA.xml"), programmer);
    CbenchhostDlg& window = *fixture.window;
    // a width that no chip class takes
    StoreModelWithRowField(fixture, programmer, QStringLiteral("VQ21503"), MCU_InsWidth, QStringLiteral("0"));

    fixture.bus->attach(programmer);
    fixture.deliverNotifications();
    // Width 0 makes chip creation fail with a message box; unlike the missing class case, nothing
    // is selected and the unsupported status line does not appear.
    QCOMPARE(fixture.desktop.messageTexts(), QStringList{"型号VQ21503的指令位宽超出1至32，无法创建芯片对象！"});
    QCOMPARE(window.selectedLine(IDC_MCU_LIST), -1);
    QVERIFY(!g_bMcuSelected);
    QVERIFY(!g_pChip);
    QVERIFY(!StatusLines(window).contains(QStringLiteral("所选MCU类型暂不支持！")));
}

void TestMainWindowProgrammer::stored24CxxModelAsksForItsSize()
{
    const auto programmer = Programmer();
    MainWindowFixture fixture(QStringLiteral(RESOURCES_DIR "/MCU_TYPEDATA.xml"), programmer);
    CbenchhostDlg& window = *fixture.window;
    // Same detach, change and reattach as StoreModelWithRowField, but the catalogue is left as it
    // is.
    fixture.bus->detach(programmer);
    fixture.deliverNotifications();
    sim::SimState state = programmer->state();
    state.imageModel = "24CXX";
    programmer->setState(state);

    // Answers the size dialog that adopting 24CXX opens: size entry 4 is chosen and then control 1
    // is clicked.
    WhenModal([](platform::TemplateDialog& dialog) {
        ChooseEntry(static_cast<CSelect24CxxDlg&>(dialog).SizeList(), 4);
        ClickControl(dialog.control(1));
    });
    fixture.bus->attach(programmer);  // its status query adopts the stored model
    // There is no deliverNotifications call here, because the size dialog needs the event loop;
    // the test waits with QTRY until g_pChip exists.
    QTRY_VERIFY_WITH_TIMEOUT(g_pChip, kEventWaitMs);
    // Size entry 4 yields model 24C16 with 2048 program bytes, while the list keeps showing the
    // catalogue name 24CXX.
    QCOMPARE(g_pChip->m_strModel, QStringLiteral("24C16"));
    QCOMPARE(g_pChip->ProgramByteCount(), 2048);
    QCOMPARE(window.text(IDC_MCU_LIST), QStringLiteral("24CXX"));
}

void TestMainWindowProgrammer::keepsSelectedModel()
{
    MainWindowFixture fixture(QStringLiteral(RESOURCES_DIR "/MCU_TYPEDATA.xml"),
                              Programmer(sim::SimIdentity::Current, "VQ21503"));
    CbenchhostDlg& window = *fixture.window;
    auto* list = window.control<QComboBox>(IDC_MCU_LIST);
    const int other = list->findText(QStringLiteral("VQ1302"));
    // The package dialog for VQ1302 is rejected, yet the pick is expected to stay.
    WhenModal([](platform::TemplateDialog& packaging) { packaging.reject(); });
    list->setCurrentIndex(other);
    emit list->activated(other);
    // A later status query must not replace the user's pick with the model stored in the
    // programmer, VQ21503.
    window.OnCommand(ID_QUERY_STATUS);
    QCOMPARE(window.text(IDC_MCU_LIST), QStringLiteral("VQ1302"));
    QCOMPARE(g_pChip->m_strModel, QStringLiteral("VQ1302"));
}

void TestMainWindowProgrammer::statusAndModelCheckCommands()
{
    MainWindowFixture fixture(QStringLiteral(RESOURCES_DIR "/MCU_TYPEDATA.xml"), Programmer());
    CbenchhostDlg& window = *fixture.window;
    // The window is shown and made active so that the key presses below reach it.
    fixture.showActive();
    window.clearList(IDC_PROGRAMMER_INFO);
    // F9 refills the programmer info list that was cleared just before.
    QTest::keyClick(&window, Qt::Key_F9);
    QVERIFY(window.lineCount(IDC_PROGRAMMER_INFO) > 0);
    // With no chip type selected, F8 is refused with a status line rather than a message box.
    QTest::keyClick(&window, Qt::Key_F8);
    QCOMPARE(window.text(IDC_STATUS_LIST), QStringLiteral("请先选择芯片类型！"));
    QVERIFY(fixture.desktop.messages().isEmpty());
}

QTEST_MAIN(TestMainWindowProgrammer)
#include "tst_main_window_programmer.moc"
