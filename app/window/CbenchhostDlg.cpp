/*
 * Runs the main window's plumbing: it routes command identifiers from menus, toolbar, accelerators
 * and buttons to handler methods, reaches controls by numeric identifier for the
 * platform::Controls interface, rescales controls when the client area resizes, and drives the
 * status bar's marquee, date and time. The constructor ties the template dialog's click, pick and
 * double-click signals to OnCommand and the selection handlers. It also filters the client area's
 * resize events into OnSize. Most control accessors do their widget work through
 * platform::runOnUiThread; progress goes through LatestValuePost members instead.
 */
#include "app/window/CbenchhostDlg.h"

#include "app/dialogs/CFirmwareDlg.h"
#include "app/window/HexPages.h"
#include "app/window/MainWindowTemplate.h"
#include "app/window/ToolbarIcons.h"

#include "chip/core/WorkbenchState.h"
#include "link/ProgrammerLink.h"
#include "link/TransferWorker.h"
#include "platform/UiThread.h"
#include "platform/UniformLines.h"
#include "platform/WidgetAccess.h"
#include "resources/ControlIds.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

namespace {

// The status list keeps at most 200 lines, controls 1000 to 1039 are rescaled on resize, and the
// marquee advances five characters per tick.
constexpr int kStatusListLimit = 200;
constexpr int kFirstScaledControl = 1000;
constexpr int kLastScaledControl = 1039;
constexpr int kMarqueeStep = 5;

}  // namespace

CbenchhostDlg::CbenchhostDlg(DeviceAccess access, QWidget* parent)
    : TemplateDialog(MainWindowTemplate(), parent), m_deviceAccess(std::move(access)),
      m_downloadWorker(std::make_unique<TransferWorker>()),
      m_progress(this, [this](const PostedProgress& progress) { ShowProgress(progress); }),
      m_firmwareProgress(this, [](const FirmwareProgress& progress) {
          g_FirmwareDlg.SetProgress(progress.position, progress.maximum);
      })
{
    setWindowIcon(ApplicationIcon());
    platform::KeepUniformLines(control<QListWidget>(IDC_STATUS_LIST));
    // A fixed frame with a minimise box and no maximise box.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Resize events of the client area reach eventFilter and from there OnSize.
    clientArea()->installEventFilter(this);
    BuildCommandRoutes();
    connect(this, &TemplateDialog::controlClicked, this, &CbenchhostDlg::OnCommand);
    // Every pick of the user counts, the model already selected included.
    connect(this, &TemplateDialog::entryChosen, this, [this](int id) {
        if (id == IDC_MCU_LIST)
            OnMcuSelChange();
    });
    connect(this, &TemplateDialog::controlDoubleClicked, this, [this](int id) {
        if (id == IDC_PROGRAM_CHECKSUM_LABEL)
            OnShowChecksumModes();
        else if (id == IDC_MODE_CHECKSUM_LABEL)
            OnShowAreaChecksums();
    });
}

CbenchhostDlg::~CbenchhostDlg()
{
    // A transfer still running is stopped before the controls it writes go away.
    EndTransferWorkers();
    // Closing takes the focus from the pages: no read-back into a window being destroyed.
    if (m_pageOption)
        m_pageOption->disconnect(this);
    if (m_pageData)
        m_pageData->disconnect(this);
}

int CbenchhostDlg::DoModal()
{
    // OnInitDialog's result is ignored; the window is built before exec shows it.
    OnInitDialog();
    return exec();
}

void CbenchhostDlg::BuildCommandRoutes()
{
    // Menu commands and numeric button identifiers share handlers, so a command's toolbar button,
    // menu entry and button run the same method; the table is static, and QHash::insert lets a
    // later entry replace an earlier one with the same id.
    static const struct {
        int id;
        Handler handler;
    } routes[] = {
        {1001, &CbenchhostDlg::OnOpenProgramFile},      {ID_OPEN_FILE, &CbenchhostDlg::OnOpenProgramFile},
        {1004, &CbenchhostDlg::OnDownload},             {ID_DOWNLOAD, &CbenchhostDlg::OnDownload},
        {1013, &CbenchhostDlg::OnUpload},               {ID_UPLOAD, &CbenchhostDlg::OnUpload},
        {1015, &CbenchhostDlg::OnLaunchUpdater},        {ID_FIRMWARE_UPDATE, &CbenchhostDlg::OnLaunchUpdater},
        {ID_BLANK_CHECK, &CbenchhostDlg::OnBlankCheck}, {ID_OPEN_PROJECT, &CbenchhostDlg::OnOpenProject},
        {1032, &CbenchhostDlg::OnOpenProject},          {ID_SAVE_PROJECT, &CbenchhostDlg::OnSaveProject},
        {1031, &CbenchhostDlg::OnSaveProject},          {ID_EXIT, &CbenchhostDlg::OnCancelCommand},
        {ID_CHECK_MODEL_LIST, &CbenchhostDlg::OnCheckModelList},
        {ID_QUERY_STATUS, &CbenchhostDlg::OnQueryProgrammerStatus},
        {ID_READ_CHIP, &CbenchhostDlg::OnReadChip},     {1033, &CbenchhostDlg::OnReadChip},
        {ID_ROLLING_CODE, &CbenchhostDlg::OnSetRollingCode},
        {1017, &CbenchhostDlg::OnSetRollingCode},       {ID_VERSION, &CbenchhostDlg::OnVersionInfo},
        {1039, &CbenchhostDlg::OnVersionInfo},          {ID_MANUAL, &CbenchhostDlg::OnOpenManual},
        {ID_OPTIONS, &CbenchhostDlg::OnEditOptions},    {1036, &CbenchhostDlg::OnEditOptions},
        {ID_ALLOW_EDIT, &CbenchhostDlg::OnAllowEdit},
        {IDC_MODE_PROGRAM, &CbenchhostDlg::OnChecksumModeChange},
        {IDC_MODE_PROGRAM_OPTION, &CbenchhostDlg::OnChecksumModeChange},
        {IDC_MODE_ALL, &CbenchhostDlg::OnChecksumModeChange},
        {ID_OFFLINE_SETTINGS, &CbenchhostDlg::OnOfflineSettings},
        {ID_SWITCH_PROJECT_MODEL, &CbenchhostDlg::OnSwitchProjectModel},
        {ID_DELETE_PROGRAM, &CbenchhostDlg::OnDeleteProgram}, {1041, &CbenchhostDlg::OnDeleteProgram},
    };
    for (const auto& route : routes)
        m_commandRoutes.insert(route.id, route.handler);
}

void CbenchhostDlg::OnCommand(int command)
{
    // An id with no route gives nullptr and is ignored.
    if (const Handler handler = m_commandRoutes.value(command, nullptr))
        (this->*handler)();
}

// ---- Status list -------------------------------------------------------

void CbenchhostDlg::AppendStatusLine(const QString& line)
{
    // The line is captured by copy, unlike the other setters, whose lambdas capture by reference;
    // after adding, the last line is selected.
    platform::runOnUiThread(this, [this, line] {
        QWidget* list = control(IDC_STATUS_LIST);
        platform::addCappedWidgetLine(list, kStatusListLimit, line);
        platform::selectWidgetLine(list, platform::widgetLineCount(list) - 1);
    });
}

QString CbenchhostDlg::GetLastFileName() const
{
    return g_strLastFileName;
}

// ---- Controls by identifier --------------------------------------------

QWidget* CbenchhostDlg::findControl(int id) const
{
    // Template controls come first; otherwise a child whose object name is the decimal id, such as
    // "1014", is used.
    if (QWidget* widget = control(id))
        return widget;
    return findChild<QWidget*>(QString::number(id));
}

void CbenchhostDlg::setText(int id, const QString& text)
{
    platform::runOnUiThread(this, [&] {
        // The option and data edits are drawn by their pages; while a page does not exist, the
        // text goes to the control found by id.
        if (HexPage* page = id == IDC_OPTION_TEXT ? static_cast<HexPage*>(m_pageOption)
                          : id == IDC_DATA_TEXT   ? m_pageData
                                                  : nullptr)
            page->ShowText(text);
        else
            platform::setWidgetText(findControl(id), text);
    });
}

QString CbenchhostDlg::text(int id) const
{
    QString result;
    // The result is read only after runOnUiThread returns; const is cast away because the call
    // takes a non-const window.
    platform::runOnUiThread(const_cast<CbenchhostDlg*>(this), [&] { result = platform::widgetText(findControl(id)); });
    return result;
}

void CbenchhostDlg::clearList(int id)
{
    platform::runOnUiThread(this, [&] { platform::clearWidgetList(findControl(id)); });
}

void CbenchhostDlg::addLine(int id, const QString& line)
{
    platform::runOnUiThread(this, [&] {
        if (id == IDC_STATUS_LIST)
            platform::addCappedWidgetLine(findControl(id), kStatusListLimit, line);
        else
            platform::addWidgetLine(findControl(id), line);
    });
}

void CbenchhostDlg::setListRows(int id, int rowCount, std::function<QString(int)> rowText)
{
    platform::runOnUiThread(this, [&] { platform::setWidgetRows(findControl(id), rowCount, rowText); });
}

int CbenchhostDlg::lineCount(int id) const
{
    int count = 0;
    platform::runOnUiThread(const_cast<CbenchhostDlg*>(this), [&] { count = platform::widgetLineCount(findControl(id)); });
    return count;
}

void CbenchhostDlg::selectLine(int id, int index)
{
    platform::runOnUiThread(this, [&] { platform::selectWidgetLine(findControl(id), index); });
}

int CbenchhostDlg::selectedLine(int id) const
{
    int index = -1;
    platform::runOnUiThread(const_cast<CbenchhostDlg*>(this),
                            [&] { index = platform::selectedWidgetLine(findControl(id)); });
    return index;
}

void CbenchhostDlg::setEnabled(int id, bool enabled)
{
    platform::runOnUiThread(this, [&] {
        if (QWidget* widget = findControl(id))
            widget->setEnabled(enabled);
    });
}

void CbenchhostDlg::setVisible(int id, bool visible)
{
    platform::runOnUiThread(this, [&] {
        if (QWidget* widget = findControl(id))
            widget->setVisible(visible);
    });
}

void CbenchhostDlg::setChecked(int id, bool checked)
{
    platform::runOnUiThread(this, [&] { platform::setWidgetChecked(findControl(id), checked); });
}

bool CbenchhostDlg::isChecked(int id) const
{
    bool checked = false;
    platform::runOnUiThread(const_cast<CbenchhostDlg*>(this), [&] { checked = platform::widgetChecked(findControl(id)); });
    return checked;
}

void CbenchhostDlg::postProgress(int barId, int position, int textId, const QString& text)
{
    // Progress goes through m_progress, whose callback, set in the constructor, is ShowProgress,
    // rather than through runOnUiThread.
    m_progress.post({barId, position, textId, text});
}

void CbenchhostDlg::ShowProgress(const PostedProgress& progress)
{
    platform::setWidgetProgress(findControl(progress.barId), progress.position);
    platform::setWidgetText(findControl(progress.textId), progress.text);
}

void CbenchhostDlg::setFont(int id, const QFont& font)
{
    platform::runOnUiThread(this, [&] {
        if (QWidget* widget = findControl(id))
            widget->setFont(font);
    });
}

void CbenchhostDlg::appendStatusLine(const QString& line)
{
    AppendStatusLine(line);
}

void CbenchhostDlg::enableToolbarCommand(int command, bool enabled)
{
    platform::runOnUiThread(this, [&] {
        // Commands without a toolbar action give nullptr and are skipped.
        if (QAction* action = m_toolbarActions.value(command))
            action->setEnabled(enabled);
    });
}

void CbenchhostDlg::enableMenuCommand(int command, bool enabled)
{
    platform::runOnUiThread(this, [&] {
        if (QAction* action = m_menuActions.value(command))
            action->setEnabled(enabled);
    });
}

// ---- Timer, resize, keys -----------------------------------------------

QString CbenchhostDlg::statusPaneText(int pane) const
{
    // Pane numbers outside 0 to 2, or panes not created yet, give an empty text.
    return (pane >= 0 && pane < 3 && m_statusPanes[pane]) ? m_statusPanes[pane]->text() : QString();
}

void CbenchhostDlg::OnTimer()
{
    // The offset is static, shared by every window and kept between ticks. Starting at 0, the
    // first tick shows nothing. For a 12-character marquee the pane then shows 12, 7 and 2
    // characters from the right, and the offset, having gone below 0, resets to 12.
    static int s_nMarqueeOffset = 0;
    if (s_nMarqueeOffset < 0)
        s_nMarqueeOffset = int(m_strMarquee.size());
    // All three panes are dereferenced without checks, so the status bar must be built before the
    // timer first fires.
    m_statusPanes[0]->setText(m_strMarquee.right(s_nMarqueeOffset));
    s_nMarqueeOffset -= kMarqueeStep;
    const QDateTime now = QDateTime::currentDateTime();
    m_statusPanes[1]->setText(now.toString(QStringLiteral("yyyy-MM-dd")));
    m_statusPanes[2]->setText(now.toString(QStringLiteral("HH:mm:ss")));
}

void CbenchhostDlg::OnSize(int cx, int cy)
{
    // The first resize only records the size, as there is no previous one to scale from. While
    // minimised nothing is scaled or recorded, so restoring scales from the size before
    // minimising.
    if (!isMinimized() && !m_rcPrevClient.isEmpty()) {
        for (int id = kFirstScaledControl; id <= kLastScaledControl; ++id)
            ResizeControls(cx, cy, id);
    }
    if (!isMinimized())
        m_rcPrevClient = QRect(0, 0, cx, cy);
    LayoutStatusBar(cx, cy);
}

void CbenchhostDlg::ResizeControls(int cx, int cy, int id)
{
    QWidget* widget = control(id);
    if (!widget)
        return;
    const QRect r = widget->geometry();
    // w and h are never 0 here, since OnSize calls this only with a non-empty m_rcPrevClient and
    // before replacing it with the new size.
    const int w = m_rcPrevClient.width();
    const int h = m_rcPrevClient.height();
    // Edges scale by the ratio of new to old client size: a left edge at 100 in a 500-wide area
    // becomes 120 at width 600. QRect's right and bottom are inclusive, hence the + 1 before
    // scaling and the width taken as right - left.
    const int left = r.left() * cx / w;
    const int right = (r.right() + 1) * cx / w;
    const int top = r.top() * cy / h;
    const int bottom = (r.bottom() + 1) * cy / h;
    widget->setGeometry(left, top, right - left, bottom - top);
}

bool CbenchhostDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Resizes of the client area, not of the whole window, drive OnSize; the event still passes on
    // to the base filter.
    if (watched == clientArea() && event->type() == QEvent::Resize) {
        const QSize size = static_cast<QResizeEvent*>(event)->size();
        OnSize(size.width(), size.height());
    }
    return TemplateDialog::eventFilter(watched, event);
}

void CbenchhostDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter ends the window as confirmed, after storing the controls' values.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        UpdateData(true);
        accept();
        return;
    }
    TemplateDialog::keyPressEvent(event);
}

// m_nChecksumMode is read from, or written back to, the checksum-mode radios through
// IDC_MODE_PROGRAM; true stores the controls into the member.
void CbenchhostDlg::UpdateData(bool saveAndValidate)
{
    // The device state text of edit 1014 is written by the programmer link itself.
    if (saveAndValidate)
        m_nChecksumMode = checkedRadio(IDC_MODE_PROGRAM);
    else
        checkRadio(IDC_MODE_PROGRAM, m_nChecksumMode);
}
