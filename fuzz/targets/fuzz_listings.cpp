// The two listing readers on their own, the U83 listing assembler and the
// VQ1228 listing reader, over program images of several sizes (heap buffers
// of exactly that size). Input: one byte choosing the reader (bit 0: VQ1228)
// and the image size (bits 1..2); then the listing.

#include "fuzz/support/FuzzSupport.h"

#include "chip/loaders/listing/U83ListingAssembler.h"
#include "chip/loaders/listing/Vq1228ListingReader.h"

#include <array>
#include <vector>

namespace {

constexpr std::array<std::size_t, 4> kProgramWords = {1, 16, 0x400, 0x2000};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Room for listings whose cost grows with their length.
    fuzz::AllowInputsUpTo(argc, argv, 64 * 1024);
    fuzz::InitialiseEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::ForgetMessages();
    fuzz::InputReader input(data, size);
    const auto choice = input.take<std::uint8_t>();
    std::vector<std::uint8_t> program(2 * kProgramWords[(choice >> 1) & 3], 0x00);
    if (choice & 1) {
        const int result = LoadListingFile(input.rest(), program);
        if (result != 0 && result != -1)
            fuzz::Violated("the VQ1228 listing reader gives 0 or -1");
    } else {
        AssembleListingFile(input.rest(), program);
    }
    return 0;
}
