/*
 * Image, file, option and checksum handling for ELAN chips. Both images hold 16-bit little-endian
 * words that blank to kBlankWord, with W2 then set to 0x16FF. A file carries a two-byte word
 * count, which must equal m_nRomSize, then the program after kCdsHeaderBytes. Options are edited
 * in Celan372_configDlg through the shared g_ElanOptionWords. SyncListDialog loads W0-W2 into it
 * when filling the dialog and exchanges each list. EditOptions copies EditedWordCount words back
 * once the dialog is accepted. Protection comes from W0 bits 2-0. ReportsStoredChecksum decides
 * when a read-back shows the checksum kept in option bytes 6 and 8 instead of the summed image.
 */
#include "ELANChip.h"

#include "Celan372_configDlg.h"
#include "ElanDialogIds.h"
#include "chip/core/WorkbenchState.h"
#include "platform/Controls.h"

#include <QApplication>

#include <algorithm>

// Working copy of W0-W2 shared by the option dialog's exchanges and EditOptions; only an accepted
// dialog moves it into the image.
ElanWords g_ElanOptionWords{};

namespace {

// Any cleared bit among the three means protected.
constexpr unsigned kProtectBits = 0x07;  // W0 bits 2-0; 111 is unprotected

void FillWords(std::span<std::uint8_t> image, std::uint16_t word)
{
    for (std::size_t i = 0; i + 1 < image.size(); i += 2) {
        image[i] = std::uint8_t(word);
        image[i + 1] = std::uint8_t(word >> 8);
    }
}

}  // namespace

ELANChip::ELANChip()
    : BaseChip(0)
{
    // Blank check can be enabled but is not among the default steps.
    m_wStepMask = StepCheckId | StepBlankCheck | StepProgram | StepVerify;
    m_wSteps = StepCheckId | StepProgram | StepVerify;
}

std::uint16_t ELANChip::OptionWord(int index)
{
    const std::span<const std::uint8_t> option = OptionImage();
    // Word index i lives in bytes 2i (low) and 2i+1 (high); e.g. W2 is bytes 4 and 5.
    return std::uint16_t(option[std::size_t(2 * index + 1)] << 8 | option[std::size_t(2 * index)]);
}

void ELANChip::SetOptionWord(int index, std::uint16_t value)
{
    const std::span<std::uint8_t> option = OptionImage();
    option[std::size_t(2 * index)] = std::uint8_t(value);
    option[std::size_t(2 * index + 1)] = std::uint8_t(value >> 8);
}

bool ELANChip::IsProtected()
{
    return (OptionImage()[0] & kProtectBits) != kProtectBits;
}

StepFlags ELANChip::GetStepFlags()
{
    return StepsWithLock(IsProtected());
}

void ELANChip::FillBlankWords()
{
    FillWords(ProgramImage(), kBlankWord);
    FillWords(OptionImage(), kBlankWord);
}

void ELANChip::ResetImage()
{
    FillBlankWords();
    // Runs after blanking, so W2 alone differs from the blank pattern.
    SetOptionWord(2, 0x16FF);
}

LoadResult ELANChip::LoadProgramFile(platform::Controls& window, const ProgramFile& file)
{
    // The image is reset before any test, so a rejected file leaves the blank image with W2 =
    // 0x16FF.
    ResetImage();
    if (file.length() < CdsFileBytes())
        return LoadWrongLength;
    const std::span<std::uint8_t> program = ProgramImage();
    const QByteArray& bytes = file.bytes;
    // The header's first two bytes give the word count, low byte first; e.g. 00 04 means 0x0400
    // words.
    const int wordCount = std::uint8_t(bytes[1]) << 8 | std::uint8_t(bytes[0]);
    if (wordCount != m_nRomSize)
        return LoadWrongLength;
    // Program bytes start right after the header; the length test above ensures they are all
    // present.
    std::copy_n(bytes.begin() + kCdsHeaderBytes, program.size(), program.begin());
    ClearChecksumFields(window);
    ShowImages(window);
    return LoadOk;
}

qint64 ELANChip::CdsFileBytes() const
{
    return kCdsHeaderBytes + qint64(ProgramImage().size());
}

// Any extension; the bytes after the program words are not read.
ProgramFileReach ELANChip::ReachOfProgramFile(const QString&) const
{
    return ProgramFileReach::Prefix(CdsFileBytes());
}

ElanWords ELANChip::EditedWords()
{
    // Only W0-W2 are edited; W3 and W4 are passed to the text unchanged.
    return {OptionWord(0), OptionWord(1), OptionWord(2)};
}

QString ELANChip::OptionWordsText(const ElanWords& edited)
{
    return ElanOptionWordsText(edited[0], edited[1], edited[2], OptionWord(3), OptionWord(4));
}

bool ELANChip::RunOptionDialog()
{
    Celan372_configDlg dialog(*this, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

void ELANChip::EditOptions(platform::Controls& window)
{
    if (!RunOptionDialog())
        return;
    // Writes back only the first EditedWordCount words of the working copy.
    for (int i = 0; i < EditedWordCount(); ++i)
        SetOptionWord(i, g_ElanOptionWords[std::size_t(i)]);
    ShowOption(window);
    RefreshChecksums(window, false);
}

void ELANChip::SyncListDialog(Celan372_configDlg& dialog, bool toDialog, ElanProtectSense sense)
{
    // Filling the dialog first reloads the working copy from the image, so edits from an earlier,
    // cancelled dialog do not carry over.
    if (toDialog)
        g_ElanOptionWords = EditedWords();
    for (const ElanListField& list : ElanListFields()) {
        const bool protection = list.field.controlId == elandlg::Protected;
        // The protection list is swapped for ElanProtectList(sense); every other list uses its own
        // field.
        dialog.ExchangeChoice(protection ? ElanProtectList(sense) : list.field, g_ElanOptionWords, toDialog);
    }
    // Runs in both directions, so the option text follows every change in the controls.
    dialog.SetOptionText(OptionWordsText(g_ElanOptionWords));
}

void ELANChip::SyncOptionDialog(Celan372_configDlg& dialog, bool toDialog)
{
    SyncListDialog(dialog, toDialog, ElanProtectSense::ClearMeansOn);
}

std::uint32_t ELANChip::StoredChecksum()
{
    const std::span<const std::uint8_t> option = OptionImage();
    // Byte 8 gives the high half and byte 6 the low, e.g. 0x12 and 0x34 give 0x1234.
    return std::uint32_t(option[8]) << 8 | option[6];
}

std::uint32_t ELANChip::GetProgramChecksum()
{
    // During a read-back where ReportsStoredChecksum holds, the stored value replaces the summed
    // image.
    if (g_bReadFromChip && ReportsStoredChecksum())
        return StoredChecksum();
    return BaseChip::GetProgramChecksum();
}

void ELANChip::ShowProgramChecksum(platform::Controls& window, bool afterRead)
{
    if (afterRead && ReportsStoredChecksum()) {
        window.setText(IDC_PROGRAM_CHECKSUM, ChecksumText(StoredChecksum()));
        // The chip does not give the word sum; no earlier value may stay.
        window.setText(IDC_TOTAL_CHECKSUM, QString());
        return;
    }
    window.setText(IDC_PROGRAM_CHECKSUM, ChecksumText(GetProgramChecksum()));
    // Otherwise both fields are computed from the image: the program checksum and the word sum.
    window.setText(IDC_TOTAL_CHECKSUM, ChecksumText(GetProgramWordSum()));
}

std::uint32_t ELANChip::FixedOptionChecksum(std::uint8_t byte2Or, std::uint8_t byte3Or)
{
    const std::span<const std::uint8_t> opt = OptionImage();
    // Sums option bytes 0-5, ORing bytes 2 and 3 with the given masks, plus 0x23C; with every byte
    // 0xFF the result is 6 * 0xFF + 0x23C = 0x836.
    return opt[0] + opt[1] + std::uint32_t(opt[2] | byte2Or) + std::uint32_t(opt[3] | byte3Or) + opt[4] + opt[5]
        + 0x23Cu;
}
