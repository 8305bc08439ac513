// The record readers on their own, over images of several capacities (heap
// buffers of exactly that size). Input: one byte choosing the reader (bit 0:
// S-records), the capacity (bits 1..2) and, for Intel HEX, a limit above the
// capacity (bit 3); then the text.

#include "fuzz/support/FuzzSupport.h"

#include "chip/loaders/RecordFile.h"
#include "chip/loaders/RecordReaders.h"

#include <array>
#include <vector>

namespace {

constexpr std::array<std::size_t, 4> kCapacities = {1, 0x100, 0x2000, 0x20000};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::InitialiseEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::ForgetMessages();
    fuzz::InputReader input(data, size);
    const auto choice = input.take<std::uint8_t>();
    const std::size_t capacity = kCapacities[(choice >> 1) & 3];
    std::vector<std::uint8_t> image(capacity, 0xFF);
    if (choice & 1) {
        ReadRecordText(input.rest(), [&image](const QString& line, int lineNumber) {
            return ReadSRecord(image.data(), image.size(), line, lineNumber);
        });
    } else {
        const std::uint64_t limit = (choice & 8) ? 0x100000000ULL : capacity;
        ReadRecordText(input.rest(), [&image, limit](const QString& line, int lineNumber) {
            return ReadHexRecord(image.data(), image.size(), line, limit, lineNumber);
        });
    }
    // Every file ends with an end record or a refusal, which both reset the base.
    if (g_nHexBase != 0)
        fuzz::Violated("the HEX base is 0 after every file");
    return 0;
}
