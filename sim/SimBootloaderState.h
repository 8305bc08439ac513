#pragma once

#include <QByteArray>

namespace sim {

// How the programmer goes through a firmware update, and what it received.
struct SimBootloaderState {
    // Once its answer E2 22 or E2 B2 was read it leaves the bus, then comes back.
    int leaveDelayMs = 10;
    int returnDelayMs = 40;
    // False: after E2 22 it leaves and never comes back.
    bool returnsAfterRestart = true;
    // At or above 0: it leaves the bus after this many image reports.
    int leaveAfterImageReports = -1;
    // The image bytes of the last complete transfer whose sum matched.
    QByteArray installedImage;
};

}  // namespace sim
