/*
 * Declares the family-13 classes: SAMChip, which resets to 0xFF and loads HEX, and
 * SamFixedBitsChip. SamFixedBitsChip's constructor is protected, so only models supplying a mask
 * create one: 0x80 for Chip_VQ1224 and 0xF8 for Chip_VQ1226.
 */
#pragma once

#include "chip/core/BaseChip.h"

// Family code 13: Intel HEX program files.
class SAMChip : public BaseChip {
public:
    SAMChip();

    // Program image 0xFF.
    void ResetImage() override;
    void EditOptions(platform::Controls& window) override;

protected:
    LoadResult LoadProgramFile(platform::Controls& window, const ProgramFile& file) override;
};

// Program byte 63 counted with fixed bits set.
class SamFixedBitsChip : public SAMChip {
public:
    static constexpr std::size_t kFixedByte = 63;

    std::uint32_t GetProgramChecksum() override;

protected:
    explicit SamFixedBitsChip(std::uint8_t fixedBits) : m_fixedBits(fixedBits) {}

private:
    const std::uint8_t m_fixedBits;
};

class Chip_VQ1224 : public SamFixedBitsChip {
public:
    Chip_VQ1224() : SamFixedBitsChip(0x80) {}
};

class Chip_VQ1226 : public SamFixedBitsChip {
public:
    Chip_VQ1226() : SamFixedBitsChip(0xF8) {}
};
