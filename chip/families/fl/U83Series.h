#pragma once

#include "FLChip.h"

// FL chips that load U83 listings, assembled again, and headed .bin files,
// and edit option words 0 and 1 in Cfl1123_configDlg.
class U83_Series : public FLChip {
public:
    // Program 0x00; every option word 0x3FFF.
    void ResetImage() override;
    void EditOptions(platform::Controls& window) override;
    // The Cfl1123_configDlg codec, as E53_Series's for its dialog.
    void OnOptionEntryChange(QDialog* dialog, int mode) override;
    // The program word sum, whatever afterRead is.
    void ShowProgramChecksum(platform::Controls& window, bool afterRead) override;

protected:
    // .lst: the assembled listing; .bin: 7 header bytes.
    FlFileKind ProgramFileKind(const QString& suffix) const override;
};
