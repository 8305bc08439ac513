/*
 * Resets and loads the HT program, option and data images from section files and `.mem` files,
 * edits option words through CConfigDlg, and fills the checksum panel. Each successful load ends
 * in a redraw that finishes in RefreshChecksums, so the panel follows every image change. The
 * option editor works on g_HtOptionWords: mode 1 seeds it from the option image, and it is copied
 * back only on OK. The rule held in m_rule selects the sums and the check code, and whether the
 * total and check code are written into spare option bytes.
 */
#include "HTChip.h"

#include "HtSectionFile.h"
#include "chip/core/WorkbenchState.h"
#include "chip/loaders/OpenFileFilter.h"
#include "chip/options/CConfigDlg.h"
#include "platform/Controls.h"
#include "platform/Desktop.h"

#include <QApplication>
#include <QFile>

#include <algorithm>

// Zero until the first mode-1 seed; EditOptions copies at most the option image's length from it.
std::array<std::uint8_t, kHtOptionBytes> g_HtOptionWords{};
std::uint16_t g_wStoredChecksum = 0;
std::uint16_t g_wStoredCrc = 0;

namespace {

// Bytes of a `.mem` file beyond the data image.
constexpr qint64 kMemTrailerBytes = 2;
// Option words whose high bytes ShowOption clears.
constexpr std::size_t kClearedHighBytes = 32;

}  // namespace

// A plain HT chip uses kHtChip, whose check code covers the program only, and has no option
// entries.
HTChip::HTChip() : HTChip(htrules::kHtChip, {}) {}

// The rule and entries are kept by reference and span, so they must outlive the chip; the htrules
// rows and the static entry tables do.
HTChip::HTChip(const HtChecksumRule& rule, std::span<const OptionEntry> entries)
    : BaseChip(0), m_rule(rule), m_entries(entries)
{
}

void HTChip::ResetImage()
{
    std::ranges::fill(ProgramImage(), 0x00);
    std::ranges::fill(OptionImage(), 0x00);
    std::ranges::fill(DataImage(), 0xFF);
}

LoadResult HTChip::LoadProgramFile(platform::Controls& window, const ProgramFile& file)
{
    // The reset comes first, so a rejected file leaves a blank image, and any area the file does
    // not cover keeps its reset fill.
    ResetImage();
    const std::optional<HtSections> sections = ParseHtSectionFile(file.bytes, qsizetype(ProgramImage().size()));
    if (!sections)
        return LoadWrongLength;
    std::ranges::copy(sections->program, ProgramImage().begin());
    const std::span<std::uint8_t> option = GetOptionBuffer();
    // The option section is cut to the buffer's length; a shorter section leaves the rest at 0x00
    // from the reset.
    std::copy_n(sections->option.begin(), std::min<std::size_t>(sections->option.size(), option.size()),
                option.begin());
    LoadResult result = LoadOk;
    // A chip without EEPROM ignores any data section. With EEPROM, a file without a data section
    // still loads, but returns LoadWantsDataFile and leaves the data image at 0xFF.
    if (m_nEepromSize != 0) {
        if (sections->data) {
            const std::span<std::uint8_t> data = DataImage();
            std::copy_n(sections->data->begin(), std::min<std::size_t>(sections->data->size(), data.size()),
                        data.begin());
        } else {
            result = LoadWantsDataFile;
        }
    }
    ShowSections(window, result);
    return result;
}

ProgramFileReach HTChip::ReachOfProgramFile(const QString&) const
{
    // The suffix is ignored: every program file is read as far as the section file size for this
    // program image.
    return ProgramFileReach::Prefix(HtSectionFileBytes(qsizetype(ProgramImage().size())));
}

void HTChip::ShowSections(platform::Controls& window, LoadResult result)
{
    ShowProgram(window, false);
    ShowOption(window);
    // Only LoadOk shows the data page; after LoadWantsDataFile the data text stays blank until the
    // `.mem` file is read.
    if (result == LoadOk)
        ShowData(window);
    else
        window.setText(IDC_DATA_TEXT, QString());
    RefreshChecksums(window, false);
}

LoadResult HTChip::LoadDataFile(platform::Controls& window)
{
    const QString path = platform::desktop().openFileName(QStringLiteral("打开"),
                                                          ToQtFileFilter(QStringLiteral("mem文件|*.mem||")), QString());
    // An empty path means the dialog was cancelled; nothing changes.
    if (path.isEmpty())
        return LoadNothing;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return LoadOpenError;
    // The length is checked against the file size before reading, e.g. a 256-byte data image needs
    // a 258-byte file.
    if (file.size() != qint64(DataImage().size()) + kMemTrailerBytes)
        return LoadWrongLength;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return LoadOpenError;
    // ReadMemData checks the length again, which also covers callers that pass bytes from
    // elsewhere.
    return ReadMemData(window, bytes);
}

LoadResult HTChip::ReadMemData(platform::Controls& window, const QByteArray& bytes)
{
    const std::span<std::uint8_t> data = DataImage();
    // A wrong length returns before any byte is copied, so the image and the views stay unchanged;
    // with the right length the two trailer bytes are never copied.
    if (bytes.size() != qsizetype(data.size()) + kMemTrailerBytes)
        return LoadWrongLength;
    std::copy_n(bytes.begin(), data.size(), data.begin());
    ShowData(window);
    RefreshChecksums(window, false);
    return LoadOk;
}

void HTChip::EditOptions(platform::Controls& window)
{
    CConfigDlg dialog(QApplication::activeWindow());
    // Cancel leaves the option image and the panel as they were.
    if (dialog.exec() != QDialog::Accepted)
        return;
    const std::span<std::uint8_t> option = OptionImage();
    // At most 64 bytes are copied; a longer option image keeps its bytes beyond that.
    std::copy_n(g_HtOptionWords.begin(), std::min(option.size(), g_HtOptionWords.size()), option.begin());
    ShowOption(window);
    RefreshChecksums(window, false);
}

void HTChip::FillOptionEntries(QDialog* dialog)
{
    if (auto* editor = qobject_cast<CConfigDlg*>(dialog))
        AddOptionEntries(*editor, m_entries);
}

void HTChip::OnOptionEntryChange(QDialog* dialog, int mode)
{
    auto* editor = qobject_cast<CConfigDlg*>(dialog);
    if (!editor)
        return;
    // Mode 1 with no entry selected seeds the working copy. It is zeroed first, so bytes past a
    // shorter option image read 0 rather than values from an earlier edit. Every other call goes
    // to ExchangeOptionEntry.
    if (mode == 1 && editor->SelectedEntry() < 0) {
        const std::span<const std::uint8_t> option = OptionImage();
        g_HtOptionWords.fill(0);
        std::copy_n(option.begin(), std::min(option.size(), g_HtOptionWords.size()), g_HtOptionWords.begin());
        return;
    }
    ExchangeOptionEntry(*editor, m_entries, mode, g_HtOptionWords, 2);
}

std::uint32_t HTChip::GetProgramChecksum()
{
    return HtProgramChecksum(m_rule, ProgramImage());
}

std::uint32_t HTChip::GetOptionChecksum()
{
    return HtOptionChecksum(m_rule, OptionImage());
}

// The flag is ignored; the rule alone decides whether option and data bytes enter the code.
std::uint32_t HTChip::GetCheckCode(bool)
{
    return HtCheckCode(m_rule, ProgramImage(), OptionImage(), DataImage());
}

void HTChip::ShowOption(platform::Controls& window)
{
    const std::span<std::uint8_t> option = OptionImage();
    // Odd bytes 1, 3, ..., 31 are the high bytes of words 0..15, so a 64-byte image has 16 bytes
    // cleared. Bytes 32 and up, where every packing stores its checksums, are left as they are.
    for (std::size_t i = 1; i < std::min(option.size(), kClearedHighBytes); i += 2)
        option[i] = 0;
    BaseChip::ShowOption(window);
}

void HTChip::ReadStoredChecksums()
{
    // Without a packing the globals keep their previous values.
    if (m_rule.packing == HtStoredPacking::None)
        return;
    std::tie(g_wStoredChecksum, g_wStoredCrc) = ReadHtStoredChecksums(m_rule.packing, OptionImage());
}

void HTChip::WriteStoredChecksums(std::uint16_t total, std::uint16_t crc)
{
    WriteHtStoredChecksums(m_rule.packing, OptionImage(), total, crc);
}

bool HTChip::ProtectedReadBack()
{
    const std::span<const std::uint8_t> option = OptionImage();
    // Only an image read back from a chip can count as protected; a loaded file never does.
    if (!g_bReadFromChip || option.empty())
        return false;
    constexpr int kVq1618Subtype = 19;
    // Bit 0 of option byte 0 marks protection for every class. Subtype 19, the VQ1618 row, also
    // counts bits 0..1 of option byte 16.
    return (option[0] & 1) || (m_nSubClass == kVq1618Subtype && option.size() > 16 && (option[16] & 3));
}

void HTChip::RefreshChecksums(platform::Controls& window, bool)
{
    // On a protected read-back the computed fields are cleared. With a packing, the stored total
    // and check code are decoded and shown instead; without one, the fields stay empty.
    if (ProtectedReadBack()) {
        ClearChecksumFields(window);
        if (m_rule.packing == HtStoredPacking::None)
            return;
        ReadStoredChecksums();
        window.setText(IDC_TOTAL_CHECKSUM, ChecksumText(g_wStoredChecksum));
        window.setText(IDC_CHECK_CODE, ChecksumText(g_wStoredCrc));
        return;
    }
    const std::uint32_t program = GetProgramChecksum();
    const std::uint32_t option = GetOptionChecksum();
    const std::uint32_t data = GetDataChecksum();
    window.setText(IDC_PROGRAM_CHECKSUM, ChecksumText(program));
    window.setText(IDC_OPTION_CHECKSUM, ChecksumText(option));
    if (m_nEepromSize != 0)
        window.setText(IDC_DATA_CHECKSUM, ChecksumText(data));
    // Carries past 16 bits are dropped, e.g. program 0xFF00, option 0x0200 and data 0 give a total
    // of 0x0100.
    const std::uint16_t total = std::uint16_t(data + option + program);
    const std::uint16_t crc = std::uint16_t(GetCheckCode(true));
    window.setText(IDC_TOTAL_CHECKSUM, ChecksumText(total));
    window.setText(IDC_CHECK_CODE, ChecksumText(crc));
    // Checksums are written back only for an image that was not read from a chip. The written
    // bytes lie at option byte 32 or above and never at 63, so for the htrules rows they change
    // neither the option sum nor the CRC block. ShowOption then shows the new bytes.
    if (!g_bReadFromChip) {
        WriteStoredChecksums(total, crc);
        ShowOption(window);
    }
}
