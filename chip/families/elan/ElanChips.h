#pragma once

#include "ELANChip.h"

class Celan468_configDlg;
class Celan520_configDlg;

// Option checksum of bytes 0 to 5 with W1's fixed bits; list dialog.
class Chip_VQ1229 : public ELANChip {
public:
    std::uint32_t GetOptionChecksum() override;
};

// The list dialog with the protection sense inverted: W0 bits 2-0 = 000 is
// unprotected, and blank. Shows the program's own checksum after any read-back.
class Chip_VQ19A03 : public Chip_VQ1229 {
public:
    void ResetImage() override;
    void SyncOptionDialog(Celan372_configDlg& dialog, bool toDialog) override;
    bool IsProtected() override;

protected:
    bool ReportsStoredChecksum() override { return false; }
};

// Edits W0 and W1 through check boxes and radio groups.
class Chip_VQ2910 : public ELANChip {
public:
    void ResetImage() override;
    std::uint32_t GetOptionChecksum() override;
    virtual void SyncOptionDialogEx(Celan468_configDlg& dialog, bool toDialog);

protected:
    bool RunOptionDialog() override;
    int EditedWordCount() const override { return 2; }
};

// Edits W0, W1 and W2 through check boxes and radio groups.
class Chip_VQ1010 : public ELANChip {
public:
    void ResetImage() override;
    std::uint32_t GetOptionChecksum() override;
    virtual void SyncOptionDialogEx(Celan520_configDlg& dialog, bool toDialog);

protected:
    bool RunOptionDialog() override;
};
