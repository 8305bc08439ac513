/*
 * A 24Cxx EEPROM chip. The program image blanks to 0x00, and a file is accepted only when its
 * length equals that image exactly, in both ReachOfProgramFile and LoadProgramFile.
 */
#include "_24C02Chip.h"

#include <algorithm>

_24C02Chip::_24C02Chip()
    : BaseChip(0)
{
}

void _24C02Chip::ResetImage()
{
    std::ranges::fill(ProgramImage(), 0x00);
}

void _24C02Chip::EditOptions(platform::Controls&) {}

ProgramFileReach _24C02Chip::ReachOfProgramFile(const QString&) const
{
    return ProgramFileReach::Whole(qint64(ProgramImage().size()));
}

LoadResult _24C02Chip::LoadProgramFile(platform::Controls& window, const ProgramFile& file)
{
    // Checksum fields are cleared before the length test, so a rejected file still leaves them
    // empty.
    ClearChecksumFields(window);
    const std::span<std::uint8_t> program = ProgramImage();
    if (std::uint64_t(file.length()) != program.size())
        return LoadWrongLength;
    std::ranges::copy(file.bytes, program.begin());
    ShowProgram(window, false);
    ShowProgramChecksum(window, false);
    return LoadOk;
}
