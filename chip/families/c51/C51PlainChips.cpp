/*
 * Blank patterns and lock rules of the 8051 chips without an option dialog. Each lock rule passes
 * a bit-0-clear test on one program byte to StepsWithLock.
 */
#include "C51PlainChips.h"

#include <algorithm>

void Chip_VQ1302::ResetImage()
{
    std::ranges::fill(ProgramImage(), 0xFF);
}

StepFlags Chip_VQ1302::GetStepFlags()
{
    const std::span<const std::uint8_t> program = ProgramImage();
    // An empty program image never counts as locked.
    return StepsWithLock(!program.empty() && (program.back() & 0x01) == 0);
}

StepFlags Chip_VQ1620::GetStepFlags()
{
    const std::span<const std::uint8_t> program = ProgramImage();
    return StepsWithLock(program.size() > kLockByte && (program[kLockByte] & 0x01) == 0);
}

void Chip_VQ21503::ResetImage()
{
    std::ranges::fill(ProgramImage(), 0xFF);
}

void Chip_VQ21A03::ResetImage()
{
    std::ranges::fill(ProgramImage(), 0xFF);
}
