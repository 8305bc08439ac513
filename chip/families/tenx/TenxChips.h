#pragma once

#include "chip/core/BaseChip.h"

#include <span>

struct OptionItem;

// Family code 19: 16-bit words, Intel HEX files with word addresses (the
// option words follow the program) or raw `.bin` images, the 8051 family's
// EEPROM data file, options edited through item tables in option word 1.
class TENXChip : public BaseChip {
public:
    static constexpr std::int64_t kOptionBytes = 32;

    TENXChip();

    // Program and option images 0x00.
    void ResetImage() override;
    void EditOptions(platform::Controls& window) override;
    void OnOptionEntryChange(QDialog* dialog, int mode) override;
    ProgramFileReach ReachOfProgramFile(const QString& suffix) const override;

protected:
    LoadResult LoadProgramFile(platform::Controls& window, const ProgramFile& file) override;
    LoadResult LoadDataFile(platform::Controls& window) override;
};

// The models differ only in their item tables (their factory rows).
class Chip_VQ19501 : public TENXChip {};
class Chip_VQ19501L : public Chip_VQ19501 {};
class Chip_VQ19502 : public TENXChip {};
class Chip_VQ19502L : public Chip_VQ19502 {};
class Chip_VQ19503 : public TENXChip {};
class Chip_VQ19503L : public Chip_VQ19503 {};
class Chip_VQ19A15 : public TENXChip {};
class Chip_VQ20A07 : public TENXChip {};

// Item tables A to D, all in option word 1.
std::span<const OptionItem> TenxOptionItemsA();
std::span<const OptionItem> TenxOptionItemsB();
std::span<const OptionItem> TenxOptionItemsC();
std::span<const OptionItem> TenxOptionItemsD();
