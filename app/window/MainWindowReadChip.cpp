// Reading the chip in the programmer's socket back into the images.
#include "app/window/CbenchhostDlg.h"

#include "chip/catalogue/McuTypeCatalog.h"
#include "chip/core/BaseChip.h"
#include "chip/core/LoadedDataType.h"
#include "chip/core/WorkbenchState.h"
#include "link/ChipReadBack.h"
#include "link/Progress.h"
#include "link/ProgrammerStatus.h"
#include "link/TransferLock.h"
#include "platform/Desktop.h"
#include "platform/UiThread.h"

#include <algorithm>
#include <memory>

namespace {

// Title of this file's message boxes.
const QString kPrompt = QStringLiteral("提示");

// Reads the given column of the selected catalogue row as a number and keeps its low 8 bits, so
// 300 becomes 44; text that is not a number gives 0.
std::uint8_t catalogueCode(McuField column)
{
    return std::uint8_t(g_McuTypeCatalog.text(column, g_nMcuIndex).toInt());
}

}  // namespace

// Checks the device, the selection and the programmer's image, confirms the overwrite, and then
// starts the read on the worker.
void CbenchhostDlg::OnReadChip()
{
    // The menu item and the accelerator stay active while a transfer runs.
    if (!ProgrammerFreeOrTell())
        return;
    if (!g_bDeviceAttached || !g_bDeviceOpen) {
        AppendStatusLine(QStringLiteral("请检查设备是否连接！"));
        setText(IDC_DEVICE_STATE, QStringLiteral("请检查设备是否连接"));
        return;
    }
    setText(IDC_DEVICE_STATE, QStringLiteral("设备已连接"));
    if (!g_bMcuSelected || !g_pChip) {
        platform::messageBox(QStringLiteral("请选择MCU类型！"), kPrompt);
        return;
    }
    const ProgrammerStatus status = CurrentProgrammerStatus();
    // Both sides are compared as signed 8-bit values, so a status class of 255 matches a chip
    // class of -1.
    if (std::int8_t(status.m_nImageClass) != g_pChip->m_nClass
        || std::int8_t(status.m_nImageSubClass) != g_pChip->m_nSubClass) {
        platform::messageBox(QStringLiteral("选择型号与烧录器中不同，请先执行下载操作！"), kPrompt);
        return;
    }
    enableToolbarCommand(ID_READ_CHIP, true);
    const auto answer = platform::messageBox(QStringLiteral("MCU类型：") + g_pChip->m_strModel
                                                 + QStringLiteral("\r\n此操作将覆盖已打开的代码数据！"),
                                             kPrompt, platform::MessageButtons::OkCancel);
    if (answer != platform::MessageAnswer::Ok)
        return;

    ReadBackRequest request;
    request.programBytes = g_pChip->ProgramByteCount();
    // A chip with an option size of 0 requests no option bytes, and a negative EEPROM size is
    // clamped to 0.
    request.optionBytes = g_pChip->m_nOptionSize != 0 ? g_pChip->OptionByteCount() : 0;
    request.dataBytes = std::max(g_pChip->m_nEepromSize, 0);
    request.familyCode = catalogueCode(MCU_Class);
    request.subtype = catalogueCode(MCU_SubClass);
    // The generation is captured here so that ShowReadBack can reject areas if the chip is
    // replaced while the read runs.
    const std::uint64_t chip = g_pChip->m_nGeneration;
    m_readChipWorker.start([this, request, chip] { return ReadChipThreadProc(request, chip); });
}

// Runs on the worker. It marks the window busy, posts RecordLoadedDataType to the UI thread, and
// blocks in ReadChipAreas. It returns a callable that shows the result and clears the busy state.
TransferEnding CbenchhostDlg::ReadChipThreadProc(const ReadBackRequest& request, std::uint64_t chip)
{
    SetBusy(2);
    platform::runOnUiThread(this, [] { RecordLoadedDataType(); });
    // Kept in a shared_ptr so that copying the returned callable shares the read areas instead of
    // copying them.
    auto areas = std::make_shared<const ReadBackAreas>(ReadChipAreas(*this, request));
    return [this, areas, chip] {
        if (areas->complete())
            ShowReadBack(*areas, chip);
        else
            AppendStatusLine(areas->failure);
        // Cleared in both branches, so a failed read also ends the busy state.
        SetBusy(0);
    };
}

// The areas replace the images only when all of them were read, and only in
// the chip they were read for (its generation).
void CbenchhostDlg::ShowReadBack(const ReadBackAreas& areas, std::uint64_t chip)
{
    BaseChip* current = g_pChip.get();
    // Rejects the areas when there is no chip, when the chip is of another generation, or when its
    // program size differs. Because of that size check, the unbounded program copy below fits.
    if (!current || current->m_nGeneration != chip || current->ProgramImage().size() != areas.program.size()) {
        AppendStatusLine(QStringLiteral("芯片型号已更改，读出的数据未载入！"));
        return;
    }
    std::ranges::copy(areas.program, current->ProgramImage().begin());
    const std::span<std::uint8_t> option = current->GetOptionBuffer();
    // The option and data areas are copied only up to the shorter length. For example, 64 bytes
    // read into a 32-byte buffer copy 32 bytes, and a short read leaves the rest of the buffer as
    // it was.
    std::copy_n(areas.option.begin(), std::min(areas.option.size(), option.size()), option.begin());
    const std::span<std::uint8_t> data = current->DataImage();
    std::copy_n(areas.data.begin(), std::min(areas.data.size(), data.size()), data.begin());
    // Marks the images as read from the chip rather than from a file, which lets a save accept
    // them.
    g_bReadFromChip = 1;
    g_bFileLoaded = 0;
    // The chip's read-back rules are applied before anything is displayed or checksummed.
    current->ApplyReadBackRules();
    current->ShowProgram(*this, true);
    current->ShowOption(*this);
    current->ShowData(*this);
    current->RefreshChecksums(*this, true);
    AppendStatusLine(QStringLiteral("\r\n读出芯片成功！"));
    ProgressFinish(*this);
}
