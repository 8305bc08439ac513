#pragma once

#include "chip/core/BaseChip.h"

// Family code 17: raw `.qBin` images of at most 1024 bytes.
class IRChip : public BaseChip {
public:
    static constexpr std::int64_t kMaxFileBytes = 0x400;

    IRChip();

    // Program image 0x00.
    void ResetImage() override;
    void EditOptions(platform::Controls& window) override;
    ProgramFileReach ReachOfProgramFile(const QString& suffix) const override;

protected:
    LoadResult LoadProgramFile(platform::Controls& window, const ProgramFile& file) override;

private:
    // Bytes a file fills at most: the program image up to kMaxFileBytes.
    std::size_t FileBytes() const;
};

// Descrambles its image after loading; after a read-back four bytes are not counted.
class Chip_4910 : public IRChip {
public:
    static constexpr std::size_t kScrambledBytes = 510;

    std::uint32_t GetProgramChecksum() override;

protected:
    LoadResult LoadProgramFile(platform::Controls& window, const ProgramFile& file) override;
};

// After a read-back program bytes 771 and 772 count as their XOR.
class Chip_4911 : public IRChip {
public:
    std::uint32_t GetProgramChecksum() override;
};

// Byte i := byte i XOR byte i-1 of the loaded image for i < 510 (byte -1 is
// `start`), the rest of the 1024 bytes 0x00.
void DescrambleIrImage(std::span<std::uint8_t> image, std::uint8_t start);
