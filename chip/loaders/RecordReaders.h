#pragma once

#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Result of one record line; loaders read on while a reader returns RecordConsumed.
enum RecordCode {
    RecordRefused = 0,   // not a valid record or out of range (the reader has shown its message)
    RecordConsumed = 1,  // data written, base changed or an ignored record type
    RecordEnd = 2,       // end record
};

// Running base of ReadHexRecord; 0 at start, after an end record and after every refusal.
extern std::uint32_t g_nHexBase;

// The byte form of a text line that the readers below take: each UTF-16 unit
// below 0x80 as itself, any other as 0xFF (never a digit nor a record mark),
// so that every character keeps its position.
std::string RecordLineBytes(QStringView line);

// One Intel HEX record, its data read once.
struct HexRecord {
    std::uint32_t count = 0;
    std::uint32_t address = 0;
    std::uint32_t type = 0;
    std::uint8_t data[0xFF]{};
};

// Parses a line that starts with ':' into `record`. False, with `problem` set
// to the message to show, when the line is shorter than its byte count says
// or its checksum is wrong. lineNumber (0 when unknown) is named in the message.
bool ParseHexRecord(std::string_view line, int lineNumber, HexRecord& record, QString& problem);
// A record that writes no data: the end record (type 1) clears `base` and
// gives RecordEnd; the extended address records (types 2 and 4) set it from
// their 4-digit value; every other type is passed over.
int ReadHexBaseRecord(const HexRecord& record, std::string_view line, std::uint32_t& base);

// One Intel HEX line (without its line end) into image, which holds capacity bytes.
// limit is the highest address plus one that the caller accepts. lineNumber (1-based,
// 0 when unknown) is named in the messages.
int ReadHexRecord(std::uint8_t* image, std::size_t capacity, std::string_view line, std::uint64_t limit,
                  int lineNumber = 0);
int ReadHexRecord(std::uint8_t* image, std::size_t capacity, const QString& line, std::uint64_t limit,
                  int lineNumber = 0);

// One Motorola S-record line into image, which holds the addresses from 0xE000 on.
int ReadSRecord(std::uint8_t* image, std::size_t capacity, std::string_view line, int lineNumber = 0);
int ReadSRecord(std::uint8_t* image, std::size_t capacity, const QString& line, int lineNumber = 0);
