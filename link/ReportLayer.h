#pragma once

#include "protocol/Protocol.h"

#include <array>
#include <cstdint>

// Report buffers: byte 0 is the report ID, bytes 1..64 the report.
using ReportBuffer = std::array<std::uint8_t, 256>;
// The programmer's version text: 8-bit, not necessarily terminated.
using VersionText = std::array<char, protocol::kVersionTextLength>;

extern ReportBuffer g_OutReport;        // every request but the option and data areas
extern ReportBuffer g_InReport;         // every reply but the option and data areas
extern ReportBuffer g_OptionOutReport;
extern ReportBuffer g_OptionInReport;
extern ReportBuffer g_DataOutReport;
extern ReportBuffer g_DataInReport;
extern ReportBuffer g_StatusReply;      // the collected status reply, bytes 1..64 of each report

// Outcome of a transfer.
enum class TransferResult : int {
    Success = 1,
    Mismatch = -1,              // checksum or command echo wrong
    CommunicationFailure = -2,  // no open device, a failed or short write or read, a time-out
    NoHandshake = 0,            // the bootloader did not answer its handshake as expected
};

// Exchanges run under g_TransferLock (TransferLock.h): without it they fail
// (and assert in debug builds). Reads wait up to the read time-out of the
// settings; a read counts only with a full report. A worker asked to stop
// (TransferWorker.h) fails its next read, and a read it is waiting in within
// a few tens of milliseconds.

// Flushes the input queue, then writes g_OutReport.
bool WriteReport();
// One report into g_InReport.
bool ReadReport();
// Writes `report` without flushing first (the option and data areas).
bool WriteReportWithoutFlush(ReportBuffer& report);
// One report into `report`.
bool ReadReportInto(ReportBuffer& report);

// Status request; the reply's reports, bytes 1..64 each, are collected in
// `destination` (zero where none arrived).
TransferResult QueryStatusReport(ReportBuffer& destination);
// Version text request.
TransferResult QueryVersionText(VersionText& destination);
// Blank-check request: written when a device is open, no reply is read.
void SendBlankCheck();
