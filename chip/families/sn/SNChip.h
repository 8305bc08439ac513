#pragma once

#include "chip/core/BaseChip.h"

#include <cstdint>

class Csn_configDlg;
struct SnDialogVariant;

// Option bits that the chip fixes: byte B-6 (low byte of W1) is always 0xFF;
// these masks are ORed into byte B-5 (high byte of W1) and byte B-1 (high
// byte of W0).
struct SnFixedBits {
    std::uint8_t w1HighOr;
    std::uint8_t w0HighOr;
};
inline constexpr SnFixedBits kSnFixedBitsA{0x01, 0x00};
inline constexpr SnFixedBits kSnFixedBitsB{0xE1, 0xC0};

// Working copies of the option words W0 and W1 while the option dialog is open.
extern std::uint16_t g_wSnOptionWord0;
extern std::uint16_t g_wSnOptionWord1;

// Family code 10: 16-bit program words whose last four words are the option
// block FFFF, W1, FA5A, W0; `.sn8` program files (a 256-byte header, then the
// program image).
class SNChip : public BaseChip {
public:
    static constexpr std::int64_t kOptionBlockBytes = 8;
    static constexpr std::int64_t kSn8HeaderBytes = 256;
    static constexpr std::uint8_t kSecurityBit = 0x02;  // W0 bit 1

    // Byte offsets inside the option block (the last eight program bytes).
    enum BlockByte : std::size_t { W1Low = 2, W1High = 3, MarkerLow = 4, MarkerHigh = 5, W0Low = 6, W0High = 7 };

    // The lock step follows W0's Security bit.
    StepFlags GetStepFlags() override;
    // The option block.
    std::span<std::uint8_t> GetOptionBuffer() override;
    // Program image 0xFF with the marker 0xFA5A in word n-2.
    void ResetImage() override;
    void NormalizeOptionBits() override;
    void EditOptions(platform::Controls& window) override;
    ProgramFileReach ReachOfProgramFile(const QString& suffix) const override;
    void FillOptionEntries(QDialog* dialog) override;
    void OnOptionEntryChange(QDialog* dialog, int mode) override;
    std::uint32_t GetProgramChecksum() override;
    // BaseChip's listing without the four option words of its last line.
    void ShowProgram(platform::Controls& window, bool afterRead) override;
    // The four option words, in list 1038 and on the option page.
    void ShowOption(platform::Controls& window) override;
    // Program checksum in 1008, odd-word checksum in 1024 under "保密区".
    void ShowProgramChecksum(platform::Controls& window, bool afterRead) override;
    // Sum of the odd-numbered program words' bytes with the fixed bits.
    virtual std::uint32_t GetOddWordChecksum();

    std::span<std::uint8_t> OptionBlock();
    std::uint16_t OptionWord0();
    std::uint16_t OptionWord1();

protected:
    // normalized: the bits NormalizeOptionBits writes; counted: the bits the checksums count.
    SNChip(const SnDialogVariant& variant, SnFixedBits normalized = kSnFixedBitsA, SnFixedBits counted = kSnFixedBitsA);

    LoadResult LoadProgramFile(platform::Controls& window, const ProgramFile& file) override;
    // The words of the option block as "%04X " each.
    QString OptionBlockText();
    // A byte sum with the counted fixed bits in place of the block's bytes.
    std::uint32_t WithFixedBits(std::uint32_t sum);
    bool SecurityBitSet();

    const SnDialogVariant& m_variant;

private:
    // Length of a .sn8 file: the header and the program image.
    qint64 Sn8FileBytes() const;

    const SnFixedBits m_normalized;
    const SnFixedBits m_counted;
};
