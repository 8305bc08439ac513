/*
 * Shared FL behaviour: each model supplies ProgramFileKind, which ReachOfProgramFile and
 * LoadProgramFile turn into a reach and a load. Option words are two option bytes, low byte first,
 * and the protection, stored-checksum and lock rules all read option word 1.
 */
#include "FLChip.h"

#include "FlOptionWords.h"
#include "platform/Controls.h"

#include <QDialog>

#include <algorithm>

FLChip::FLChip()
    : BaseChip(0)
{
}

std::uint8_t FLChip::OptionByte(std::size_t index)
{
    return GetOptionBuffer()[index];
}

FlOptionWords FLChip::OptionWords()
{
    // Bytes 34 12 78 56 give word 0 0x1234 and word 1 0x5678.
    return {std::uint16_t(OptionByte(0) | (OptionByte(1) << 8)), std::uint16_t(OptionByte(2) | (OptionByte(3) << 8))};
}

void FLChip::FillBlankPattern(std::uint16_t word, std::optional<std::uint16_t> word1)
{
    std::ranges::fill(m_pProgram, 0x00);
    std::ranges::fill(m_pOption, 0x00);
    // With an OptionByteCount of 9, four words fill bytes 0 to 7 and byte 8 stays 0x00.
    const std::size_t words = std::size_t(OptionByteCount()) / 2;
    for (std::size_t k = 0; k < words; ++k) {
        const std::uint16_t value = (k == 1 && word1) ? *word1 : word;
        m_pOption[2 * k] = std::uint8_t(value);
        m_pOption[2 * k + 1] = std::uint8_t(value >> 8);
    }
}

ProgramFileReach FLChip::ReachOfProgramFile(const QString& suffix) const
{
    const FlFileKind kind = ProgramFileKind(suffix);
    if (kind.readListing)
        return ProgramFileReach::Listing();
    const std::optional<FlBinaryForm> form = kind.binary;
    // For .ftc this is 11 + image size + 101, the longer of the two lengths LoadProgramFile
    // accepts; a refused extension gets a reach of 0.
    return ProgramFileReach::Whole(form ? form->header + qint64(ProgramImage().size()) + form->trailer : 0);
}

LoadResult FLChip::LoadProgramFile(platform::Controls& window, const ProgramFile& file)
{
    const FlFileKind kind = ProgramFileKind(file.suffix());
    if (!kind.readListing && !kind.binary)
        return LoadOpenError;
    // The reset and cleared fields come before any check of the file, so a listing or length
    // failure returns with the blank image already in place and nothing shown.
    ResetImage();
    ClearChecksumFields(window);

    const std::span<std::uint8_t> program = ProgramImage();
    if (kind.readListing) {
        if (!kind.readListing(file.bytes, program))
            return LoadListingError;
    } else {
        const FlBinaryForm form = *kind.binary;
        const qint64 fitted = form.header + qint64(program.size());
        // Only header + image and header + image + trailer pass, and the trailer bytes are never
        // copied; with a trailer of 0 the two lengths are the same.
        if (file.length() != fitted && file.length() != fitted + form.trailer)
            return LoadNothing;
        std::copy_n(file.bytes.begin() + form.header, program.size(), program.begin());
    }
    ShowImages(window);
    return LoadOk;
}

void FLChip::RunOptionWordDialog(QDialog& dialog, platform::Controls& window)
{
    if (dialog.exec() != QDialog::Accepted)
        return;
    const std::span<std::uint8_t> option = GetOptionBuffer();
    // Low byte first, as OptionWords reads them, so after a commit OptionWords returns the globals
    // unchanged.
    option[0] = std::uint8_t(g_wFlOptionWord0);
    option[1] = std::uint8_t(g_wFlOptionWord0 >> 8);
    option[2] = std::uint8_t(g_wFlOptionWord1);
    option[3] = std::uint8_t(g_wFlOptionWord1 >> 8);
    ShowOption(window);
    RefreshChecksums(window, false);
}

bool FLChip::IsProtectedByE53Rule()
{
    const std::uint16_t word1 = OptionWords().word1;
    // Either clear bit protects: 0x0402 is unprotected, 0x0400 or 0x0002 alone is protected.
    return (word1 & 0x0002) == 0 || (word1 & 0x0400) == 0;
}

std::uint32_t FLChip::StoredChecksum(std::size_t highByte, std::size_t lowByte)
{
    return OptionByte(highByte) * 256u + OptionByte(lowByte);
}

void FLChip::ShowProgramChecksumByE53Rule(platform::Controls& window, bool afterRead)
{
    const std::uint32_t value = afterRead && IsProtectedByE53Rule()
        ? StoredChecksum(kE53ChecksumHigh, kE53ChecksumLow)
        : GetProgramChecksum();
    window.setText(IDC_PROGRAM_CHECKSUM, ChecksumText(value));
}

StepFlags FLChip::StepsLockedByWord1()
{
    // Option byte 2 is the low byte of word 1, so this is word 1 bit 1.
    return StepsWithLock((OptionByte(2) & 0x02) == 0);
}
