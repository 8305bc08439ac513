#pragma once

#include <QByteArrayView>

#include <optional>

// The sections of an `.otp`/`.mtp` file, as views into its bytes.
struct HtSections {
    QByteArrayView program;
    QByteArrayView option;             // as much of the announced length as the file holds
    std::optional<QByteArrayView> data;  // only a complete data section
};

// Marker 0x65 0x05 within the first 100 bytes, then the program, option and
// data sections. Refuses (nullopt) a file without the marker, a program
// section longer than programCapacity or past the file's end, and a file that
// ends before the option section's header.
std::optional<HtSections> ParseHtSectionFile(QByteArrayView file, qsizetype programCapacity);
// Bytes of a file the parse can reach: its result is the same for the file
// and for its first HtSectionFileBytes bytes.
qsizetype HtSectionFileBytes(qsizetype programCapacity);
