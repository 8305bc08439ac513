#pragma once

#include "C51Chip.h"

#include <cstddef>

// 8051 chips without option dialog. Their blank pattern is a program image of
// 0xFF; option and data images are left as they are.

// The default class of family 51: locked when bit 0 of the last program byte is 0.
class Chip_VQ1302 : public C51Chip {
public:
    void ResetImage() override;
    StepFlags GetStepFlags() override;
};

// Locked when bit 0 of program byte 0x8F is 0.
class Chip_VQ1620 : public Chip_VQ1302 {
public:
    static constexpr std::size_t kLockByte = 0x8F;

    StepFlags GetStepFlags() override;
};

class Chip_VQ21A01 : public Chip_VQ1620 {};

// Family code 32.
class Chip_VQ21503 : public C51Chip {
public:
    void ResetImage() override;
};

class Chip_VQ21A03 : public C51Chip {
public:
    void ResetImage() override;
};
