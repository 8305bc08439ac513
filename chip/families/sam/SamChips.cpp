/*
 * Fills the program with 0xFF, loads Intel HEX into it, and shows only the program and its
 * checksum. The fixed-bits models count byte 63 with their mask ORed in.
 */
#include "SamChips.h"

#include "chip/loaders/ProgramImageLoads.h"

#include <algorithm>

SAMChip::SAMChip() : BaseChip(0) {}

void SAMChip::ResetImage()
{
    std::ranges::fill(ProgramImage(), 0xFF);
}

void SAMChip::EditOptions(platform::Controls&) {}

LoadResult SAMChip::LoadProgramFile(platform::Controls& window, const ProgramFile& file)
{
    std::ranges::fill(ProgramImage(), 0xFF);
    const LoadResult result = LoadHexImage(ProgramImage(), window, file.bytes);
    if (result != LoadOk)
        return result;
    // Only the program checksum is shown: no field keeps a value of an earlier file.
    ClearChecksumFields(window);
    ShowProgram(window, false);
    ShowProgramChecksum(window, false);
    return LoadOk;
}

std::uint32_t SamFixedBitsChip::GetProgramChecksum()
{
    const std::uint8_t byte = ProgramImage()[kFixedByte];
    // Adds only the bits the mask sets: byte 0x05 adds 0x80 under mask 0x80, and adds 0xF8 under
    // mask 0xF8.
    return SAMChip::GetProgramChecksum() + (byte | m_fixedBits) - byte;
}
