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

LoadResult _24C02Chip::LoadProgramFile(platform::Controls& window, const ProgramFile& file)
{
    ClearChecksumFields(window);
    const std::span<std::uint8_t> program = ProgramImage();
    if (std::size_t(file.bytes.size()) != program.size())
        return LoadWrongLength;
    std::ranges::copy(file.bytes, program.begin());
    ShowProgram(window, false);
    ShowProgramChecksum(window, false);
    return LoadOk;
}
