/*
 * Loads raw family-17 images into at most the first 1024 program bytes, after zeroing the image.
 * Chip_4910 then descrambles its first 510 bytes with a running XOR seeded from a setting.
 * Chip_4910 and Chip_4911 adjust the base checksum only when g_bReadFromChip is 1.
 */
#include "IrChips.h"

#include "chip/core/WorkbenchState.h"
#include "chip/loaders/ProgramImageLoads.h"
#include "platform/Settings.h"

#include <algorithm>

IRChip::IRChip() : BaseChip(0) {}

void IRChip::ResetImage()
{
    std::ranges::fill(ProgramImage(), 0x00);
}

void IRChip::EditOptions(platform::Controls&) {}

std::size_t IRChip::FileBytes() const
{
    return std::min<std::size_t>(ProgramImage().size(), kMaxFileBytes);
}

ProgramFileReach IRChip::ReachOfProgramFile(const QString&) const
{
    return ProgramFileReach::Whole(qint64(FileBytes()));
}

LoadResult IRChip::LoadProgramFile(platform::Controls& window, const ProgramFile& file)
{
    ClearChecksumFields(window);
    ResetImage();
    // Only the first FileBytes() bytes go to the loader, so a longer file cannot write past byte
    // 1023.
    const LoadResult result = LoadBinaryImage(ProgramImage().first(FileBytes()), file);
    if (result == LoadOk)
        ShowImages(window);
    return result;
}

void DescrambleIrImage(std::span<std::uint8_t> image, std::uint8_t start)
{
    // previous keeps the scrambled byte, not the result, so each output byte is the XOR of two
    // scrambled neighbours. Loaded bytes 0x12 0x34 with start 0x01 give 0x13, then 0x26.
    std::uint8_t previous = start;
    for (std::size_t i = 0; i < std::min(Chip_4910::kScrambledBytes, image.size()); ++i) {
        const std::uint8_t loaded = image[i];
        image[i] = loaded ^ previous;
        previous = loaded;
    }
    // Bytes 510 up to 1023 are cleared; an image of 510 bytes or fewer has nothing past the
    // scrambled part.
    const std::size_t end = std::min<std::size_t>(IRChip::kMaxFileBytes, image.size());
    if (end > Chip_4910::kScrambledBytes)
        std::fill(image.begin() + Chip_4910::kScrambledBytes, image.begin() + end, 0x00);
}

LoadResult Chip_4910::LoadProgramFile(platform::Controls& window, const ProgramFile& file)
{
    const LoadResult result = IRChip::LoadProgramFile(window, file);
    if (result != LoadOk)
        return result;
    // The base load has already shown the scrambled image, so ShowImages runs again to show the
    // descrambled bytes.
    DescrambleIrImage(ProgramImage(), platform::settings().irScrambleStart);
    ShowImages(window);
    return LoadOk;
}

std::uint32_t Chip_4910::GetProgramChecksum()
{
    std::uint32_t sum = IRChip::GetProgramChecksum();
    if (g_bReadFromChip == 1) {
        const std::span<const std::uint8_t> prg = ProgramImage();
        // Subtracts four bytes spaced 256 apart. The span is indexed directly, so the image must
        // hold at least 1018 bytes.
        sum -= prg[249] + prg[505] + prg[761] + prg[1017];
    }
    return sum;
}

std::uint32_t Chip_4911::GetProgramChecksum()
{
    std::uint32_t sum = IRChip::GetProgramChecksum();
    if (g_bReadFromChip == 1) {
        const std::span<const std::uint8_t> prg = ProgramImage();
        // Counts the two bytes as their XOR instead of their sum: 0x0F and 0x03 count as 0x0C
        // rather than 0x12. Unsigned wraparound keeps the subtraction exact.
        sum += std::uint32_t(prg[772] ^ prg[771]) - prg[772] - prg[771];
    }
    return sum;
}
