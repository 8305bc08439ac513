#pragma once

#include "C51Chip.h"

#include <cstddef>

// 8051 chip with one option byte (option byte 3), edited entry by entry in
// CConfigDlg through g_C51OptionCopy. Programs must leave 0x1FF0..0x1FFF 0x00.
class Chip_TX3729 : public C51Chip {
public:
    static constexpr int kOptionByte = 3;
    static constexpr std::size_t kReservedFirst = 0x1FF0;
    static constexpr std::size_t kReservedLast = 0x1FFF;

    StepFlags GetStepFlags() override;
    void ResetImage() override;
    void EditOptions(platform::Controls& window) override;
    void FillOptionEntries(QDialog* dialog) override;
    void OnOptionEntryChange(QDialog* dialog, int mode) override;

protected:
    bool AcceptLoadedProgram() override;
};
