/*
 * Qt Test suite that builds the main dialog window through MainWindowFixture and checks what it
 * shows and does: its title, model list, startup notices, toolbar and menu tables, accelerators,
 * status-list cap, timer panes, resize scaling and template controls. Every test builds its own
 * fixture, and init resets the window globals first so state left by one test cannot reach the
 * next. The fixture's scripted desktop records message boxes, file dialogs, opened documents and
 * started programs instead of showing them. The accelerator tests connect a recorder to each
 * QShortcut and compare Observable snapshots taken before and after one key click.
 */
#include "MainWindowFixture.h"

#include "resources/ControlIds.h"
#include "app/window/MainWindowTemplate.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>

#include <algorithm>

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before every test function, so each fixture below starts from the globals
    // ResetWindowGlobals sets.
    void init() { ResetWindowGlobals(); }

    void startsWithTitleCatalogueAndNotices();
    void missingCatalogueLeavesEmptyList();
    void toolbarGreysProgrammerCommands();
    void statusListHoldsAtMost201Lines_data();
    void statusListHoldsAtMost201Lines();
    void statusListRowsTakeTheWidestLine();
    void acceleratorReachesItsCommand_data();
    void acceleratorReachesItsCommand();
    void acceleratorTableMatchesItsKeys();
    void menuMatchesItsTable();
    void toolbarMatchesItsTable();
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
    // The caption is compared as a whole string, version and build text included.
    QCOMPARE(window.windowTitle(), QStringLiteral("MorvikGang-4 V1.3.03 build009"));

    auto* list = window.control<QComboBox>(IDC_MCU_LIST);
    // The catalogue must hold at least one model, or the row-by-row loop below would prove
    // nothing.
    QVERIFY(g_nMcuTypeCount > 0);
    QCOMPARE(list->count(), g_nMcuTypeCount);
    for (int row = 0; row < g_nMcuTypeCount; ++row)
        QCOMPARE(list->itemText(row), g_McuTypeCatalog.text(MCU_Model, row));
    // The list is filled, but no model is chosen until the user picks one.
    QCOMPARE(list->currentIndex(), -1);

    auto* status = window.control<QListWidget>(IDC_STATUS_LIST);
    QStringList lines;
    for (int i = 0; i < status->count(); ++i)
        lines << status->item(i)->text();
    // The five startup lines in order: the device-state line first, then the notices.
    QCOMPARE(lines, QStringList({"设备未找到！", "*****************机台使用注意事项：****************",
                                 "请注意！！！一拖四烧录器工作方式为四工位同时进行！！！",
                                 "请注意！！！使用多工位机台时，请设置各个工位为同放同取",
                                 "请注意！！！一放一取易导致烧录出错"}));
    // The last line added is the selected row, which is how AppendStatusLine leaves the list.
    QCOMPARE(status->currentRow(), status->count() - 1);
    QCOMPARE(window.text(IDC_DEVICE_STATE), QStringLiteral("设备未找到"));
    QVERIFY(window.isChecked(IDC_MODE_PROGRAM));
    // Startup shows no box when the catalogue loads.
    QVERIFY(fixture.desktop.messages().isEmpty());
}

void TestMainWindow::missingCatalogueLeavesEmptyList()
{
    // An empty catalogue path makes loading fail, so the list stays empty and an error box is
    // recorded.
    MainWindowFixture fixture(QString{});
    QCOMPARE(fixture.window->control<QComboBox>(IDC_MCU_LIST)->count(), 0);
    QCOMPARE(fixture.desktop.messages().size(), 1);
    QCOMPARE(fixture.desktop.messages().first().caption, QStringLiteral("错误！"));
    // The startup lines are still written when the catalogue is missing.
    QCOMPARE(fixture.window->lineCount(IDC_STATUS_LIST), 5);
}

void TestMainWindow::toolbarGreysProgrammerCommands()
{
    MainWindowFixture fixture;
    const QList<int> greyed = {ID_DOWNLOAD, ID_UPLOAD, ID_READ_CHIP, ID_DELETE_PROGRAM};
    // The loop assumes the toolbar command ids run without gaps from ID_OPEN_FILE to
    // ID_DELETE_PROGRAM.
    for (int command = ID_OPEN_FILE; command <= ID_DELETE_PROGRAM; ++command) {
        QVERIFY2(fixture.window->toolbarAction(command), qPrintable(QString::number(command)));
        // A button is enabled exactly when its command is not in the greyed list.
        QCOMPARE(fixture.window->toolbarAction(command)->isEnabled(), !greyed.contains(command));
        // The enable entry loads 1 for every command, greyed ones included, so the greying checked
        // above is set on the actions themselves.
        QCOMPARE(ToolbarEnableEntry(command).load(), 1);
    }
    // The menu is never greyed by the window itself.
    QVERIFY(fixture.window->menuAction(ID_DOWNLOAD)->isEnabled());
    QVERIFY(fixture.window->menuAction(ID_READ_CHIP)->isEnabled());
}

void TestMainWindow::statusListHoldsAtMost201Lines_data()
{
    // One row adds lines through AppendStatusLine, the other through addLine, so both paths meet
    // the same cap.
    QTest::addColumn<bool>("selected");
    QTest::newRow("status line") << true;
    QTest::newRow("line added directly") << false;
}

// Every line of the status list goes through the cap, selected or not.
void TestMainWindow::statusListHoldsAtMost201Lines()
{
    QFETCH(bool, selected);
    MainWindowFixture fixture;
    CbenchhostDlg& window = *fixture.window;
    const auto add = [&](const QString& line) {
        if (selected)
            window.AppendStatusLine(line);
        else
            window.addLine(IDC_STATUS_LIST, line);
    };
    // The startup lines are cleared so the count below starts at zero.
    window.clearList(IDC_STATUS_LIST);
    // 201 lines reach the cap without passing it.
    for (int i = 0; i < 201; ++i)
        add(QString::number(i));
    QCOMPARE(window.lineCount(IDC_STATUS_LIST), 201);
    add(QStringLiteral("alone"));
    auto* status = window.control<QListWidget>(IDC_STATUS_LIST);
    QCOMPARE(status->count(), 1);
    QCOMPARE(status->item(0)->text(), QStringLiteral("alone"));
    // Only AppendStatusLine selects the new row; addLine leaves the list with no current row.
    QCOMPARE(status->currentRow(), selected ? 0 : -1);
}

// Rows of one size, the widest line's wherever it stands: the list scrolls
// to the end of the widest line without measuring every row.
void TestMainWindow::statusListRowsTakeTheWidestLine()
{
    MainWindowFixture fixture;
    // The window is shown so the list has a real viewport and scroll range to measure.
    fixture.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));
    CbenchhostDlg& window = *fixture.window;
    auto* status = window.control<QListWidget>(IDC_STATUS_LIST);
    // The wide line is the prefix plus 120 'w' characters, far wider than the viewport.
    const QString wide = QStringLiteral("打开文件：") + QString(120, u'w');
    window.clearList(IDC_STATUS_LIST);
    window.AppendStatusLine(QStringLiteral("a"));
    window.AppendStatusLine(wide);
    window.AppendStatusLine(QStringLiteral("b"));
    // Pending layout events run so the scroll range reflects the three lines.
    QCoreApplication::processEvents();

    QVERIFY(status->uniformItemSizes());
    // The scroll maximum plus the viewport width is the rightmost pixel the view can show, which
    // must cover the wide line's advance.
    const int reach = status->horizontalScrollBar()->maximum() + status->viewport()->width();
    QVERIFY2(reach >= status->fontMetrics().horizontalAdvance(wide), qPrintable(QString::number(reach)));
    // The one-letter row is as tall as the wide row, as uniform item sizes require.
    QCOMPARE(status->visualItemRect(status->item(0)).height(), status->visualItemRect(status->item(1)).height());

    // Once the wide line is gone, the rows narrow to the widest that is left.
    window.clearList(IDC_STATUS_LIST);
    window.AppendStatusLine(QStringLiteral("a"));
    QCoreApplication::processEvents();
    // With only one short line left, the rows fit the viewport and the horizontal range drops to
    // zero.
    QCOMPARE(status->horizontalScrollBar()->maximum(), 0);
}

namespace {

// Commands issued through the window's accelerators, in order.
void RecordAcceleratorCommands(CbenchhostDlg& window, QObject* context, QList<int>& issued)
{
    // Each shortcut's object name holds its command id as decimal text; toInt yields 0 for a name
    // that is not a number.
    for (QShortcut* shortcut : window.findChildren<QShortcut*>()) {
        const int command = shortcut->objectName().toInt();
        // The list is captured by reference, so the caller must keep it alive while the shortcuts
        // can fire.
        QObject::connect(shortcut, &QShortcut::activated, context, [&issued, command] { issued.append(command); });
    }
}

// What a user can see change: status lines, boxes, dialogs, documents and programs opened.
QStringList Observable(const MainWindowFixture& fixture)
{
    // Each effect is tagged with its source so effects from different sources with the same text
    // stay apart.
    QStringList seen;
    for (int i = 0; i < fixture.window->lineCount(IDC_STATUS_LIST); ++i)
        seen << QStringLiteral("status:") + fixture.window->control<QListWidget>(IDC_STATUS_LIST)->item(i)->text();
    for (const QString& text : fixture.desktop.messageTexts())
        seen << QStringLiteral("box:") + text;
    for (const QString& title : fixture.desktop.fileDialogTitles())
        seen << QStringLiteral("file dialog:") + title;
    for (const QString& document : fixture.desktop.openedDocuments())
        seen << QStringLiteral("document:") + document;
    for (const QString& program : fixture.desktop.startedPrograms())
        seen << QStringLiteral("program:") + program;
    // The visible and editing flags appear in every snapshot, so they cancel out unless the key
    // changed them.
    seen << QStringLiteral("visible:%1").arg(fixture.window->isVisible());
    seen << QStringLiteral("editing:%1").arg(fixture.window->menuAction(ID_ALLOW_EDIT)->isChecked());
    return seen;
}

}  // namespace

void TestMainWindow::acceleratorReachesItsCommand_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("command");
    // Each row gives the key, its modifiers, the one command it must issue and the new snapshot
    // lines, sorted, since the test sorts what it finds.
    QTest::addColumn<QStringList>("effects");  // what appears beyond what was there
    // With the shell failing, F4 records the document it tried to open and then a box.
    QTest::newRow("F4 opens the manual") << int(Qt::Key_F4) << int(Qt::NoModifier) << 32809
                                         << QStringList{"box:无法找到使用手册！", "document:Manual/MorvikGang-4使用手册.pdf"};
    QTest::newRow("F11 answers upload") << int(Qt::Key_F11) << int(Qt::NoModifier) << 32819
                                        << QStringList{"box:不支持当前操作！"};
    // These keys reach their commands, but the commands change nothing a user sees.
    QTest::newRow("F5 does nothing") << int(Qt::Key_F5) << int(Qt::NoModifier) << 32790 << QStringList{};
    QTest::newRow("F12 does nothing") << int(Qt::Key_F12) << int(Qt::NoModifier) << 32791 << QStringList{};
    QTest::newRow("Ctrl+C does nothing") << int(Qt::Key_C) << int(Qt::ControlModifier) << 32826 << QStringList{};
}

void TestMainWindow::acceleratorReachesItsCommand()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, command);
    QFETCH(QStringList, effects);
    MainWindowFixture fixture;
    // The shell fails here, so a command that opens a document also has to report the failure.
    fixture.desktop.setShellSucceeds(false);
    // The window is shown and made active so QTest key clicks reach its shortcuts.
    fixture.showActive();
    QList<int> issued;
    RecordAcceleratorCommands(*fixture.window, this, issued);
    // Baseline snapshot; only what is added after the key click counts as an effect.
    const QStringList before = Observable(fixture);
    // From a control of the window too, not only from the window itself.
    fixture.window->control(IDC_MCU_LIST)->setFocus();
    QTest::keyClick(fixture.window.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    // Exactly one command, issued once, proves the key reached just its own shortcut.
    QCOMPARE(issued, QList<int>{command});
    QStringList after = Observable(fixture);
    // removeOne takes away one copy per baseline line, so a line that appears again after the
    // click still counts.
    for (const QString& line : before)
        after.removeOne(line);
    // The fixture's directory is stripped so document paths compare as paths relative to it.
    const QString directory = QDir(fixture.directory()).path() + u'/';
    after.replaceInStrings(directory, QString());
    // Sorting makes the comparison independent of the order in which the sources are read.
    std::sort(after.begin(), after.end());
    QCOMPARE(after, effects);
    // Only F4 is expected to show the error caption; every other box uses the prompt caption.
    if (!effects.isEmpty() && effects.first().startsWith(QStringLiteral("box:")))
        QCOMPARE(fixture.desktop.messages().last().caption, command == 32809 ? QStringLiteral("错误！") : QStringLiteral("提示"));
}

void TestMainWindow::acceleratorTableMatchesItsKeys()
{
    MainWindowFixture fixture;
    // Expected key-to-command map, with keys written in QKeySequence portable text.
    const QMap<QString, int> table = {
        {"Ctrl+O", 32813}, {"Ctrl+X", 32784}, {"F5", 32790},  {"F6", 32816},     {"Ctrl+C", 32826},
        {"Ctrl+B", 32814}, {"Ctrl+S", 32815}, {"F7", 32817},  {"F8", 32775},     {"F9", 32781},
        {"F10", 32818},    {"F11", 32819},    {"F12", 32791}, {"F1", 32821},     {"F2", 32792},
        {"F3", 32820},     {"F4", 32809},     {"Ctrl+V", 32822}, {"Ctrl+W", 32823},
    };
    QMap<QString, int> built;
    for (const QShortcut* shortcut : fixture.window->findChildren<QShortcut*>()) {
        const QString key = shortcut->key().toString(QKeySequence::PortableText);
        // No key sequence may be bound to two shortcuts.
        QVERIFY2(!built.contains(key), qPrintable(key));
        built.insert(key, shortcut->objectName().toInt());
        // Window context lets a shortcut fire while any child has focus, which the accelerator
        // test relies on.
        QCOMPARE(shortcut->context(), Qt::WindowShortcut);
    }
    // Comparing whole maps catches both missing and extra shortcuts.
    QCOMPARE(built, table);
}

// Each entry with its text and its status tip, the prompt of its command's
// string; a command without a string has none.
void TestMainWindow::menuMatchesItsTable()
{
    MainWindowFixture fixture;
    struct Entry {
        int command;  // 0: separator
        QString text;
        QString tip;
    };
    // Each popup title with its entries in order; command 0 marks a separator, whose text and tip
    // go unchecked.
    const QList<QPair<QString, QList<Entry>>> table = {
        {"文件(&F)",
         {{32813, "打开文件(&O)", "打开下载文件"}, {32814, "打开qpk文件(&B)", "打开qpk文件"}, {0, {}, {}},
          {32815, "保存qpk文件(&S)", "保存qpk文件"}, {32852, "切换qpk文件型号(&C)", ""}, {0, {}, {}},
          {32784, "退出(&X)", "退出当前程序"}}},
        {"编辑(&E)", {{32849, "允许编辑(&E)", ""}}},
        {"设置(&S)",
         {{32816, "设置选项字(&O)", "选项配置"}, {32817, "设置滚动码(&R)", "滚动码配置"}, {0, {}, {}},
          {32850, "脱机烧录设置(&W)", ""}}},
        {"设备(&D)",
         {{32818, "下载数据(&D)", "下载数据"}, {32826, "上传数据(&U)", "上传数据"}, {0, {}, {}},
          {32781, "上传烧写器状态(&S)", "状态"}, {0, {}, {}}, {32821, "固件升级(&F)", "更新固件"}}},
        {"联机操作(&C)", {{32820, "读出芯片(&R)", "读出芯片内容"}}},
        {"帮助(&H)",
         {{32822, "版本信息(&I)", "查看软件本版本信息"}, {0, {}, {}}, {32809, "使用说明(&M)", "烧录器使用说明"}}},
    };
    auto* bar = fixture.window->findChild<QMenuBar*>();
    QVERIFY(bar);
    const QList<QAction*> popups = bar->actions();
    // Popups are matched by position, so their count has to agree first.
    QCOMPARE(popups.size(), table.size());
    for (qsizetype p = 0; p < table.size(); ++p) {
        QCOMPARE(popups[p]->text(), table[p].first);
        QVERIFY(popups[p]->menu());
        const QList<QAction*> entries = popups[p]->menu()->actions();
        QCOMPARE(entries.size(), table[p].second.size());
        for (qsizetype e = 0; e < entries.size(); ++e) {
            const Entry& entry = table[p].second[e];
            QCOMPARE(entries[e]->isSeparator(), entry.command == 0);
            if (entry.command == 0)
                continue;
            QCOMPARE(entries[e]->text(), entry.text);
            QCOMPARE(entries[e]->statusTip(), entry.tip);
            // The entry must be the same QAction the window hands out for its command.
            QCOMPARE(entries[e], fixture.window->menuAction(entry.command));
            QVERIFY(entries[e]->isEnabled());  // the window itself greys no menu entry
        }
    }
}

void TestMainWindow::toolbarMatchesItsTable()
{
    MainWindowFixture fixture;
    struct Button {
        int command;  // 0: separator
        QString text;
        QString tip;
    };
    // Toolbar buttons in order; unlike the menu, these compare the tool tip rather than the status
    // tip.
    const QList<Button> table = {
        {32813, "打开文件", "打开下载文件"}, {32814, "打开qpk", "打开qpk文件"}, {32815, "保存qpk", "保存qpk文件"},
        {0, {}, {}},
        {32816, "选项配置", "设置选项字"},   {32817, "滚动码", "设置滚动码"},
        {0, {}, {}},
        {32818, "下载", "下载数据"},         {32819, "上传", "上传数据"},   {32820, "读出芯片", "读出芯片"},
        {0, {}, {}},
        {32821, "固件升级", "固件升级"},     {32822, "版本信息", "版本信息"}, {32823, "删除程序", "删除程序"},
    };
    auto* toolbar = fixture.window->findChild<QToolBar*>();
    QVERIFY(toolbar);
    const QList<QAction*> actions = toolbar->actions();
    QCOMPARE(actions.size(), table.size());
    for (qsizetype i = 0; i < table.size(); ++i) {
        QCOMPARE(actions[i]->isSeparator(), table[i].command == 0);
        if (table[i].command == 0)
            continue;
        QCOMPARE(actions[i]->text(), table[i].text);
        QCOMPARE(actions[i]->toolTip(), table[i].tip);
        // The button must be the same QAction that toolbarAction returns for its command.
        QCOMPARE(actions[i], fixture.window->toolbarAction(table[i].command));
    }
}

void TestMainWindow::endsOnEscExitCommandAndEnter_data()
{
    // How the window is ended, and the dialog result that must follow.
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::newRow("Esc") << "esc" << int(QDialog::Rejected);
    QTest::newRow("Ctrl+X") << "ctrl+x" << int(QDialog::Rejected);
    QTest::newRow("exit menu entry") << "menu" << int(QDialog::Rejected);
    QTest::newRow("close box") << "close" << int(QDialog::Rejected);
    // Enter is the only way that accepts the dialog; every other way rejects it.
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
    // Each way hides the window straight away; none waits for a reply.
    QVERIFY(!window->isVisible());
    QCOMPARE(window->result(), result);
    // No box, such as a confirmation, appears on the way out.
    QVERIFY(fixture.desktop.messages().isEmpty());
}

void TestMainWindow::timerShowsDateAndTime()
{
    MainWindowFixture fixture;
    CbenchhostDlg& window = *fixture.window;
    // The timer handler is called directly instead of waiting for a timer tick.
    window.OnTimer();
    QCOMPARE(window.statusPaneText(1), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    // Only the time format is checked, since the seconds move while the test runs.
    QVERIFY(QTime::fromString(window.statusPaneText(2), QStringLiteral("HH:mm:ss")).isValid());
    // Pane 0 holds nothing but spaces, or nothing at all.
    QVERIFY(window.statusPaneText(0).trimmed().isEmpty());
}

void TestMainWindow::resizeScalesControlsByRatio()
{
    MainWindowFixture fixture;
    CbenchhostDlg& window = *fixture.window;
    // Baseline sizes, read before any OnSize call, against which the scaled geometry is compared.
    const QSize client = window.clientArea()->size();
    const QRect list = window.control(IDC_PROGRAM_LIST)->geometry();
    const QRect tabs = window.control(IDC_PAGE_TABS)->geometry();

    // Calling OnSize with the current client size gives a ratio of 1, so the geometry must not
    // move.
    window.OnSize(client.width(), client.height());  // restored: ratio 1
    QCOMPARE(window.control(IDC_PROGRAM_LIST)->geometry(), list);

    // Doubling both sides doubles the program list's position and width; its height is not
    // checked.
    window.OnSize(client.width() * 2, client.height() * 2);
    const QRect doubled = window.control(IDC_PROGRAM_LIST)->geometry();
    QCOMPARE(doubled.topLeft(), list.topLeft() * 2);
    QCOMPARE(doubled.width(), list.width() * 2);
    QCOMPARE(window.control(IDC_PAGE_TABS)->geometry(), tabs);  // outside 1000..1039
}

void TestMainWindow::boxWithoutCaptionShowsApplicationName()
{
    // A desktop built on its own, with no fixture, records the box.
    platform::ScriptedDesktop desktop;
    // No caption is passed, so the default caption is used.
    platform::messageBox(QStringLiteral("x"));
    QCOMPARE(desktop.messages().first().caption, QCoreApplication::applicationName());
    // QTEST_MAIN names the application after the test executable, which fixes the expected
    // caption.
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("tst_main_window"));
}

void TestMainWindow::everyTemplateControlExists()
{
    MainWindowFixture fixture;
    // Controls from the template that exist but start hidden.
    const QList<int> hidden = {1000, 1001, 1004, 1006, 1011, 1013, 1014, 1015, 1016, 1017, 1018, 1020, 1031,
                               1032, 1033, 1036, 1037, 1038, 1039, 1040, 1041, 1208, 1280, 1281, 1282, 1283,
                               1284, 1285, 1286};
    for (const platform::ControlRow& layout : MainWindowTemplate().controls) {
        // Controls are found by object name, their template id in decimal.
        QWidget* widget = fixture.window->findChild<QWidget*>(QString::number(layout.id));
        QVERIFY2(widget, qPrintable(QString::number(layout.id)));
        // isVisibleTo judges visibility relative to the window, so the window need not be shown.
        QCOMPARE(widget->isVisibleTo(fixture.window.get()), !hidden.contains(layout.id));
    }
    // These two controls are checked by name apart from the template rows.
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
    // mkpath creates the screenshot directory if it is missing, so save does not fail for lack of
    // it.
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    QVERIFY(fixture.window->grab().save(QStringLiteral(SCREENSHOT_DIR "/main_window.png")));
}

// QTEST_MAIN supplies main, and the moc include builds the meta-object code for the Q_OBJECT class
// declared in this file.
QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
