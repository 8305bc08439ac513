// The main window's initialisation, in its order.
#include "app/window/CbenchhostApp.h"
#include "app/window/CbenchhostDlg.h"
#include "app/window/HexPages.h"
#include "app/window/MainWindowMenus.h"
#include "app/window/ToolbarIcons.h"

#include "chip/catalogue/McuTypeCatalog.h"
#include "chip/core/Crc.h"
#include "chip/core/WorkbenchState.h"
#include "link/ProgrammerLink.h"
#include "platform/Fonts.h"
#include "platform/UiThread.h"
#include "resources/ControlIds.h"

#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>

namespace {

// The marquee pane starts as this many blanks.
constexpr int kMarqueeLength = 134;
constexpr int kToolbarImageSize = 16;
// Tool buttons are held at 40 pixels square around 16-pixel icons.
constexpr int kToolbarButtonSize = 40;

const char* const kUsageNotices[] = {
    "*****************机台使用注意事项：****************",
    "请注意！！！一拖四烧录器工作方式为四工位同时进行！！！",
    "请注意！！！使用多工位机台时，请设置各个工位为同放同取",
    "请注意！！！一放一取易导致烧录出错",
};

// One font choice: face, height, weight and italic, applied to every control id listed.
struct FontUse {
    const char* face;
    int height;
    int weight;
    bool italic;
    QList<int> controls;
};

}  // namespace

// The steps depend on their order: CreatePages copies the program list's font, so CreateFonts must
// come first. SearchProgrammer moves m_deviceAccess into the link, so it can build the link only
// once.
bool CbenchhostDlg::OnInitDialog()
{
    // The client rectangle is recorded before any bars are added.
    m_rcPrevClient = clientArea()->rect();
    setWindowTitle(QStringLiteral("MorvikGang-4 ") + g_strSoftwareVersion);
    CreateMenu();
    CreateAccelerators();
    CreateToolbar();
    LoadCatalogueIntoMcuList();
    CreateFonts();
    SearchProgrammer();
    UpdateData(false);
    CreateStatusBar();
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &CbenchhostDlg::OnTimer);
    m_timer->start(1000);
    CreateToolTips();
    CreatePages();
    ApplyControlColours();
    BuildCrc32Table();
    BuildCrc16Table();
    // Queued, so OnCheckUpdate runs only after OnInitDialog has returned and the event loop
    // handles it.
    QMetaObject::invokeMethod(this, &CbenchhostDlg::OnCheckUpdate, Qt::QueuedConnection);
    // The usage notices are appended last, after the status bar exists.
    for (const char* notice : kUsageNotices)
        AppendStatusLine(QString::fromUtf8(notice));
    return true;
}

void CbenchhostDlg::CreateMenu()
{
    m_menu = new QMenuBar(this);
    for (const MenuPopup& popup : MainMenu()) {
        QMenu* menu = m_menu->addMenu(popup.title);
        for (const MenuEntry& entry : popup.entries) {
            // A command of 0 marks a separator.
            if (entry.command == 0) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(entry.text);
            // The status tip is the first line of the command's prompt; toolbar tooltips use its
            // second line.
            action->setStatusTip(CommandPrompt(entry.command).section('\n', 0, 0));
            const int command = entry.command;
            // Every menu entry is routed through OnCommand with its id.
            connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
            m_menuActions.insert(command, action);
        }
    }
    // Only the allow-edit entry is checkable; OnAllowEdit keeps its mark in step with the pages.
    m_menuActions.value(ID_ALLOW_EDIT)->setCheckable(true);
    setMenuBar(m_menu);
}

void CbenchhostDlg::CreateAccelerators()
{
    for (const Accelerator& accelerator : MainAccelerators()) {
        auto* shortcut = new QShortcut(accelerator.key, this);
        // WindowShortcut makes the keys work anywhere in this window; the hex edits take them
        // first through ShortcutOverride.
        shortcut->setContext(Qt::WindowShortcut);
        const int command = accelerator.command;
        shortcut->setObjectName(QString::number(command));  // named by its command, as controls by their id
        connect(shortcut, &QShortcut::activated, this, [this, command] { OnCommand(command); });
    }
}

void CbenchhostDlg::CreateToolbar()
{
    m_toolBar = new QToolBar(clientArea());
    m_toolBar->setObjectName(QStringLiteral("59392"));  // 0xE800
    m_toolBar->setMovable(true);
    m_toolBar->setIconSize(QSize(kToolbarImageSize, kToolbarImageSize));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (const ToolbarButton& button : MainToolbar()) {
        if (button.command == 0) {
            m_toolBar->addSeparator();
            continue;
        }
        // Each toolbar action has its icon looked up by its command.
        QAction* action = m_toolBar->addAction(ToolbarIcon(button.command), button.text);
        action->setToolTip(CommandPrompt(button.command).section('\n', 1, 1));
        const int command = button.command;
        connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
        m_toolbarActions.insert(command, action);
        // widgetForAction gives the tool button, which then gets its minimum size.
        if (QWidget* widget = m_toolBar->widgetForAction(action))
            widget->setMinimumSize(kToolbarButtonSize, kToolbarButtonSize);
    }
    // The toolbar is placed by hand at the top of the client area, across its full width.
    m_toolBar->setGeometry(0, 0, clientArea()->width(), m_toolBar->sizeHint().height());
    m_toolBar->show();
    // The product label is raised above the toolbar so that it stays visible where the two
    // overlap.
    control(IDC_PRODUCT_LABEL)->raise();

    // The transfer commands start disabled.
    for (int command : {ID_DOWNLOAD, ID_UPLOAD, ID_READ_CHIP, ID_DELETE_PROGRAM})
        m_toolbarActions.value(command)->setEnabled(false);
}

void CbenchhostDlg::LoadCatalogueIntoMcuList()
{
    LoadMcuTypeCatalog(GetWorkingDirectory());
    auto* list = control<QComboBox>(IDC_MCU_LIST);
    const QSignalBlocker blocker(list);  // filling is no choice of the user
    // Rows are added in catalogue order, so a combo index is a catalogue row.
    for (int row = 0; row < g_nMcuTypeCount; ++row)
        list->addItem(g_McuTypeCatalog.text(MCU_Model, row));
    // No model is selected at the start.
    list->setCurrentIndex(-1);
}

void CbenchhostDlg::CreateFonts()
{
    const FontUse fonts[] = {
        {"Calibri", 40, 700, true, {IDC_PRODUCT_LABEL}},
        {"Arialt", 14, 700, false, {1020, 1019, 1027, 1021, 1022, 1007, 1037, IDC_PAGE_TABS}},
        {"微软", 16, 600, false, {IDC_MCU_LIST, IDC_DEVICE_STATE, IDC_PERCENT, IDC_PERCENT_SIGN, IDC_PROGRAM_CHECKSUM,
                                IDC_OPTION_CHECKSUM, IDC_TOTAL_CHECKSUM, IDC_CHECK_CODE, IDC_DATA_CHECKSUM,
                                IDC_MODE_CHECKSUM, IDC_MODE_CHECK_CODE}},
        {"微软", 14, 600, false, {IDC_PROGRAM_CHECKSUM_LABEL, IDC_OPTION_CHECKSUM_LABEL, IDC_TOTAL_CHECKSUM_LABEL,
                                IDC_CHECK_CODE_LABEL, IDC_DATA_CHECKSUM_LABEL, IDC_MODE_CHECKSUM_LABEL,
                                IDC_MODE_CHECK_CODE_LABEL}},
        {"新宋体", 16, 500, false, {IDC_PROGRAM_LIST, IDC_OPTION_WORD_LIST, IDC_OPTION_TEXT, IDC_DATA_TEXT}},
    };
    for (const FontUse& use : fonts) {
        const QFont font = platform::makeFont(QString::fromUtf8(use.face), use.height, use.weight, use.italic);
        for (int id : use.controls) {
            // findControl may return null, so ids with no control are skipped rather than failing.
            if (QWidget* widget = findControl(id))
                widget->setFont(font);
        }
    }
}

// Searches and checks the programmer, then follows its arrivals and removals.
void CbenchhostDlg::SearchProgrammer()
{
    ProgrammerLink::Hooks hooks;
    // Only modelSelected is moved onto the UI thread; the other hooks run on whatever thread the
    // link calls them from.
    hooks.modelSelected = [this] { platform::runOnUiThread(this, [this] { OnProgrammerModelSelected(); }); };
    hooks.localFirmwareVersion = [this] { return LocalFirmwareVersion(); };
    hooks.showFirmwareDialog = [this] { ShowFirmwareDialog(); };
    hooks.firmwareDialogInUse = [this] { return FirmwareDialogInUse(); };
    // The link takes ownership of the device access built earlier.
    m_link = std::make_unique<ProgrammerLink>(*this, std::move(m_deviceAccess), std::move(hooks));
    m_link->StartupSearch();
}

void CbenchhostDlg::CreateStatusBar()
{
    m_statusBar = new QStatusBar(clientArea());
    m_statusBar->setObjectName(QStringLiteral("59393"));  // 0xE801
    m_statusBar->setSizeGripEnabled(false);
    // These strings serve only to measure the panes' reference widths; the second and third are
    // the same text.
    const QString indicators[] = {QStringLiteral("状态栏消息"), QStringLiteral("状态栏时间"),
                                  QStringLiteral("状态栏时间")};
    for (int pane = 0; pane < 3; ++pane) {
        m_statusPanes[pane] = new QLabel(m_statusBar);
        m_statusPanes[pane]->setFrameShape(QFrame::Panel);
        m_statusPanes[pane]->setFrameShadow(QFrame::Sunken);
        // Each width is measured in the pane's own font.
        m_nStatusPaneWidth[pane] = m_statusPanes[pane]->fontMetrics().horizontalAdvance(indicators[pane]);
        // Only the third pane stretches.
        m_statusBar->addWidget(m_statusPanes[pane], pane == 2 ? 1 : 0);
    }
    m_strMarquee = QString(kMarqueeLength, QLatin1Char(' '));
    m_statusPanes[0]->setText(m_strMarquee);
    const QDateTime now = QDateTime::currentDateTime();
    m_statusPanes[1]->setText(now.toString(QStringLiteral("yyyy-MM-dd")));
    m_statusPanes[2]->setText(now.toString(QStringLiteral("HH:mm:ss")));
    LayoutStatusBar(clientArea()->width(), clientArea()->height());
    m_statusBar->show();
}

void CbenchhostDlg::LayoutStatusBar(int clientWidth, int clientHeight)
{
    // Nothing is laid out before the status bar exists or while the client area has no width.
    if (!m_statusBar || clientWidth == 0)
        return;
    // The first pane takes the width left after the two reference widths and 40 pixels, never
    // below 0. The second pane is sized from the third reference width plus 30.
    m_statusPanes[0]->setFixedWidth(qMax(0, clientWidth - m_nStatusPaneWidth[1] - m_nStatusPaneWidth[2] - 40));
    m_statusPanes[1]->setFixedWidth(m_nStatusPaneWidth[2] + 30);
    m_statusPanes[2]->setMinimumWidth(0);
    const int height = m_statusBar->sizeHint().height();
    // The bar sits at the bottom of the client area at its hinted height.
    m_statusBar->setGeometry(0, clientHeight - height, clientWidth, height);
}

void CbenchhostDlg::CreateToolTips()
{
    static const struct {
        int id;
        const char* tip;
    } tips[] = {
        {1001, "浏览文件"}, {1006, "保存bin文件"}, {1032, "打开qpk文件"}, {1031, "保存qpk文件"},
        {1004, "下载"},     {1013, "上传"},        {1016, "打开固件文件"}, {1015, "固件更新"},
        {1000, "查找设备"}, {1017, "设置滚动码"},  {1033, "读出芯片"},     {1036, "选项设定"},
        {1039, "版本信息"}, {1041, "删除程序"},
    };
    // Unlike CreateFonts, every id here goes through control().
    for (const auto& tip : tips)
        control(tip.id)->setToolTip(QString::fromUtf8(tip.tip));
    // The palette is global, so every tooltip in the application shows blue text on white.
    QPalette palette = QToolTip::palette();
    palette.setColor(QPalette::ToolTipText, QColor(0, 0, 255));
    palette.setColor(QPalette::ToolTipBase, Qt::white);
    QToolTip::setPalette(palette);
}

void CbenchhostDlg::CreatePages()
{
    auto* tabs = control<QTabWidget>(IDC_PAGE_TABS);
    m_pageOption = new COptionDlg(tabs);
    m_pageData = new CEepromDlg(tabs);
    // The page edits copy the program list's font, which CreateFonts set earlier.
    const QFont listing = control(IDC_PROGRAM_LIST)->font();
    m_pageOption->edit()->setFont(listing);
    m_pageData->edit()->setFont(listing);
    tabs->addTab(m_pageOption, QStringLiteral("选项区"));
    tabs->addTab(m_pageData, QStringLiteral("数据区"));
    tabs->setCurrentIndex(0);  // the tab widget shows the page of the selected tab
    // When a page's edit loses the focus, that page is read back into its image.
    connect(m_pageOption, &HexPage::editFocusLost, this, [this] { ReadPageBack(true); });
    connect(m_pageData, &HexPage::editFocusLost, this, [this] { ReadPageBack(false); });
}

void CbenchhostDlg::ApplyControlColours()
{
    // Both Text and WindowText are set so that edit-like and label-like controls both take the
    // colour; a white background also needs auto-fill so that labels paint it.
    const auto colour = [this](int id, const QColor& text, bool whiteBackground) {
        QWidget* widget = control(id);
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Text, text);
        palette.setColor(QPalette::WindowText, text);
        if (whiteBackground) {
            palette.setColor(QPalette::Base, Qt::white);
            palette.setColor(QPalette::Window, Qt::white);
            widget->setAutoFillBackground(true);
        }
        widget->setPalette(palette);
    };
    colour(IDC_STATUS_LIST, QColor(125, 15, 12), true);
    colour(IDC_PROGRAMMER_INFO, QColor(0, 0, 155), true);
    colour(IDC_PERCENT, QColor(255, 0, 0), true);
    colour(IDC_PERCENT_SIGN, QColor(255, 0, 0), true);
    // The checksum labels get the colour without a white background.
    for (int id : {IDC_OPTION_CHECKSUM_LABEL, IDC_PROGRAM_CHECKSUM_LABEL, IDC_CHECK_CODE_LABEL, IDC_TOTAL_CHECKSUM_LABEL,
                   IDC_DATA_CHECKSUM_LABEL, IDC_MODE_CHECKSUM_LABEL, IDC_MODE_CHECK_CODE_LABEL})
        colour(id, QColor(20, 100, 155), false);
}
