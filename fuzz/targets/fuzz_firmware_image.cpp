// Firmware image files: Intel HEX text into the 128 KB image, accepted only
// whole and signed.

#include "fuzz/support/FuzzSupport.h"

#include "chip/loaders/RecordReaders.h"
#include "link/FirmwareImage.h"

#include <memory>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::InitialiseEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::ForgetMessages();
    // One heap image, kept for the whole process and reused by every input.
    static const auto image = std::make_unique<FirmwareImage>();
    const bool complete =
        ReadFirmwareHex(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), *image);
    // g_nHexBase persists between reads, so even a refused or truncated file must return it to 0,
    // or the next input starts from a stale base.
    if (g_nHexBase != 0)
        fuzz::Violated("the HEX base is 0 after every file");
    // Checked only when the read reports the image complete.
    if (complete && ((*image)[protocol::kFirmwareSignatureOffset] != protocol::kFirmwareSignature[0]
                     || (*image)[protocol::kFirmwareSignatureOffset + 1] != protocol::kFirmwareSignature[1]))
        fuzz::Violated("a complete image carries both signature bytes");
    return 0;
}
