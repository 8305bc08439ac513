#pragma once

#include "app/update/UpdateServer.h"

#include "app/window/DeviceChoice.h"
#include "link/FirmwareUpdate.h"
#include "link/TransferWorker.h"
#include "link/DownloadSnapshot.h"
#include "platform/Controls.h"
#include "platform/TemplateDialog.h"
#include "platform/UiThread.h"

#include <QHash>
#include <QRect>
#include <QString>

#include <memory>
#include <optional>

class QAction;
class QLabel;
class QMenuBar;
class QStatusBar;
class QTimer;
class QToolBar;
class COptionDlg;
class CEepromDlg;
class ProgrammerLink;
class BaseChip;
struct ReadBackRequest;
struct ReadBackAreas;

// The main window: menu, toolbar, program listing, status list, checksum
// panel, option and data pages, programmer information and status bar.
class CbenchhostDlg : public platform::TemplateDialog, public platform::Controls {
    Q_OBJECT
public:
    // Reaches programmers through `access`: USB, or the simulator when the settings say so.
    explicit CbenchhostDlg(DeviceAccess access = CreateDeviceAccess(platform::settings()), QWidget* parent = nullptr);
    ~CbenchhostDlg() override;

    // Builds the working window; run once before it is first shown.
    bool OnInitDialog();
    // OnInitDialog, then the modal run.
    int DoModal();

    void AppendStatusLine(const QString& line);
    QString GetLastFileName() const;

    // Runs the command of a menu entry, toolbar button, accelerator or button.
    void OnCommand(int command);

    // Opens a project file from its contents, as the open command does after reading it.
    void OpenProjectBytes(const QString& path, const QByteArray& bytes);

    QAction* menuAction(int command) const { return m_menuActions.value(command); }
    QAction* toolbarAction(int command) const { return m_toolbarActions.value(command); }
    QStatusBar* statusBar() const { return m_statusBar; }
    QString statusPaneText(int pane) const;

    // Controls by identifier: template controls and the pages' edits.
    void setText(int id, const QString& text) override;
    QString text(int id) const override;
    void clearList(int id) override;
    void addLine(int id, const QString& line) override;
    void setListRows(int id, int rowCount, std::function<QString(int)> rowText) override;
    int lineCount(int id) const override;
    void selectLine(int id, int index) override;
    int selectedLine(int id) const override;
    void setEnabled(int id, bool enabled) override;
    using QDialog::setVisible;
    void setVisible(int id, bool visible) override;
    void setChecked(int id, bool checked) override;
    bool isChecked(int id) const override;
    void postProgress(int barId, int position, int textId, const QString& text) override;
    void setFont(int id, const QFont& font) override;
    void appendStatusLine(const QString& line) override;
    void enableToolbarCommand(int command, bool enabled) override;
    void enableMenuCommand(int command, bool enabled) override;

    void OnTimer();
    void OnSize(int cx, int cy);

    // Sizes list and checksum-mode radios of the current chip.
    void ShowMcuSizes();
    // 2 greys the toolbar and the MCU list for a transfer; 0 restores them.
    void SetBusy(int state);
    // A download has not ended yet: its worker runs, or the toolbar is not back.
    bool downloadRunning() const;

    // Starts the firmware update on a worker; false (after the busy box)
    // while a transfer runs.
    bool StartFirmwareUpdate();
    void setFirmwareUpdateTimeouts(const FirmwareUpdateTimeouts& timeouts) { m_firmwareTimeouts = timeouts; }
    void setUpdateServerTimeouts(const UpdateServerTimeouts& timeouts) { m_updateServerTimeouts = timeouts; }
    bool firmwareUpdateRunning() const { return m_firmwareWorker.isRunning(); }
    // A read-back or firmware update runs.
    bool transferRunning() const { return m_readChipWorker.isRunning() || m_firmwareWorker.isRunning(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Handler = void (CbenchhostDlg::*)();

    void BuildCommandRoutes();
    void CreateMenu();
    void CreateAccelerators();
    void CreateToolbar();
    void LoadCatalogueIntoMcuList();
    void CreateFonts();
    void SearchProgrammer();
    void OnProgrammerModelSelected();
    // ShowMcuSizes, or for a model without chip class an empty sizes list and a status line.
    void ShowSelectedChip();
    // The MCU list back on the selected model, after a refused pick.
    void ShowSelectedModelInList();
    bool FindProgrammer();
    void ReadPageBack(bool optionPage);
    void CreateStatusBar();
    void LayoutStatusBar(int clientWidth, int clientHeight);
    void CreateToolTips();
    void CreatePages();
    void ApplyControlColours();
    void ResizeControls(int cx, int cy, int id);
    void UpdateData(bool saveAndValidate);
    QWidget* findControl(int id) const;
    // Adds a line to the status list, after emptying a list of more than 200 lines.

    struct PostedProgress {
        int barId;
        int position;
        int textId;
        QString text;
    };
    void ShowProgress(const PostedProgress& progress);
    // The firmware image's progress: reports sent of all.
    struct FirmwareProgress {
        int position;
        int maximum;
    };

    // Command handlers.
    void OnCancelCommand();
    void OnOpenProgramFile();
    void OnOpenProject();
    void OnSaveProject();
    void OnSwitchProjectModel();
    void OnAllowEdit();
    void OnEditOptions();
    void OnSetRollingCode();
    void OnOfflineSettings();
    void OnDownload();
    void OnUpload();
    void OnQueryProgrammerStatus();
    void OnLaunchUpdater();
    void OnReadChip();
    void OnVersionInfo();
    void OnOpenManual();
    void OnDeleteProgram();
    void OnBlankCheck();
    void OnCheckModelList();
    void OnMcuSelChange();
    void OnShowChecksumModes();
    void OnShowAreaChecksums();
    void OnChecksumModeChange();
    void OnCheckUpdate();

    // `chip` is the generation of the chip object the read-back is for.
    TransferEnding ReadChipThreadProc(const ReadBackRequest& request, std::uint64_t chip);
    void ShowReadBack(const ReadBackAreas& areas, std::uint64_t chip);
    TransferEnding FirmwareUpdateThreadProc(const FirmwareImage& image);
    void ShowFirmwareDialog();
    // One firmware dialog at a time: no offer while one is open or an update runs.
    bool FirmwareDialogInUse() const;
    std::uint32_t LocalFirmwareVersion();
    void OfferNewRelease(const QUrl& server);
    static bool DataPresentOrTell();
    // The package dialog, then the configure-only download with blank images.
    void ConfigureOnlyDownload();
    // The download's snapshot; none after the refusal box.
    std::optional<DownloadSnapshot> TakeSnapshot(int mode);
    void StartDownloadWorker(DownloadSnapshot snapshot);
    TransferEnding DownloadThreadProc(const DownloadSnapshot& snapshot);

    QHash<int, Handler> m_commandRoutes;
    QHash<int, QAction*> m_menuActions;
    QHash<int, QAction*> m_toolbarActions;
    QMenuBar* m_menu = nullptr;
    QToolBar* m_toolBar = nullptr;
    QStatusBar* m_statusBar = nullptr;
    QLabel* m_statusPanes[3] = {};
    int m_nStatusPaneWidth[3] = {};
    QString m_strMarquee;
    QTimer* m_timer = nullptr;
    QRect m_rcPrevClient;
    COptionDlg* m_pageOption = nullptr;
    CEepromDlg* m_pageData = nullptr;
    DeviceAccess m_deviceAccess;  // handed to the link at initialisation
    std::unique_ptr<ProgrammerLink> m_link;

    QString m_strFilePath;
    int m_nChecksumMode = 0;
    FirmwareUpdateTimeouts m_firmwareTimeouts;
    UpdateServerTimeouts m_updateServerTimeouts;
    TransferWorker m_readChipWorker;
    TransferWorker m_firmwareWorker;
    std::unique_ptr<TransferWorker> m_downloadWorker;
    platform::LatestValuePost<PostedProgress> m_progress;
    platform::LatestValuePost<FirmwareProgress> m_firmwareProgress;
};
