/*
 * Subtype 7 of the FL family: it blanks the image with option word 1 set apart from the rest,
 * reads .lst listings and raw .bin files, and edits options through the shared item-table helpers,
 * showing its program checksum by the E53 rule.
 */
#include "ChipVQ1228.h"

#include "chip/loaders/listing/Vq1228ListingReader.h"
#include "chip/options/ItemTableOptions.h"

void Chip_VQ1228::ResetImage()
{
    FillBlankPattern(0x1FFF, 0x0FFF);
}

FlFileKind Chip_VQ1228::ProgramFileKind(const QString& suffix) const
{
    if (suffix == QLatin1String("lst"))
        return FlFileKind::Listing([](const QByteArray& listing, std::span<std::uint8_t> program) {
            // A nonzero result from LoadListingFile counts as a rejected listing, and
            // LoadProgramFile then returns LoadListingError.
            return LoadListingFile(listing, program) == 0;
        });
    if (suffix == QLatin1String("bin"))
        return FlFileKind::Binary(kRawBinForm);
    return {};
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
