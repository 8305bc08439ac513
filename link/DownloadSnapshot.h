#pragma once

#include "ReportLayer.h"
#include "WriterConfig.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class BaseChip;

// Everything a download sends, copied on the UI thread before the worker
// starts: the worker reads nothing else, so no later model change, project
// open or option edit can change what is sent.
struct DownloadSnapshot {
    int mode = 0;  // 1 configure only, 0 with the user program

    WriterConfigBlock config{};
    std::uint16_t configSum = 0;
    std::uint16_t imageNumber = 0;

    ReportBuffer programHeader{};  // the whole F5 B2 header report
    std::vector<std::uint8_t> program;
    std::uint16_t programSum = 0;

    bool sendOption = false;  // the chip has option words
    std::vector<std::uint8_t> option;
    std::uint16_t optionSum = 0;

    bool sendData = false;  // the chip has a data area
    std::vector<std::uint8_t> data;
    std::uint16_t dataSum = 0;
};

// The snapshot of a download of `chip` in `mode` from the settings records,
// the package list and the catalogue row g_nMcuIndex. Without a snapshot
// `refusal` holds why: an area larger than its header can announce.
std::optional<DownloadSnapshot> TakeDownloadSnapshot(BaseChip& chip, int mode, const QString& fileName,
                                                     QString& refusal);
