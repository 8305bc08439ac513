#include "ChipVQ1228.h"

#include "chip/loaders/listing/Vq1228ListingReader.h"
#include "chip/options/ItemTableOptions.h"

void Chip_VQ1228::ResetImage()
{
    FillBlankPattern(0x1FFF, 0x0FFF);
}

LoadResult Chip_VQ1228::LoadProgramFile(platform::Controls& window, const ProgramFile& file)
{
    const ListingReader readListing = [](const QByteArray& listing, std::span<std::uint8_t> program) {
        return LoadListingFile(listing, program) == 0;
    };
    return LoadListingOrBinary(window, file, readListing, kRawBinForm);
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
