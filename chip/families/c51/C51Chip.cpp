#include "C51Chip.h"

#include "chip/loaders/EepromDataFile.h"
#include "chip/loaders/ProgramImageLoads.h"
#include "platform/Controls.h"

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
    const LoadResult result =
        hex ? LoadHexImage(ProgramImage(), window, file.bytes) : LoadBinaryImage(ProgramImage(), file.bytes);
    if (result != LoadOk)
        return result;

    ShowImages(window);
    return LoadOk;
}

LoadResult C51Chip::LoadDataFile(platform::Controls& window)
{
    return LoadEepromDataFile(*this, window);
}

void C51Chip::EditOptions(platform::Controls&) {}
