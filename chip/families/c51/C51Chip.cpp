/*
 * Loads program files for the 8051 family root. A hex or bin suffix selects the reader; the image
 * is blanked and reset first, and the chip may refuse the result before it is shown.
 */
#include "C51Chip.h"

#include "chip/loaders/EepromDataFile.h"
#include "chip/loaders/ProgramImageLoads.h"
#include "platform/Controls.h"

#include <algorithm>

C51Chip::C51Chip()
    : BaseChip(0)
{
}

LoadResult C51Chip::LoadProgramFile(platform::Controls& window, const ProgramFile& file)
{
    const QString suffix = file.suffix();
    const bool hex = suffix == QLatin1String("hex");
    if (!hex && suffix != QLatin1String("bin"))
        return LoadOpenError;

    ClearChecksumFields(window);
    // Family 20 has no blank pattern; its loads start from a blank program all the same.
    std::ranges::fill(ProgramImage(), 0xFF);
    // Runs after the 0xFF fill, so a subclass's blank pattern wins; Chip_VQ1527 turns the program
    // back to 0x00 here.
    ResetImage();
    const LoadResult result =
        hex ? LoadHexImage(ProgramImage(), window, file.bytes) : LoadBinaryImage(ProgramImage(), file);
    if (result != LoadOk)
        return result;
    // A refusal returns LoadNothing without showing the images.
    if (!AcceptLoadedProgram())
        return LoadNothing;

    ShowImages(window);
    return LoadOk;
}

ProgramFileReach C51Chip::ReachOfProgramFile(const QString& suffix) const
{
    return HexOrBinaryReach(suffix, ProgramImage().size());
}

LoadResult C51Chip::LoadDataFile(platform::Controls& window)
{
    return LoadEepromDataFile(*this, window);
}

bool C51Chip::AcceptLoadedProgram()
{
    return true;
}

void C51Chip::EditOptions(platform::Controls&) {}
