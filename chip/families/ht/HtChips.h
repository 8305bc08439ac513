#pragma once

#include "HTChip.h"

class Chip_VQ1301 : public HTChip {
public:
    Chip_VQ1301();

protected:
    Chip_VQ1301(const HtChecksumRule& rule, std::span<const OptionEntry> entries);
};

// Program words 0xFE0..0xFFF must be empty.
class Chip_VQ1520 : public Chip_VQ1301 {
public:
    static constexpr std::size_t kReservedFirst = 0x1FC0;
    static constexpr std::size_t kReservedEnd = 0x2000;

    Chip_VQ1520();

protected:
    LoadResult LoadProgramFile(platform::Controls& window, const ProgramFile& file) override;
};

class Chip_VQ18A05 : public Chip_VQ1301 {
public:
    Chip_VQ18A05();
};

// Edited through its option item table; every load clears its option image.
class Chip_VQ18A04 : public Chip_VQ1301 {
public:
    Chip_VQ18A04();

    void EditOptions(platform::Controls& window) override;
    void FillOptionEntries(QDialog* dialog) override;
    void OnOptionEntryChange(QDialog* dialog, int mode) override;

protected:
    LoadResult LoadProgramFile(platform::Controls& window, const ProgramFile& file) override;
};

// After a protected read-back its program checksum is the stored total.
class Chip_VQ1422 : public HTChip {
public:
    Chip_VQ1422();

    std::uint32_t GetProgramChecksum() override;

protected:
    Chip_VQ1422(const HtChecksumRule& rule, std::span<const OptionEntry> entries);
};

// Carries the VQ1422 entries but has no option dialog.
class Chip_VQ1223 : public Chip_VQ1422 {
public:
    Chip_VQ1223();

    void EditOptions(platform::Controls& window) override;
};

// Every load turns the high-current SCOM on.
class Chip_VQ18A02 : public Chip_VQ1422 {
public:
    static constexpr std::uint8_t kHighCurrentScom = 0x02;

    Chip_VQ18A02();

protected:
    LoadResult LoadProgramFile(platform::Controls& window, const ProgramFile& file) override;
};

class Chip_VQ1618 : public HTChip {
public:
    Chip_VQ1618();
};
