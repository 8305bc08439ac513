#pragma once

#include "protocol/Protocol.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <optional>

namespace sim {

// A report with the workbench's byte numbering: byte 0 the report ID,
// bytes 1..64 the report.
using WireReport = std::array<std::uint8_t, protocol::kReportLength>;

struct CommandId {
    std::uint8_t commandClass = 0;
    std::uint8_t code = 0;
    bool operator==(const CommandId&) const = default;
};

struct TraceEntry {
    enum class Direction { ToDevice, ToHost };
    Direction direction;
    // To the device: the 65 bytes written. To the host: the bytes delivered,
    // 64 unless the report was cut short.
    QByteArray bytes;
};

enum class FaultKind {
    NoReply,            // the request is taken, nothing answers
    HeldReply,          // the replies wait until SimProgrammer::releaseHeldReplies()
    WrongClass,         // the first reply's class byte is wrong
    WrongCode,          // the first reply's code byte is wrong
    WrongChecksum,      // the first reply's checksum field (bytes 4..5) is wrong
    ShortReport,        // the first reply delivers only `length` bytes
    MissingReports,     // only the first `length` replies are sent
    RemovalInExchange,  // nothing answers; the programmer leaves the bus once the host waits for the reply
    RemovalInData,      // the programmer leaves the bus after `length` data reports of the request
};

// One fault, used up by the next request it matches.
struct Fault {
    FaultKind kind = FaultKind::NoReply;
    std::optional<CommandId> command;  // any request when empty
    int length = 0;
};

}  // namespace sim
