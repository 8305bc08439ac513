#pragma once

#include "C51Chip.h"

#include <cstddef>
#include <cstdint>
#include <span>

// 8051 chips whose option bytes are described by an option item table and
// edited in CCfgListDlg: in the option area, or in the program image when the
// factory row places them there.
class C51ItemTableChip : public C51Chip {
public:
    void EditOptions(platform::Controls& window) override;
    void OnOptionEntryChange(QDialog* dialog, int mode) override;
};

class Chip_Kel8F3116 : public C51ItemTableChip {
public:
    static constexpr int kOptionBytes = 5;

    void ResetImage() override;
};

class Chip_VQ17A83 : public C51ItemTableChip {
public:
    static constexpr int kOptionBytes = 28;

    void ResetImage() override;
};

class Chip_VQ19A08 : public C51ItemTableChip {
public:
    void ResetImage() override;
};

// Chips that store the program checksum a protected chip returns on
// read-back: high byte at program byte b, low byte at b + 1; bit 0 of
// program byte b + 3 is 0 when the chip is protected.
class C51StoredChecksumChip : public C51ItemTableChip {
public:
    explicit C51StoredChecksumChip(std::size_t storedChecksumAt);

    // The program byte after the protect byte: what the factory row requires.
    std::int64_t ProgramBytesNeeded() const { return std::int64_t(m_storedChecksumAt) + 4; }

    std::uint32_t GetProgramChecksum() override;
    void RefreshChecksums(platform::Controls& window, bool afterRead) override;

protected:
    // Blank program and data, option image 0x00 then `defaults` as far as it reaches.
    void ResetWithOptionDefaults(std::span<const std::uint8_t> defaults);

private:
    bool ShowsStoredChecksum() const;
    std::uint32_t StoredChecksum() const;

    const std::size_t m_storedChecksumAt;
};

class Chip_VQ20A02 : public C51StoredChecksumChip {
public:
    static constexpr std::size_t kStoredChecksumAt = 0x3FFC;

    Chip_VQ20A02();
    void ResetImage() override;
};

class Chip_VQ20A49 : public Chip_VQ20A02 {
public:
    void ResetImage() override;
};

class Chip_VQ19A06 : public C51StoredChecksumChip {
public:
    static constexpr std::size_t kStoredChecksumAt = 0x1FFC;

    Chip_VQ19A06();
    void ResetImage() override;
};

class Chip_VQ20A03 : public C51ItemTableChip {
public:
    void ResetImage() override;
};

// Program and option images blank with 0xFF.
class C51BlankOptionChip : public C51ItemTableChip {
public:
    void ResetImage() override;
};

class Chip_VQ19A84 : public C51BlankOptionChip {};

class Chip_VQ1521 : public C51BlankOptionChip {};
