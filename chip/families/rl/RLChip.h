#pragma once

#include "chip/core/BaseChip.h"

// Family code 18: raw `.bin` images; Intel HEX files must be converted first.
class RLChip : public BaseChip {
public:
    RLChip();

    // Program image 0xFF.
    void ResetImage() override;
    void EditOptions(platform::Controls& window) override;
    ProgramFileReach ReachOfProgramFile(const QString& suffix) const override;

protected:
    LoadResult LoadProgramFile(platform::Controls& window, const ProgramFile& file) override;
};
