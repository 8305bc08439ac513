#pragma once

#include "DownloadSnapshot.h"
#include "ReportLayer.h"
#include "TransferWorker.h"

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

// The download sequence: configuration block (programmers above hardware
// version 100), program, option and data areas, then `queryStatus` (which
// queries and shows the programmer status under the same lock). Returns its
// closing for `window`: the closing line and the finished progress, or the
// message of the failure that ended it.
TransferEnding RunDownload(platform::Controls& window, const DownloadSnapshot& snapshot,
                           const std::function<void()>& queryStatus);
