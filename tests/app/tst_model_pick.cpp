#include "MainWindowFixture.h"
#include "ModalWatch.h"

#include "app/dialogs/CPackagingDlg.h"
#include "app/project/ProjectFileFormat.h"
#include "chip/core/ChipSettings.h"
#include "protocol/Protocol.h"
#include "protocol/ReadBackProtocol.h"
#include "resources/ControlIds.h"
#include "tests/support/DialogDriving.h"

#include <QAbstractItemView>
#include <QComboBox>

namespace {

const QString kConfigureDone = QStringLiteral("配置烧录器成功！请打开烧录文件并下载至烧录器！");
const QString kBusy = QStringLiteral("烧录器正忙，请等待当前操作结束！");

// The configure-only download has ended and the toolbar and MCU list are back.
bool Idle(CbenchhostDlg& window)
{
    return !window.downloadRunning() && window.toolbarAction(ID_DOWNLOAD)->isEnabled()
           && window.control(IDC_MCU_LIST)->isEnabled();
}

// A user's Enter on the opened list, on the entry it shows.
void PressEnterOnOpenedList(QComboBox* list)
{
    list->showPopup();
    QAbstractItemView* view = list->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    QTest::keyClick(view, Qt::Key_Return);
    QVERIFY2(!view->window()->isVisible(), "the list stayed open");
}

void ChooseModel(CbenchhostDlg& window, const QString& model)
{
    auto* list = window.control<QComboBox>(IDC_MCU_LIST);
    ChooseEntry(list, list->findText(model));
}

}  // namespace

class TestModelPick : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetWindowGlobals(); }

    // With a programmer attached, choosing the model already selected sends
    // its configuration again: the package dialog, the blank images and the
    // configure-only download, the image number back at 0.
    void aRepickConfiguresTheProgrammerAgain_data()
    {
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("click in the opened list") << false;
        QTest::newRow("Enter on the opened list") << true;
    }

    void aRepickConfiguresTheProgrammerAgain()
    {
        QFETCH(bool, byEnter);
        auto programmer = std::make_shared<sim::SimProgrammer>();
        MainWindowFixture fixture(QStringLiteral(FIXTURES_DIR "/download/MCU_TYPEDATA.xml"), programmer);
        CbenchhostDlg& window = *fixture.window;
        fixture.showActive();
        ModalWatch packaging(
            [](platform::TemplateDialog& dialog) { ClickControl(dialog.control(CPackagingDlg::IDC_OK)); });
        ChooseModel(window, QStringLiteral("ONEPKG"));
        QTRY_COMPARE_WITH_TIMEOUT(StatusLines(window).count(kConfigureDone), 1, kEventWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(Idle(window), kEventWaitMs);
        // Since then a program was loaded and sent.
        g_OfflineSettings.m_nImageNumber = 3;
        g_pChip->ProgramImage()[0] = 0x12;
        sim::SimState state = programmer->state();
        state.imageSlots[0].program = QByteArray(100, '\x12');
        programmer->setState(state);

        auto* list = window.control<QComboBox>(IDC_MCU_LIST);
        if (byEnter)
            PressEnterOnOpenedList(list);
        else
            ChooseEntry(list, list->currentIndex());
        QTRY_COMPARE_WITH_TIMEOUT(StatusLines(window).count(kConfigureDone), 2, kEventWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(Idle(window), kEventWaitMs);

        QCOMPARE(packaging.titles, QStringList({"芯片封装选择", "芯片封装选择"}));
        QCOMPARE(window.text(IDC_MCU_LIST), QStringLiteral("ONEPKG"));
        QCOMPARE(g_OfflineSettings.m_nImageNumber, 0u);
        QCOMPARE(g_pChip->ProgramImage()[0], std::uint8_t(0xFF));
        QCOMPARE(programmer->state().imageSlots[0].program, QByteArray(100, '\xFF'));
        QVERIFY(fixture.desktop.messages().isEmpty());
    }

    // While a firmware update holds the programmer, in its bootloader wait as
    // in its image, a model picked in the list and a project opened get the
    // busy box and change nothing.
    void refusedWhileTheFirmwareIsUpdated_data()
    {
        QTest::addColumn<bool>("inImage");
        QTest::addColumn<bool>("openProject");
        QTest::newRow("bootloader wait, pick") << false << false;
        QTest::newRow("bootloader wait, project") << false << true;
        QTest::newRow("image, pick") << true << false;
        QTest::newRow("image, project") << true << true;
    }

    void refusedWhileTheFirmwareIsUpdated()
    {
        QFETCH(bool, inImage);
        QFETCH(bool, openProject);
        MainWindowFixture fixture;
        CbenchhostDlg& window = *fixture.window;
        fixture.showActive();
        fixture.window->setFirmwareUpdateTimeouts({kEventWaitMs, kEventWaitMs});
        // A project of another model, then the model of the window.
        ChooseModel(window, QStringLiteral("VQ21503"));
        const QString project = QDir(fixture.directory()).filePath(QStringLiteral("other.qpk"));
        QFile file(project);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(BuildProjectFile(*g_pChip, false, ProjectSecrets::FromSettings()).bytes);
        file.close();
        ChooseModel(window, QStringLiteral("VQ1302"));
        g_OfflineSettings.m_nImageNumber = 3;

        auto programmer = std::make_shared<sim::SimProgrammer>();
        sim::SimState state = programmer->state();
        state.identity = inImage ? sim::SimIdentity::Bootloader : sim::SimIdentity::Current;
        state.bootloader.returnsAfterRestart = false;  // the wait for its return lasts
        programmer->setState(state);
        // Mid-image, the programmer keeps its answer to the image back.
        if (inImage)
            InjectFault(*programmer, {sim::FaultKind::HeldReply,
                                      sim::CommandId{protocol::kClassReadBack, protocol::kCodeFirmwareImage}});
        fixture.bus->attach(programmer);
        QTRY_VERIFY_WITH_TIMEOUT(g_bDeviceAttached == 1 && g_bStatusRefreshed == 1, kEventWaitMs);
        QVERIFY(window.StartFirmwareUpdate());
        if (inImage)
            QTRY_COMPARE_WITH_TIMEOUT(programmer->readsWaiting(), 1, kEventWaitMs);
        else
            QTRY_COMPARE_WITH_TIMEOUT(g_bDeviceAttached.load(), 0, kEventWaitMs);
        fixture.desktop.clear();

        if (openProject) {
            fixture.desktop.queueFileName(project);
            window.OnCommand(ID_OPEN_PROJECT);
        } else {
            ChooseModel(window, QStringLiteral("VQ21503"));
        }

        QCOMPARE(fixture.desktop.messageTexts(), QStringList{kBusy});
        QVERIFY(fixture.desktop.fileDialogTitles().isEmpty());
        QCOMPARE(window.text(IDC_MCU_LIST), QStringLiteral("VQ1302"));
        QCOMPARE(g_pChip->m_strModel, QStringLiteral("VQ1302"));
        QCOMPARE(g_strSelectedModel, QStringLiteral("VQ1302"));
        QCOMPARE(g_OfflineSettings.m_nImageNumber, 3u);
        QCOMPARE(g_bFileLoaded.load(), 0);
        QVERIFY(window.firmwareUpdateRunning());
    }
};

QTEST_MAIN(TestModelPick)
#include "tst_model_pick.moc"
