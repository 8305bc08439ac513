#pragma once

#include "chip/core/BaseChip.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// Option words 0 and 1 of the FL family.
struct FlOptionWords {
    std::uint16_t word0 = 0;
    std::uint16_t word1 = 0;

    bool operator==(const FlOptionWords&) const = default;
};

// A binary program file: `header` bytes, the program image, then nothing or
// `trailer` bytes.
struct FlBinaryForm {
    qint64 header = 0;
    qint64 trailer = 0;
};
inline constexpr FlBinaryForm kFtcForm{11, 101};
inline constexpr FlBinaryForm kHeadedBinForm{7, 0};
inline constexpr FlBinaryForm kRawBinForm{0, 0};

// Reads a listing's code words into the program image; false when it rejects the listing.
using FlListingReader = bool (*)(const QByteArray& listing, std::span<std::uint8_t> program);

// What an FL class makes of a program file with a given extension: a listing
// read by `readListing`, a binary file in `binary`, or neither (refused).
struct FlFileKind {
    FlListingReader readListing = nullptr;
    std::optional<FlBinaryForm> binary;

    static FlFileKind Listing(FlListingReader reader) { return {reader, std::nullopt}; }
    static FlFileKind Binary(FlBinaryForm form) { return {nullptr, form}; }
};

// The FL family (family code 11): 13- and 14-bit words, two bytes each, low
// byte first, and option words in a separate option area. What the series
// and model classes share: blank patterns, the program-file readers, the
// option-word dialogs' commit and the stored-checksum rules.
class FLChip : public BaseChip {
public:
    // Where a chip protected by the E53 rule stores its program checksum.
    static constexpr std::size_t kE53ChecksumHigh = 6;
    static constexpr std::size_t kE53ChecksumLow = 8;
    // Option bytes the E53 rules read; option words 0 and 1 are bytes 0 to 3.
    static constexpr std::int64_t kE53RuleOptionBytes = kE53ChecksumLow + 1;
    static constexpr std::int64_t kOptionWordBytes = 4;

    // A listing up to the listing cap; a binary file of its form's lengths, refused unread otherwise.
    ProgramFileReach ReachOfProgramFile(const QString& suffix) const override;

protected:
    FLChip();

    // Starts from the blank pattern with empty checksum fields, which stay
    // empty when the file is then refused; an extension the class does not
    // read is refused before that.
    LoadResult LoadProgramFile(platform::Controls& window, const ProgramFile& file) override;
    virtual FlFileKind ProgramFileKind(const QString& suffix) const = 0;

    // Option byte j of GetOptionBuffer; the class table keeps the bytes a class reads inside it.
    std::uint8_t OptionByte(std::size_t index);
    FlOptionWords OptionWords();

    // Program image 0x00; option image 0x00, then every 16-bit option word
    // `word` and, when given, word 1 `word1`.
    void FillBlankPattern(std::uint16_t word, std::optional<std::uint16_t> word1 = std::nullopt);

    // Runs an option-word dialog; on OK writes g_wFlOptionWord0 and 1 into
    // option bytes 0 to 3 and shows the option text and checksums.
    void RunOptionWordDialog(QDialog& dialog, platform::Controls& window);

    // Protected by the E53 rule: bit 1 or bit 10 of option word 1 is 0.
    bool IsProtectedByE53Rule();
    // The checksum a protected chip stored, high byte first.
    std::uint32_t StoredChecksum(std::size_t highByte, std::size_t lowByte);
    // The program checksum field: after a read-back of a chip protected by
    // the E53 rule, the checksum it stored in option bytes 6 and 8.
    void ShowProgramChecksumByE53Rule(platform::Controls& window, bool afterRead);

    // Lock step set while bit 1 of option word 1 is 0.
    StepFlags StepsLockedByWord1();
};
