#pragma once

namespace platform {
class Controls;
}

// The progress bar and its percentage text, driven by the long transfers.
// The bar runs from 0 to 100.
void ProgressBegin(platform::Controls& controls);
// After data report `index` (from 0) of `count`, each in turn: posted
// without waiting, and only when the bar or the percentage changes.
void ProgressStep(platform::Controls& controls, int index, int count);
// At the successful end of a transfer.
void ProgressFinish(platform::Controls& controls);
