#pragma once

#include "HtChecksums.h"
#include "HtOptionEntries.h"
#include "chip/core/BaseChip.h"

#include <array>
#include <cstdint>
#include <span>

// Working copy of the 32 option words while the entry editor is open, laid
// out like the option image (word k's low byte at byte 2k).
extern std::array<std::uint8_t, kHtOptionBytes> g_HtOptionWords;
// Total checksum and check code last decoded from an option image.
extern std::uint16_t g_wStoredChecksum;
extern std::uint16_t g_wStoredCrc;

// Family code 12: two image bytes a word, option bits in the low bytes of 32
// option words, `.otp`/`.mtp` section files and `.mem` data files, a CRC-16
// check code, and on some models the checksums stored in spare option bits.
// The classes differ by their checksum rule, their option entries and a few
// load rules.
class HTChip : public BaseChip {
public:
    HTChip();

    // Program and option 0x00, data 0xFF.
    void ResetImage() override;
    // The entry editor; OK copies the working copy into the option image.
    void EditOptions(platform::Controls& window) override;
    ProgramFileReach ReachOfProgramFile(const QString& suffix) const override;
    void FillOptionEntries(QDialog* dialog) override;
    // Mode 1 without a selected entry loads the working copy from the option image.
    void OnOptionEntryChange(QDialog* dialog, int mode) override;
    std::uint32_t GetProgramChecksum() override;
    std::uint32_t GetOptionChecksum() override;
    std::uint32_t GetCheckCode(bool withOption) override;
    // Clears the high bytes of option words 0..15, then the option view.
    void ShowOption(platform::Controls& window) override;
    // Every field of the checksum panel; after a protected read-back the stored values.
    void RefreshChecksums(platform::Controls& window, bool afterRead) override;

    // Decodes the stored values into g_wStoredChecksum and g_wStoredCrc.
    virtual void ReadStoredChecksums();
    virtual void WriteStoredChecksums(std::uint16_t total, std::uint16_t crc);

    // A `.mem` data file's contents already in memory: the data image, then a
    // two-byte trailer. LoadWrongLength (image unchanged) for another length.
    LoadResult ReadMemData(platform::Controls& window, const QByteArray& bytes);

protected:
    HTChip(const HtChecksumRule& rule, std::span<const OptionEntry> entries);

    // The section file; -2 when the chip has a data area the file does not fill.
    LoadResult LoadProgramFile(platform::Controls& window, const ProgramFile& file) override;
    // The views after a section file of that result: program, option and
    // checksums; the data page only when the file filled the data image, empty
    // while the data area waits for its `.mem` file.
    void ShowSections(platform::Controls& window, LoadResult result);
    // The `.mem` file: the data image and two bytes more.
    LoadResult LoadDataFile(platform::Controls& window) override;

    const HtChecksumRule& m_rule;
    const std::span<const OptionEntry> m_entries;

private:
    bool ProtectedReadBack();
};
