#pragma once

#include "ElanOptionCodec.h"
#include "chip/core/BaseChip.h"

class Celan372_configDlg;

// Working copy of the option words W0, W1, W2 while an option dialog is open.
extern ElanWords g_ElanOptionWords;

// Family code 16: 16-bit little-endian words whose blank value is 0x1FFF;
// `.cds` program files (a word count, then the program words). Option words
// 0 to 2 are W0 to W2; after a read-back from a protected chip the low bytes
// of words 3 and 4 hold the program checksum that the chip stored.
class ELANChip : public BaseChip {
public:
    static constexpr int kOptionWords = 5;
    static constexpr std::uint16_t kBlankWord = 0x1FFF;
    // A .cds file starts with the word count, little-endian.
    static constexpr qint64 kCdsHeaderBytes = 2;

    ELANChip();

    // The lock step is set while the chip is protected.
    StepFlags GetStepFlags() override;
    void ResetImage() override;
    void EditOptions(platform::Controls& window) override;
    ProgramFileReach ReachOfProgramFile(const QString& suffix) const override;
    // The stored checksum after a read-back from a protected chip.
    std::uint32_t GetProgramChecksum() override;
    void ShowProgramChecksum(platform::Controls& window, bool afterRead) override;

    // Exchange of the option words with the list dialog.
    virtual void SyncOptionDialog(Celan372_configDlg& dialog, bool toDialog);

    // W0 bits 2-0 not 111.
    virtual bool IsProtected();
    std::uint16_t OptionWord(int index);
    // The option words 3 and 4 of the image follow the edited words.
    QString OptionWordsText(const ElanWords& edited);

protected:
    LoadResult LoadProgramFile(platform::Controls& window, const ProgramFile& file) override;

    // Runs the class's option dialog; true when it ended with OK.
    virtual bool RunOptionDialog();
    // Option words that the dialog edits and OK writes back.
    virtual int EditedWordCount() const { return 3; }
    // Whether a read-back from a protected chip shows the stored checksum.
    virtual bool ReportsStoredChecksum() { return IsProtected(); }

    // Program and option words all blank.
    void FillBlankWords();
    void SetOptionWord(int index, std::uint16_t value);
    // Option byte 8 × 256 + option byte 6.
    std::uint32_t StoredChecksum();
    // Bytes 0 to 5 with bits ORed into bytes 2 and 3, plus 0x23C.
    std::uint32_t FixedOptionChecksum(std::uint8_t byte2Or, std::uint8_t byte3Or);
    ElanWords EditedWords();
    // The list dialog's exchange with the protection list read in `sense`.
    void SyncListDialog(Celan372_configDlg& dialog, bool toDialog, ElanProtectSense sense);

private:
    // Bytes of a .cds file the load reads: the word count and the program words.
    qint64 CdsFileBytes() const;
};
