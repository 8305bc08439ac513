#include "MainWindowFixture.h"

#include "resources/ControlIds.h"
#include "app/MainWindowTemplate.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QStatusBar>
#include <QTabWidget>

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void startsWithTitleCatalogueAndNotices();
    void missingCatalogueLeavesEmptyList();
    void toolbarGreysProgrammerCommands();
    void statusListHoldsAtMost201Lines();
    void acceleratorReachesItsCommand_data();
    void acceleratorReachesItsCommand();
    void endsOnEscExitCommandAndEnter_data();
    void endsOnEscExitCommandAndEnter();
    void timerShowsDateAndTime();
    void resizeScalesControlsByRatio();
    void boxWithoutCaptionShowsApplicationName();
    void everyTemplateControlExists();
    void savesScreenshot();
};

void TestMainWindow::startsWithTitleCatalogueAndNotices()
{
    MainWindowFixture fixture;
    CbenchhostDlg& window = *fixture.window;
    QCOMPARE(window.windowTitle(), QStringLiteral("MorvikGang-4 V1.3.03 build009"));

    auto* list = window.control<QComboBox>(IDC_MCU_LIST);
    QVERIFY(g_nMcuTypeCount > 0);
    QCOMPARE(list->count(), g_nMcuTypeCount);
    for (int row = 0; row < g_nMcuTypeCount; ++row)
        QCOMPARE(list->itemText(row), g_McuTypeCatalog.text(MCU_Model, row));
    QCOMPARE(list->currentIndex(), -1);

    auto* status = window.control<QListWidget>(IDC_STATUS_LIST);
    QStringList lines;
    for (int i = 0; i < status->count(); ++i)
        lines << status->item(i)->text();
    QCOMPARE(lines, QStringList({"设备未找到！", "*****************机台使用注意事项：****************",
                                 "请注意！！！一拖四烧录器工作方式为四工位同时进行！！！",
                                 "请注意！！！使用多工位机台时，请设置各个工位为同放同取",
                                 "请注意！！！一放一取易导致烧录出错"}));
    QCOMPARE(status->currentRow(), status->count() - 1);
    QCOMPARE(window.text(IDC_DEVICE_STATE), QStringLiteral("设备未找到"));
    QVERIFY(window.isChecked(IDC_MODE_PROGRAM));
    QVERIFY(fixture.desktop.messages().isEmpty());
}

void TestMainWindow::missingCatalogueLeavesEmptyList()
{
    MainWindowFixture fixture(QString{});
    QCOMPARE(fixture.window->control<QComboBox>(IDC_MCU_LIST)->count(), 0);
    QCOMPARE(fixture.desktop.messages().size(), 1);
    QCOMPARE(fixture.desktop.messages().first().caption, QStringLiteral("错误！"));
    QCOMPARE(fixture.window->lineCount(IDC_STATUS_LIST), 5);
}

void TestMainWindow::toolbarGreysProgrammerCommands()
{
    MainWindowFixture fixture;
    const QList<int> greyed = {ID_DOWNLOAD, ID_UPLOAD, ID_READ_CHIP, ID_DELETE_PROGRAM};
    for (int command = ID_OPEN_FILE; command <= ID_DELETE_PROGRAM; ++command) {
        QVERIFY2(fixture.window->toolbarAction(command), qPrintable(QString::number(command)));
        QCOMPARE(fixture.window->toolbarAction(command)->isEnabled(), !greyed.contains(command));
        QCOMPARE(ToolbarEnableEntry(command).load(), 1);
    }
    // The menu is never greyed by the window itself.
    QVERIFY(fixture.window->menuAction(ID_DOWNLOAD)->isEnabled());
    QVERIFY(fixture.window->menuAction(ID_READ_CHIP)->isEnabled());
}

void TestMainWindow::statusListHoldsAtMost201Lines()
{
    MainWindowFixture fixture;
    CbenchhostDlg& window = *fixture.window;
    window.clearList(IDC_STATUS_LIST);
    for (int i = 0; i < 201; ++i)
        window.AppendStatusLine(QString::number(i));
    QCOMPARE(window.lineCount(IDC_STATUS_LIST), 201);
    window.AppendStatusLine(QStringLiteral("alone"));
    QCOMPARE(window.lineCount(IDC_STATUS_LIST), 1);
    QCOMPARE(window.text(IDC_STATUS_LIST), QStringLiteral("alone"));
}

void TestMainWindow::acceleratorReachesItsCommand_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("openedDocuments");
    QTest::addColumn<int>("messages");
    QTest::newRow("F4 opens the manual") << int(Qt::Key_F4) << int(Qt::NoModifier) << 1 << 1;
    QTest::newRow("F5 does nothing") << int(Qt::Key_F5) << int(Qt::NoModifier) << 0 << 0;
    QTest::newRow("F12 does nothing") << int(Qt::Key_F12) << int(Qt::NoModifier) << 0 << 0;
    QTest::newRow("Ctrl+C does nothing") << int(Qt::Key_C) << int(Qt::ControlModifier) << 0 << 0;
}

void TestMainWindow::acceleratorReachesItsCommand()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, openedDocuments);
    QFETCH(int, messages);
    MainWindowFixture fixture;
    fixture.desktop.setShellSucceeds(false);
    fixture.showActive();
    // From a control of the window too, not only from the window itself.
    fixture.window->control(IDC_MCU_LIST)->setFocus();
    QTest::keyClick(fixture.window.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(fixture.desktop.openedDocuments().size(), openedDocuments);
    QCOMPARE(fixture.desktop.messages().size(), messages);
    if (openedDocuments) {
        QCOMPARE(fixture.desktop.openedDocuments().first(),
                 QDir(fixture.directory()).filePath(QStringLiteral("Manual/MorvikGang-4使用手册.pdf")));
        QCOMPARE(fixture.desktop.messageTexts().first(), QStringLiteral("无法找到使用手册！"));
        QCOMPARE(fixture.desktop.messages().first().caption, QStringLiteral("错误！"));
    }
    QVERIFY(fixture.window->isVisible());
}

void TestMainWindow::endsOnEscExitCommandAndEnter_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::newRow("Esc") << "esc" << int(QDialog::Rejected);
    QTest::newRow("Ctrl+X") << "ctrl+x" << int(QDialog::Rejected);
    QTest::newRow("exit menu entry") << "menu" << int(QDialog::Rejected);
    QTest::newRow("close box") << "close" << int(QDialog::Rejected);
    QTest::newRow("Enter") << "enter" << int(QDialog::Accepted);
}

void TestMainWindow::endsOnEscExitCommandAndEnter()
{
    QFETCH(QString, how);
    QFETCH(int, result);
    MainWindowFixture fixture;
    fixture.showActive();
    CbenchhostDlg* window = fixture.window.get();
    if (how == "esc")
        QTest::keyClick(window, Qt::Key_Escape);
    else if (how == "ctrl+x")
        QTest::keyClick(window, Qt::Key_X, Qt::ControlModifier);
    else if (how == "menu")
        window->menuAction(ID_EXIT)->trigger();
    else if (how == "close")
        window->close();
    else
        QTest::keyClick(window, Qt::Key_Return);
    QVERIFY(!window->isVisible());
    QCOMPARE(window->result(), result);
    QVERIFY(fixture.desktop.messages().isEmpty());
}

void TestMainWindow::timerShowsDateAndTime()
{
    MainWindowFixture fixture;
    CbenchhostDlg& window = *fixture.window;
    window.OnTimer();
    QCOMPARE(window.statusPaneText(1), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    QVERIFY(QTime::fromString(window.statusPaneText(2), QStringLiteral("HH:mm:ss")).isValid());
    QVERIFY(window.statusPaneText(0).trimmed().isEmpty());
}

void TestMainWindow::resizeScalesControlsByRatio()
{
    MainWindowFixture fixture;
    CbenchhostDlg& window = *fixture.window;
    const QSize client = window.clientArea()->size();
    const QRect list = window.control(IDC_PROGRAM_LIST)->geometry();
    const QRect tabs = window.control(IDC_PAGE_TABS)->geometry();

    window.OnSize(client.width(), client.height());  // restored: ratio 1
    QCOMPARE(window.control(IDC_PROGRAM_LIST)->geometry(), list);

    window.OnSize(client.width() * 2, client.height() * 2);
    const QRect doubled = window.control(IDC_PROGRAM_LIST)->geometry();
    QCOMPARE(doubled.topLeft(), list.topLeft() * 2);
    QCOMPARE(doubled.width(), list.width() * 2);
    QCOMPARE(window.control(IDC_PAGE_TABS)->geometry(), tabs);  // outside 1000..1039
}

void TestMainWindow::boxWithoutCaptionShowsApplicationName()
{
    platform::ScriptedDesktop desktop;
    platform::messageBox(QStringLiteral("x"));
    QCOMPARE(desktop.messages().first().caption, QCoreApplication::applicationName());
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("tst_main_window"));
}

void TestMainWindow::everyTemplateControlExists()
{
    MainWindowFixture fixture;
    const QList<int> hidden = {1000, 1001, 1004, 1006, 1011, 1013, 1014, 1015, 1016, 1017, 1018, 1020, 1031,
                               1032, 1033, 1036, 1037, 1038, 1039, 1040, 1041, 1208, 1280, 1281, 1282, 1283,
                               1284, 1285, 1286};
    for (const platform::ControlRow& layout : MainWindowTemplate().controls) {
        QWidget* widget = fixture.window->findChild<QWidget*>(QString::number(layout.id));
        QVERIFY2(widget, qPrintable(QString::number(layout.id)));
        QCOMPARE(widget->isVisibleTo(fixture.window.get()), !hidden.contains(layout.id));
    }
    QVERIFY(fixture.window->findChild<QWidget*>(QStringLiteral("1275")));
    QVERIFY(fixture.window->findChild<QWidget*>(QStringLiteral("1277")));
    auto* tabs = fixture.window->control<QTabWidget>(IDC_PAGE_TABS);
    QCOMPARE(tabs->tabText(0), QStringLiteral("选项区"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("数据区"));
}

void TestMainWindow::savesScreenshot()
{
    MainWindowFixture fixture;
    fixture.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    QVERIFY(fixture.window->grab().save(QStringLiteral(SCREENSHOT_DIR "/main_window.png")));
}

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
