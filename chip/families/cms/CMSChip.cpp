/*
 * Image, file and checksum handling for family-15 chips whose program and option words blank to
 * 0x3FFF. A file is read as one block holding the option bytes at 0xA0 and the program at 0x100,
 * and FileBytes sets the length it must reach. Protection is bit 3 of option byte 0. It decides
 * the lock state and whether a read-back reports the checksum stored in option bytes 4 and 6
 * instead of summing the image. The option checksum leaves those two bytes out.
 */
#include "CMSChip.h"

#include "chip/core/WorkbenchState.h"
#include "platform/Controls.h"

#include <algorithm>

namespace {

// Writes the word little-endian into each byte pair, e.g. 0x3FFF as FF 3F; an odd last byte is
// left untouched.
void FillWords(std::span<std::uint8_t> image, std::uint16_t word)
{
    for (std::size_t i = 0; i + 1 < image.size(); i += 2) {
        image[i] = std::uint8_t(word);
        image[i + 1] = std::uint8_t(word >> 8);
    }
}

std::uint32_t Low16(std::uint32_t value)
{
    return value & 0xFFFFu;
}

}  // namespace

CMSChip::CMSChip() : BaseChip(0) {}

bool CMSChip::Protected() const
{
    // A clear bit 3 means protected, so the blank pattern, whose low byte 0xFF has it set, reads
    // as unprotected.
    return (OptionImage()[0] & 0x08) == 0;
}

std::uint32_t CMSChip::StoredChecksum() const
{
    // Byte 6 is the high half and byte 4 the low, e.g. 0x12 and 0x34 give 0x1234.
    return OptionImage()[6] * 256u + OptionImage()[4];
}

StepFlags CMSChip::GetStepFlags()
{
    return StepsWithLock(Protected());
}

void CMSChip::ResetImage()
{
    FillWords(ProgramImage(), 0x3FFF);
    FillWords(OptionImage(), 0x3FFF);
}

LoadResult CMSChip::LoadProgramFile(platform::Controls& window, const ProgramFile& file)
{
    // The image is blanked before the length test, so a rejected file leaves a blank image rather
    // than the previous one.
    ResetImage();
    if (file.length() < FileBytes())
        return LoadWrongLength;
    const std::span<std::uint8_t> program = ProgramImage();
    std::copy_n(file.bytes.begin() + kProgramOffset, program.size(), program.begin());
    std::copy_n(file.bytes.begin() + kOptionOffset, FileOptionBytes(), OptionImage().begin());
    ShowProgram(window, false);
    ShowOption(window);
    RefreshChecksums(window, false);
    return LoadOk;
}

void CMSChip::EditOptions(platform::Controls&) {}

std::size_t CMSChip::FileOptionBytes() const
{
    // m_nOptionSize is clamped to 0..option image size, so a negative value yields 0 and a larger
    // one cannot run past OptionImage.
    return std::min<std::size_t>(std::max(m_nOptionSize, 0), OptionImage().size());
}

qsizetype CMSChip::FileBytes() const
{
    // The larger of the two block ends: a 0x1000-byte program ends at 0x1100, past 0xA0 plus 8
    // option bytes, so 0x1100 bytes are required.
    return std::max(kProgramOffset + qsizetype(ProgramImage().size()), kOptionOffset + qsizetype(FileOptionBytes()));
}

ProgramFileReach CMSChip::ReachOfProgramFile(const QString&) const
{
    return ProgramFileReach::Prefix(FileBytes());
}

std::uint32_t CMSChip::GetProgramChecksum()
{
    // The stored checksum is reported only for a read-back of a protected chip; otherwise BaseChip
    // sums the image.
    if (g_bReadFromChip == 1 && Protected())
        return StoredChecksum();
    return BaseChip::GetProgramChecksum();
}

std::uint32_t CMSChip::GetOptionChecksum()
{
    const std::span<const std::uint8_t> opt = OptionImage();
    // Bytes 4 and 6 hold the stored checksum and are left out; byte 3 is ORed with 0x3E and 0x1FE
    // is added before the low 16 bits are kept.
    return Low16(opt[0] + opt[1] + opt[2] + (opt[3] | 0x3Eu) + opt[5] + opt[7] + 0x1FEu);
}

void CMSChip::ShowProgramChecksum(platform::Controls& window, bool afterRead)
{
    const std::uint32_t program = afterRead && Protected() ? StoredChecksum() : Low16(GetProgramChecksum());
    window.setText(IDC_PROGRAM_CHECKSUM, ChecksumText(program));
    // The two 16-bit parts are added with no final mask, so the check code can exceed 0xFFFF and
    // print with five hex digits.
    window.setText(IDC_CHECK_CODE, QString::asprintf("0x%04X", Low16(GetOptionChecksum()) + Low16(GetProgramChecksum())));
}
