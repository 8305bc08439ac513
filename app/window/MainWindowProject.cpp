// Saving and opening project files, and switching the loaded data to another model.
#include "app/window/CbenchhostDlg.h"
#include "app/dialogs/CqpkDlg.h"
#include "app/dialogs/Csaveas_qpkDlg.h"
#include "app/project/ProjectFileFormat.h"
#include "app/project/ProjectModels.h"
#include "platform/CappedFileRead.h"
#include "platform/SaveFileCommit.h"

#include "chip/catalogue/McuTypeCatalog.h"
#include "chip/core/BaseChip.h"
#include "chip/core/ChipClassTable.h"
#include "chip/core/ChipFactory.h"
#include "chip/core/LoadedDataType.h"
#include "chip/core/WorkbenchState.h"
#include "chip/loaders/OpenFileFilter.h"
#include "link/TransferLock.h"
#include "platform/Desktop.h"
#include "resources/ControlIds.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

using platform::MessageAnswer;
using platform::MessageButtons;

namespace {

const QString kError = QStringLiteral("错误！");
const QString kNotice = QStringLiteral("提示");
const QString kProtectedExtension = QStringLiteral("qpz");
const QString kPlainExtension = QStringLiteral("qpk");
const QString kMalformedProject = QStringLiteral("项目文件已损坏或格式不符！");
const QString kUnsupportedModel = QStringLiteral("不支持的IC型号！");
const QString kModelWithoutClass = QStringLiteral("所选MCU类型暂不支持！");
const QString kCrcWarning = QStringLiteral("源文件CRC校验错误！请核对校验码并谨慎操作！");
const QString kProtectedListing =
    QStringLiteral("qpz文件已打开，请下载至烧录器进行烧录。每次下载qpz文件至烧录器后，可脱机烧录10次。");

// The protected type goes by the extension, in any case.
bool IsProtectedProjectPath(const QString& path)
{
    return QFileInfo(path).suffix().compare(kProtectedExtension, Qt::CaseInsensitive) == 0;
}

// The path a save writes: a name without extension takes the default one; while a
// protected project is loaded the name always ends in the protected extension.
QString ProjectSavePath(const QString& chosen, bool protectedLoaded)
{
    const QFileInfo info(chosen);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString stem = dot < 0 ? name : name.left(dot);
    const QString extension = dot < 0 ? QString() : name.mid(dot + 1);
    QString chosenExtension = extension.isEmpty() ? kPlainExtension : extension;
    if (protectedLoaded && chosenExtension.compare(kProtectedExtension, Qt::CaseInsensitive) != 0)
        chosenExtension = kProtectedExtension;
    if (chosenExtension == extension)
        return chosen;
    return info.dir().filePath(stem + u'.' + chosenExtension);
}

// Writes the whole file or leaves the old one in place; the reason of a failure, else empty.
QString WriteWholeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    return CommitSaveFile(file);
}

// Reads the whole file; the reason of a failure, else empty. A file too large
// for a project stays unread, and its empty contents are refused as malformed.
QString ReadWholeFile(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    if (ReadFileUpTo(file, kMaxProjectFileBytes, bytes) == CappedRead::Failed)
        return file.errorString();
    return {};
}

// The first catalogue row of exactly this model name, -1 when none.
int CatalogueRowOf(const QString& model)
{
    for (int row = 0; row < g_nMcuTypeCount; ++row) {
        if (g_McuTypeCatalog.text(MCU_Model, row) == model)
            return row;
    }
    return -1;
}

// An image set aside while the chip is replaced.
std::vector<std::uint8_t> Copy(std::span<const std::uint8_t> image)
{
    return {image.begin(), image.end()};
}

void CopyBounded(const std::vector<std::uint8_t>& from, std::span<std::uint8_t> to)
{
    std::copy_n(from.begin(), std::min(from.size(), to.size()), to.begin());
}

}  // namespace

void CbenchhostDlg::OnSaveProject()
{
    if ((!g_bFileLoaded && !g_bReadFromChip) || !g_pChip) {
        platform::messageBox(QStringLiteral("试图保存空文件！"));
        return;
    }
    const bool protectedLoaded = g_bProtectedProject != 0;
    const QString filter = ToQtFileFilter(protectedLoaded ? QStringLiteral("qpz文件(*.qpz)|*.qpz|")
                                                          : QStringLiteral("qpk文件(*.qpk)|*.qpk|qpz文件(*.qpz)|*.qpz|"));
    const QString chosen = platform::desktop().saveFileName(QStringLiteral("另存为"), filter, QString());
    setFocus();
    if (chosen.isEmpty())
        return;
    const QString path = ProjectSavePath(chosen, protectedLoaded);
    if (path != chosen && QFileInfo::exists(path)
        && platform::messageBox(QStringLiteral("%1 已存在。\n要替换它吗？").arg(QDir::toNativeSeparators(path)),
                                QStringLiteral("确认另存为"), MessageButtons::YesNo)
               != MessageAnswer::Yes)
        return;

    const TransferGuard transfer(TransferGuard::Mode::Command);
    if (!transfer)
        return;
    const BuiltProjectFile built =
        BuildProjectFile(*g_pChip, IsProtectedProjectPath(path), ProjectSecrets::FromSettings());
    const QString failure = built.error.isEmpty() ? WriteWholeFile(path, built.bytes) : built.error;
    if (!failure.isEmpty()) {
        platform::messageBox(QStringLiteral("保存文件失败：%1\n%2").arg(QDir::toNativeSeparators(path), failure), kError);
        return;
    }
    AppendStatusLine(QStringLiteral("保存文件成功！"));
    setFocus();
}

void CbenchhostDlg::OnOpenProject()
{
    // A project replaces the model, which stays while the programmer is busy.
    if (!ProgrammerFreeOrTell())
        return;
    const QString path = platform::desktop().openFileName(QStringLiteral("打开"),
                                                          ToQtFileFilter(QStringLiteral("qpk文件|*.qpk;*.qpz||")), QString());
    setFocus();
    if (path.isEmpty())
        return;
    QByteArray bytes;
    if (const QString failure = ReadWholeFile(path, bytes); !failure.isEmpty()) {
        platform::messageBox(QStringLiteral("无法打开文件：%1\n%2").arg(QDir::toNativeSeparators(path), failure), kError);
        return;
    }
    OpenProjectBytes(path, bytes);
    setFocus();
}

void CbenchhostDlg::OpenProjectBytes(const QString& path, const QByteArray& bytes)
{
    const ProjectSecrets secrets = ProjectSecrets::FromSettings();
    const bool protectedType = IsProtectedProjectPath(path);
    ProjectFile file = ReadProjectFile(bytes);
    if (file.check == ProjectFileCheck::Malformed
        || (file.check == ProjectFileCheck::Ok && protectedType && !DecipherProgramArea(file, secrets))) {
        platform::messageBox(kMalformedProject, kError);
        return;
    }

    // What an open does before it looks for the model, also when it then ends without one.
    const auto forgetLoadedData = [&] {
        clearList(IDC_PROGRAM_LIST);
        clearList(IDC_OPTION_WORD_LIST);
        BaseChip::ClearChecksumFields(*this);
        g_bProtectedProject = 0;
        g_bFileLoaded = 0;
        m_strFilePath = path;
        g_strLastFileName = QFileInfo(path).fileName();
        g_nDataClass = file.family;
        g_nDataSubClass = file.subtype;
        g_nDataThirdClass = file.thirdClass;
    };

    const QList<int> rows = FindProjectCandidates(file);
    if (rows.isEmpty()) {
        forgetLoadedData();
        platform::messageBox(kUnsupportedModel, kNotice);
        AppendStatusLine(QStringLiteral("不支持的IC型号！！"));
        return;
    }
    int row = rows.first();
    QString model = g_ProjectModelCandidates.first();
    if (rows.size() > 1) {
        CqpkDlg chooser(this);
        if (chooser.DoModal() != QDialog::Accepted) {
            forgetLoadedData();
            return;
        }
        model = chooser.m_strChosenModel;
        row = rows.value(g_ProjectModelCandidates.indexOf(model), row);
    }

    // The list entry of that name; a 24Cxx row renamed by its size choice keeps its own entry.
    auto* mcuList = control<QComboBox>(IDC_MCU_LIST);
    int entry = mcuList->findText(model, Qt::MatchFixedString);
    if (entry < 0 && row < mcuList->count())
        entry = row;
    if (entry < 0) {
        platform::messageBox(QStringLiteral("型号列表中没有该芯片型号！"), kNotice);
        return;
    }
    if (!ChipClassRowOf(entry)) {
        platform::messageBox(kModelWithoutClass, kNotice);
        return;
    }

    {
        // Refused, as a model picked in the list is, for the whole of a firmware update.
        const TransferGuard transfer(TransferGuard::Mode::Exchange);
        if (!transfer)
            return;
        const int previousRow = g_nMcuIndex;
        g_nMcuIndex = entry;
        if (!CreateChipForSelectedType(*this)) {
            // Refused by its class, after the factory's message: the loaded project stays.
            g_nMcuIndex = previousRow;
            return;
        }
        forgetLoadedData();
        g_pChip->ResetImage();
        selectLine(IDC_MCU_LIST, entry);
        g_strSelectedModel = text(IDC_MCU_LIST);
        g_bMcuSelected = true;
        ShowMcuSizes();

        g_bProtectedProject = protectedType ? 1 : 0;
        CopyProjectAreas(file, *g_pChip, secrets);
        BaseChip::ClearChecksumFields(*this);
        if (protectedType) {
            clearList(IDC_PROGRAM_LIST);
            setText(IDC_OPTION_TEXT, QString());
            setText(IDC_DATA_TEXT, QString());
            addLine(IDC_PROGRAM_LIST, kProtectedListing);
        } else {
            g_pChip->ShowProgram(*this, false);
            g_pChip->ShowOption(*this);
            g_pChip->ShowData(*this);
        }
        g_pChip->RefreshChecksums(*this, false);
        g_bReadFromChip = 0;
        g_bFileLoaded = 1;
    }

    m_strFilePath = QStringLiteral("打开文件：") + m_strFilePath;
    addLine(IDC_STATUS_LIST, m_strFilePath);  // the list scrolls to its widest line by itself
    selectLine(IDC_STATUS_LIST, lineCount(IDC_STATUS_LIST) - 1);
    if (!file.crcIntact) {
        AppendStatusLine(kCrcWarning);
        platform::messageBox(kCrcWarning, QStringLiteral("警告！"));
    }
}

void CbenchhostDlg::OnSwitchProjectModel()
{
    Csaveas_qpkDlg dialog(this);
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    const int row = CatalogueRowOf(g_strChosenModel);
    if (row < 0) {
        platform::messageBox(QStringLiteral("请选择需要切换的芯片型号！"), kNotice);
        return;
    }
    if (!ChipClassRowOf(row)) {
        platform::messageBox(kModelWithoutClass, kNotice);
        return;
    }
    const TransferGuard transfer(TransferGuard::Mode::Command);
    if (!transfer)
        return;
    std::vector<std::uint8_t> program, option, data;
    if (g_pChip) {
        program = Copy(std::as_const(*g_pChip).ProgramImage());
        option = Copy(g_pChip->GetOptionBuffer());
        data = Copy(std::as_const(*g_pChip).DataImage());
    }
    const int previousRow = g_nMcuIndex;
    g_nMcuIndex = row;
    if (!CreateChipForSelectedType(*this)) {
        // Refused by its class, after the factory's message: the loaded data stay.
        g_nMcuIndex = previousRow;
        return;
    }
    selectLine(IDC_MCU_LIST, row);
    g_pChip->ResetImage();
    CopyBounded(program, g_pChip->ProgramImage());
    CopyBounded(option, g_pChip->GetOptionBuffer());
    CopyBounded(data, g_pChip->DataImage());
    g_pChip->RefreshChecksums(*this, false);
}
