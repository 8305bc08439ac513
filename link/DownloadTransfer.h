#pragma once

#include "DownloadSnapshot.h"
#include "ReportLayer.h"

#include <functional>

namespace platform {
class Controls;
}

// The download exchanges, run by the download worker under the transfer lock.
// Each reads only its snapshot.
TransferResult SendWriterConfig(const DownloadSnapshot& snapshot);
// Shows the progress bar and its percentage after every data report.
TransferResult SendProgramArea(platform::Controls& window, const DownloadSnapshot& snapshot);
TransferResult SendOptionArea(const DownloadSnapshot& snapshot);
TransferResult SendDataArea(const DownloadSnapshot& snapshot);

// What the download needs of the window beside its controls.
struct DownloadHooks {
    // Queries and shows the programmer status (on the worker, under its lock).
    std::function<void()> queryStatus;
    // Shows a message box and waits for it to close.
    std::function<void(const QString& text, const QString& caption)> messageBox;
};

// The download sequence: configuration block (programmers above hardware
// version 100), program, option and data areas, the status, the closing line.
// A failure ends it with its message.
void RunDownload(platform::Controls& window, const DownloadSnapshot& snapshot, const DownloadHooks& hooks);
