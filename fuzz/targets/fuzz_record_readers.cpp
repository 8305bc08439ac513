// The record readers on their own, over images of several capacities (heap
// buffers of exactly that size), in both forms: lines as bytes (what the
// chips read) and lines as text. Input: one byte choosing the reader (bit 0:
// S-records), the capacity (bits 1..2), for Intel HEX a limit above the
// capacity (bit 3), and the text form (bit 4); then the text. Both forms
// must write the same bytes.

#include "fuzz/support/FuzzSupport.h"

#include "chip/loaders/RecordFile.h"
#include "chip/loaders/RecordReaders.h"

#include <array>
#include <cstring>
#include <vector>

namespace {

constexpr std::array<std::size_t, 4> kCapacities = {1, 0x100, 0x2000, 0x20000};

using Image = std::vector<std::uint8_t>;

template <class Line>
int ReadInto(Image& image, bool sRecords, std::uint64_t limit, Line line, int lineNumber)
{
    return sRecords ? ReadSRecord(image.data(), image.size(), line, lineNumber)
                    : ReadHexRecord(image.data(), image.size(), line, limit, lineNumber);
}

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
    const bool sRecords = choice & 1;
    const std::size_t capacity = kCapacities[(choice >> 1) & 3];
    const std::uint64_t limit = (choice & 8) ? 0x100000000ULL : capacity;
    const QByteArray text = input.rest();

    Image bytesForm(capacity, 0xFF);
    const int bytesCode = ReadRecordLines(text, [&](std::string_view line, int lineNumber) {
        return ReadInto(bytesForm, sRecords, limit, line, lineNumber);
    });
    if (g_nHexBase != 0)
        fuzz::Violated("the HEX base is 0 after every file");
    if (choice & 16) {
        Image textForm(capacity, 0xFF);
        const int textCode = ReadRecordText(text, [&](const QString& line, int lineNumber) {
            return ReadInto(textForm, sRecords, limit, line, lineNumber);
        });
        if (textCode != bytesCode || std::memcmp(textForm.data(), bytesForm.data(), capacity) != 0)
            fuzz::Violated("lines as bytes and as text read the same");
        if (g_nHexBase != 0)
            fuzz::Violated("the HEX base is 0 after every file");
    }
    return 0;
}
