#pragma once

#include "SNChip.h"

class Chip_SN2501B : public SNChip {
public:
    Chip_SN2501B();
};

class Chip_SN2711B : public SNChip {
public:
    Chip_SN2711B();

protected:
    Chip_SN2711B(const SnDialogVariant& variant, SnFixedBits counted);
};

// A 2711-series chip that also keeps W1, its stored program checksum and W0
// in option bytes 26..31 after a read-back, and reads its Security bit the
// other way round (1 = on).
class Chip_VQ19A01 : public Chip_SN2711B {
public:
    static constexpr std::size_t kW1Byte = 26;
    static constexpr std::size_t kStoredChecksumByte = 28;  // low, then high
    static constexpr std::size_t kW0Byte = 30;
    static constexpr std::int64_t kOptionBytes = 32;
    static constexpr std::int64_t kProgramBytes = 2048;

    Chip_VQ19A01();

    // Locked when its Security bit is 1.
    StepFlags GetStepFlags() override;
    // Its own option image.
    std::span<std::uint8_t> GetOptionBuffer() override;
    // The option page shows the program's option block.
    std::span<std::uint8_t> OptionPageBuffer() override;
    std::uint32_t GetOptionChecksum() override;
    // The stored checksum after a read-back of a protected chip; 1023 and 1024 untouched.
    void ShowProgramChecksum(platform::Controls& window, bool afterRead) override;
    void ShowOptionChecksum(platform::Controls& window) override;
    // A protected chip's read-back words go back into the program's option block.
    void ApplyReadBackRules() override;

private:
    bool StoredWordsProtected();
};

class Chip_SN2712 : public SNChip {
public:
    Chip_SN2712();
};

class Chip_VQ19A02 : public Chip_SN2712 {};

class Chip_SN2722 : public SNChip {
public:
    Chip_SN2722();
};

class Chip_SN2602C : public SNChip {
public:
    Chip_SN2602C();
};

class Chip_SN2614 : public SNChip {
public:
    Chip_SN2614();
};
