#pragma once

#include "chip/core/BaseChip.h"

// Root of the 8051-compatible family (family code 20 itself): Intel HEX and
// raw binary program files, the EEPROM data file, no option dialog and no
// blank pattern.
class C51Chip : public BaseChip {
public:
    C51Chip();

    void EditOptions(platform::Controls& window) override;
    ProgramFileReach ReachOfProgramFile(const QString& suffix) const override;

protected:
    LoadResult LoadProgramFile(platform::Controls& window, const ProgramFile& file) override;
    LoadResult LoadDataFile(platform::Controls& window) override;
    // Called on a program just read, before it is shown; false refuses it
    // (after the chip's own message) with LoadNothing.
    virtual bool AcceptLoadedProgram();
};
