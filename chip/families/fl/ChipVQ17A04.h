#pragma once

#include "E53Series.h"

// An E53 chip whose options are edited through its item table in
// CCfgListDlg. Bit 5 of option word 0 protects it for the checksums; its
// lock step follows option word 1 as E53_Series does.
class Chip_VQ17A04 : public E53_Series {
public:
    static constexpr std::size_t kChecksumHigh = 8;  // program checksum stored by a protected chip
    static constexpr std::size_t kChecksumLow = 10;
    static constexpr std::int64_t kOptionBytes = kChecksumLow + 1;

    // Program 0x00; every option word 0x3FFF.
    void ResetImage() override;
    void EditOptions(platform::Controls& window) override;
    void OnOptionEntryChange(QDialog* dialog, int mode) override;
    std::uint32_t GetProgramChecksum() override;
    // Option bytes 0 to 7 with byte 4 counted as 0xFF and byte 5 as 0x1F, to 16 bits.
    std::uint32_t GetOptionChecksum() override;
    void ShowProgramChecksum(platform::Controls& window, bool afterRead) override;

private:
    bool IsProtected();
};
