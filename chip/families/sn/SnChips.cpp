/*
 * Builds each SN-family chip class from a constant SnDialogVariant that tells the shared SNChip
 * dialog code which port-pin text, LVD entries, Fcpu list and extra controls the model has. Most
 * models pass only their variant. Chip_SN2711B also passes fixed-bit sets, and its protected
 * constructor lets Chip_VQ19A01 supply its own variant and counted set. Chip_VQ19A01 overrides the
 * option buffers, lock flags and checksum display, so that words read back from a protected chip
 * replace the program's option block.
 */
#include "SnChips.h"

#include "SnOptionCodec.h"
#include "chip/core/WorkbenchState.h"
#include "platform/Controls.h"

namespace {

const SnDialogVariant kSn2501B{.portPinText = "P11", .lvdMax = false, .ihrc16mForRtc = false, .fcpu = SnFcpuList::Five};
const SnDialogVariant kSn2711B{.portPinText = "P04", .lvdMax = false, .ihrc16mForRtc = true, .fcpu = SnFcpuList::Five};
const SnDialogVariant kVq19A01{.portPinText = "P04",
                               .lvdMax = false,
                               .ihrc16mForRtc = true,
                               .fcpu = SnFcpuList::Five,
                               .bigDrive = true};
const SnDialogVariant kSn2712{.portPinText = "P01",
                              .lvdMax = true,
                              .ihrc16mForRtc = false,
                              .fcpu = SnFcpuList::Eight,
                              .lowPower = true};
const SnDialogVariant kSn2722{.portPinText = "P03", .lvdMax = false, .ihrc16mForRtc = true, .fcpu = SnFcpuList::Three};
const SnDialogVariant kSn2602C{.portPinText = "P15",
                               .lvdMax = true,
                               .ihrc16mForRtc = false,
                               .fcpu = SnFcpuList::Eight,
                               .lowPower = true,
                               .p5Sink = true};
const SnDialogVariant kSn2614{.portPinText = "P02", .lvdMax = false, .ihrc16mForRtc = false, .fcpu = SnFcpuList::Three};

}  // namespace

Chip_SN2501B::Chip_SN2501B() : SNChip(kSn2501B) {}

// Passes kSnFixedBitsB for both fixed-bit arguments; the protected overload below keeps the first
// at kSnFixedBitsB and lets a subclass choose the counted set.
Chip_SN2711B::Chip_SN2711B() : SNChip(kSn2711B, kSnFixedBitsB, kSnFixedBitsB) {}

Chip_SN2711B::Chip_SN2711B(const SnDialogVariant& variant, SnFixedBits counted)
    : SNChip(variant, kSnFixedBitsB, counted)
{
}

Chip_VQ19A01::Chip_VQ19A01() : Chip_SN2711B(kVq19A01, kSnFixedBitsA) {}

bool Chip_VQ19A01::StoredWordsProtected()
{
    // Tests the Security bit in the low byte of W0, which sits at option bytes 30 and 31; a set
    // bit means protected.
    return (OptionImage()[kW0Byte] & kSecurityBit) != 0;
}

StepFlags Chip_VQ19A01::GetStepFlags()
{
    return StepsWithLock(SecurityBitSet());
}

std::span<std::uint8_t> Chip_VQ19A01::GetOptionBuffer()
{
    return OptionImage();
}

std::span<std::uint8_t> Chip_VQ19A01::OptionPageBuffer()
{
    return OptionBlock();
}

std::uint32_t Chip_VQ19A01::GetOptionChecksum()
{
    // Always 0 for this model, and ShowOptionChecksum below leaves the field untouched.
    return 0;
}

void Chip_VQ19A01::ShowProgramChecksum(platform::Controls& window, bool)
{
    const std::span<const std::uint8_t> option = OptionImage();
    // The stored checksum is shown only after a read from the chip whose Security bit is set. It
    // is assembled low byte first from bytes 28 and 29, so 0x34 then 0x12 gives 0x1234; in every
    // other case the computed program checksum is shown.
    const std::uint32_t checksum = g_bReadFromChip && StoredWordsProtected()
        ? option[kStoredChecksumByte + 1] * 256u + option[kStoredChecksumByte]
        : GetProgramChecksum();
    window.setText(IDC_PROGRAM_CHECKSUM, ChecksumText(checksum));
}

void Chip_VQ19A01::ShowOptionChecksum(platform::Controls&) {}

void Chip_VQ19A01::ApplyReadBackRules()
{
    // Nothing is copied unless the read-back image shows the chip protected.
    if (!StoredWordsProtected())
        return;
    const std::span<const std::uint8_t> option = OptionImage();
    const std::span<std::uint8_t> block = OptionBlock();
    block[W0Low] = option[kW0Byte];
    block[W0High] = option[kW0Byte + 1];
    // The marker bytes 0x5A and 0xFA form 0xFA5A between W0 and W1, matching the "FFFF W1 FA5A W0"
    // layout that SnOptionWordsText prints.
    block[MarkerLow] = 0x5A;
    block[MarkerHigh] = 0xFA;
    block[W1Low] = option[kW1Byte];
    block[W1High] = option[kW1Byte + 1];
}

Chip_SN2712::Chip_SN2712() : SNChip(kSn2712) {}

Chip_SN2722::Chip_SN2722() : SNChip(kSn2722) {}

Chip_SN2602C::Chip_SN2602C() : SNChip(kSn2602C) {}

Chip_SN2614::Chip_SN2614() : SNChip(kSn2614) {}
