#pragma once

#include "chip/core/BaseChip.h"

#include <array>
#include <cstdint>

class Cabov_configDlg;

// Option bytes 0 and 1 while Cabov_configDlg is open.
extern std::array<std::uint8_t, 2> g_AbovOptionCopy;

// Byte-wide chip whose program memory starts at 0xE000; Motorola S-record
// programs and two option bytes edited in Cabov_configDlg.
class ABOVChip : public BaseChip {
public:
    static constexpr std::uint32_t kStartAddress = 0xE000;
    static constexpr int kOptionBytes = 2;

    ABOVChip();

    void ResetImage() override;
    void EditOptions(platform::Controls& window) override;
    void ShowProgram(platform::Controls& window, bool afterRead) override;

    // toDialog true: option bytes to the working copy and the dialog's
    // controls; false: the controls into the working copy. A list without a
    // selected line leaves its bits as they are. Both show the copy's text.
    virtual void SyncOptionDialog(Cabov_configDlg& dialog, bool toDialog);

protected:
    LoadResult LoadProgramFile(platform::Controls& window, const ProgramFile& file) override;
};
