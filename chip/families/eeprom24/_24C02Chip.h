#pragma once

#include "chip/core/BaseChip.h"

// A 24Cxx serial EEPROM: only a program image, loaded from a raw file of
// exactly the memory size; no options.
class _24C02Chip : public BaseChip {
public:
    _24C02Chip();

    void ResetImage() override;
    void EditOptions(platform::Controls& window) override;
    ProgramFileReach ReachOfProgramFile(const QString& suffix) const override;

protected:
    LoadResult LoadProgramFile(platform::Controls& window, const ProgramFile& file) override;
};
