/*
 * Finds a two-byte marker near the start of an HT section file and cuts the program, option and
 * data sections out of it as views, without copying. The program length is a big-endian 16-bit
 * count stored after the marker. The option and data lengths keep only the high nibble of their
 * length byte. The parse refuses a file whose program section or option header runs past the end.
 * HtSectionFileBytes bounds how far the parse can read, using the latest marker position and the
 * largest lengths.
 */
#include "HtSectionFile.h"

namespace {

constexpr char kMarker = 0x65;
constexpr char kProgramMarker2 = 0x05;
constexpr qsizetype kMarkerSearch = 100;
constexpr qsizetype kHeaderBytes = 7;        // marker, length, three bytes not read
constexpr qsizetype kSectionHeaderBytes = 8;  // option and data headers
constexpr qsizetype kLongestSection = 0xF0;  // option and data lengths are high nibbles

std::uint8_t At(QByteArrayView file, qsizetype index)
{
    return std::uint8_t(file[index]);
}

}  // namespace

std::optional<HtSections> ParseHtSectionFile(QByteArrayView file, qsizetype programCapacity)
{
    qsizetype start = -1;
    // The search stops at the first match. Testing i + 1 < size keeps the second marker byte in
    // range, so a file shorter than two bytes finds no marker.
    for (qsizetype i = 0; i < kMarkerSearch && i + 1 < file.size(); ++i) {
        if (file[i] == kMarker && file[i + 1] == kProgramMarker2) {
            start = i;
            break;
        }
    }
    if (start < 0 || start + kHeaderBytes > file.size())
        return std::nullopt;
    // Big-endian: length bytes 0x01 0x20 after the marker give 288 program bytes.
    const qsizetype programLength = At(file, start + 2) * 256 + At(file, start + 3);
    const qsizetype programAt = start + kHeaderBytes;
    if (programLength > programCapacity || programAt + programLength > file.size())
        return std::nullopt;

    const qsizetype p = programAt + programLength;
    if (p + kSectionHeaderBytes > file.size())
        return std::nullopt;
    // Masking with 0xF0 keeps the high nibble, so a length byte 0x37 gives 0x30 = 48 option bytes.
    // The option view is cut short if the file ends early.
    const qsizetype optionLength = At(file, p + 2) & kLongestSection;
    const qsizetype optionAt = p + kSectionHeaderBytes;
    HtSections sections{file.sliced(programAt, programLength),
                        file.sliced(optionAt, std::min(optionLength, file.size() - optionAt)),
                        std::nullopt};

    const qsizetype q = optionAt + optionLength;
    // The data section is taken only if its header fits and its second byte equals the marker. If
    // the option section was cut short, q is already past the end and this test fails.
    if (q + kSectionHeaderBytes <= file.size() && file[q + 1] == kMarker) {
        const qsizetype dataLength = At(file, q + 2) & kLongestSection;
        if (q + kSectionHeaderBytes + dataLength <= file.size())
            sections.data = file.sliced(q + kSectionHeaderBytes, dataLength);
    }
    return sections;
}

qsizetype HtSectionFileBytes(qsizetype programCapacity)
{
    const qsizetype lastMarker = kMarkerSearch - 1;
    // The marker starts at offset 99 at the latest, and each section adds a header plus at most
    // 0xF0 bytes. For a capacity of 4096: 99 + 7 + 4096 + 2 * 248 = 4698.
    return lastMarker + kHeaderBytes + programCapacity + 2 * (kSectionHeaderBytes + kLongestSection);
}
