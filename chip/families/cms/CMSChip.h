#pragma once

#include "chip/core/BaseChip.h"

// Family code 15: 16-bit words whose blank value is 0x3FFF, `.cmx` files
// (the option block at 0xA0, the program from 0x100). A protected chip keeps
// its program checksum in option bytes 4 (low) and 6 (high) after a read-back.
class CMSChip : public BaseChip {
public:
    static constexpr qsizetype kOptionOffset = 0xA0;
    static constexpr qsizetype kProgramOffset = 0x100;
    static constexpr std::int64_t kOptionBytes = 8;

    CMSChip();

    // Locked when option byte 0 bit 3 is 0.
    StepFlags GetStepFlags() override;
    // Every program and option word 0x3FFF.
    void ResetImage() override;
    void EditOptions(platform::Controls& window) override;
    ProgramFileReach ReachOfProgramFile(const QString& suffix) const override;
    std::uint32_t GetProgramChecksum() override;
    std::uint32_t GetOptionChecksum() override;
    // 1008 the program checksum (the stored one after a protected read-back),
    // 1029 program plus option checksum, not reduced.
    void ShowProgramChecksum(platform::Controls& window, bool afterRead) override;

protected:
    LoadResult LoadProgramFile(platform::Controls& window, const ProgramFile& file) override;

private:
    // Option bytes a file gives: as many as the option area has words.
    std::size_t FileOptionBytes() const;
    // Bytes a file must hold: the option block and the program.
    qsizetype FileBytes() const;
    bool Protected() const;
    std::uint32_t StoredChecksum() const;
};
