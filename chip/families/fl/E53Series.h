#pragma once

#include "FLChip.h"

// FL chips that load .ftc and headed .bin files and edit option words 0 and
// 1 in Cfl_configDlg. Bits 1 and 10 of option word 1 protect the chip.
class E53_Series : public FLChip {
public:
    // Lock step while bit 1 of option word 1 is 0.
    StepFlags GetStepFlags() override;
    // Program 0x00; every option word 0x1FFF.
    void ResetImage() override;
    void EditOptions(platform::Controls& window) override;
    // The Cfl_configDlg codec: mode 1 shows the option image's words 0 and 1
    // in the dialog, mode 0 encodes its controls into g_wFlOptionWord0 and 1.
    void OnOptionEntryChange(QDialog* dialog, int mode) override;
    // After a read-back of a protected chip, the checksum it stored.
    std::uint32_t GetProgramChecksum() override;
    // The bytes of option words 0 and 1.
    std::uint32_t GetOptionChecksum() override;
    void ShowProgramChecksum(platform::Controls& window, bool afterRead) override;

protected:
    // .ftc: 11 header bytes and 0 or 101 trailing bytes; .bin: 7 header bytes.
    FlFileKind ProgramFileKind(const QString& suffix) const override;
};
