/*
 * Loads a `.bin` file straight into a program image reset to 0xFF. A `.hex` file gets a status
 * line and LoadNeedsConversion, and any other suffix gets LoadOpenError.
 */
#include "RLChip.h"

#include "chip/loaders/ProgramImageLoads.h"
#include "platform/Controls.h"

#include <algorithm>

RLChip::RLChip() : BaseChip(0) {}

void RLChip::ResetImage()
{
    std::ranges::fill(ProgramImage(), 0xFF);
}

void RLChip::EditOptions(platform::Controls&) {}

// HEX files are refused unread.
ProgramFileReach RLChip::ReachOfProgramFile(const QString& suffix) const
{
    // The reach is the whole image for bin and 0 for every other suffix.
    return ProgramFileReach::Whole(suffix == QLatin1String("bin") ? qint64(ProgramImage().size()) : 0);
}

LoadResult RLChip::LoadProgramFile(platform::Controls& window, const ProgramFile& file)
{
    ClearChecksumFields(window);
    // The reset comes before the suffix checks, so a refused file still leaves a blank image.
    ResetImage();
    const QString suffix = file.suffix();
    if (suffix == QLatin1String("hex")) {
        window.appendStatusLine(QStringLiteral("请先转码！"));
        return LoadNeedsConversion;
    }
    if (suffix != QLatin1String("bin"))
        return LoadOpenError;
    const LoadResult result = LoadBinaryImage(ProgramImage(), file);
    if (result != LoadOk)
        return result;
    ShowImages(window);
    return LoadOk;
}
