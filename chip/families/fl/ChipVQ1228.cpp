#include "ChipVQ1228.h"

#include "chip/loaders/listing/Vq1228ListingReader.h"
#include "chip/options/ItemTableOptions.h"

void Chip_VQ1228::ResetImage()
{
    FillBlankPattern(0x1FFF, 0x0FFF);
}

LoadResult Chip_VQ1228::LoadProgramFile(platform::Controls& window, const ProgramFile& file)
{
    ResetImage();
    const QString suffix = file.suffix();
    if (suffix == QLatin1String("lst"))
        return LoadListingFile(file.bytes, ProgramImage()) == 0 ? ShowLoadedImages(window) : LoadListingError;
    if (suffix == QLatin1String("bin"))
        return LoadBinaryForm(window, file, kRawBinForm);
    return LoadOpenError;
}

ProgramFileReach Chip_VQ1228::ReachOfProgramFile(const QString& suffix) const
{
    return ListingOrBinaryReach(suffix, kRawBinForm);
}

void Chip_VQ1228::EditOptions(platform::Controls& window)
{
    EditItemTableOptions(*this, window);
}

void Chip_VQ1228::OnOptionEntryChange(QDialog* dialog, int mode)
{
    ApplyItemTableChoice(*this, dialog, mode);
}

void Chip_VQ1228::ShowProgramChecksum(platform::Controls& window, bool afterRead)
{
    ShowProgramChecksumByE53Rule(window, afterRead);
}
