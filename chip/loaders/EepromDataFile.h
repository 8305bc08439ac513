#pragma once

#include "chip/core/BaseChip.h"

// Asks for a .bin file of exactly the chip's data-area size and copies it into
// the data image, then shows the data and the checksums. LoadNothing when the
// user cancels; LoadWrongLength (image unchanged) for another length;
// LoadOpenError when the file cannot be read.
LoadResult LoadEepromDataFile(BaseChip& chip, platform::Controls& window);

// The data file's contents already in memory: LoadWrongLength (image
// unchanged) unless they are exactly the data area's size.
LoadResult ReadEepromData(BaseChip& chip, platform::Controls& window, const QByteArray& bytes);
