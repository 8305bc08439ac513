#pragma once

#include "FLChip.h"

// An FL chip that reads VQ1228 listings and raw .bin files and edits its
// options through its item table in CCfgListDlg.
class Chip_VQ1228 : public FLChip {
public:
    // Program 0x00; every option word 0x1FFF, word 1 0x0FFF.
    void ResetImage() override;
    void EditOptions(platform::Controls& window) override;
    void OnOptionEntryChange(QDialog* dialog, int mode) override;
    // After a read-back of a chip protected by the E53 rule, the checksum it stored.
    void ShowProgramChecksum(platform::Controls& window, bool afterRead) override;

protected:
    // .lst: the listing read; .bin: exactly the program bytes.
    FlFileKind ProgramFileKind(const QString& suffix) const override;
};
