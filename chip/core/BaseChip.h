#pragma once

#include "ProgramFile.h"
#include "resources/ControlIds.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class QDialog;
struct OptionItem;

namespace platform {
class Controls;
}

// Programming steps word; bits 8..15 and bit 0 are never used.
using StepFlags = std::uint16_t;
enum StepFlag : StepFlags {
    StepCheckId = 1u << 1,
    StepErase = 1u << 2,
    StepBlankCheck = 1u << 3,
    StepProgram = 1u << 4,
    StepVerify = 1u << 5,
    StepRollingCode = 1u << 6,
    StepLockChip = 1u << 7,
};

// Result of LoadProgramFile and LoadDataFile.
using LoadResult = std::int32_t;
inline constexpr LoadResult LoadOk = 1;
inline constexpr LoadResult LoadNothing = 0;            // cancelled, or refused after the chip's own message
inline constexpr LoadResult LoadWrongLength = -1;       // the file does not fit the chip
inline constexpr LoadResult LoadWantsDataFile = -2;     // loaded; an EEPROM data file is wanted next
inline constexpr LoadResult LoadNeedsConversion = -3;   // the file must be converted first
inline constexpr LoadResult LoadListingError = -4;      // the listing could not be parsed
inline constexpr LoadResult LoadOpenError = -5;         // unreadable file or a type the chip does not read

// Checksum mode of the main window: index of the first checked radio of
// 1284, 1285, 1286 (program; program and option; all three), -1 when none.
int ChecksumMode(const platform::Controls& window);

// "0x%04X" of the low 16 bits.
QString ChecksumText(std::uint32_t value);

// While it lives, chips constructed on this thread read catalogue row `row`
// instead of the selected row g_nMcuIndex (the factory builds any row so).
class ChipRowScope {
public:
    explicit ChipRowScope(int row);
    ~ChipRowScope();
    ChipRowScope(const ChipRowScope&) = delete;
    ChipRowScope& operator=(const ChipRowScope&) = delete;

private:
    int m_previous;
};

// The chip model selected in the MCU list: what its catalogue row says, its
// program, option and data images, and how to load, check and show them.
// Rendering goes to the controls passed in and runs on the UI thread only.
class BaseChip {
public:
    // Reads the catalogue row g_nMcuIndex (or a ChipRowScope's); fresh images hold 0xFF.
    explicit BaseChip(std::uint32_t startAddress);
    virtual ~BaseChip();
    BaseChip(const BaseChip&) = delete;
    BaseChip& operator=(const BaseChip&) = delete;

    // Bytes of one word of insWidth bits (0 for a width below 1).
    static int WordBytes(int insWidth);
    // Bytes of an image of words words (0 for a negative count).
    static std::int64_t ImageBytes(int words, int insWidth);

    int ProgramByteCount() const;
    int OptionByteCount() const;

    // The images, each exactly its length (program ProgramByteCount, option
    // OptionByteCount, data m_nEepromSize bytes); empty when absent.
    std::span<std::uint8_t> ProgramImage();
    std::span<std::uint8_t> OptionImage();
    std::span<std::uint8_t> DataImage();
    std::span<const std::uint8_t> ProgramImage() const;
    std::span<const std::uint8_t> OptionImage() const;
    std::span<const std::uint8_t> DataImage() const;

    // Empties the seven checksum fields 1008, 1024, 1035, 1029, 1278, 1280, 1281.
    static void ClearChecksumFields(platform::Controls& window);

    virtual StepFlags GetStepFlags();
    // The option bytes as the checksums and option dialogs see them; empty without option area.
    virtual std::span<std::uint8_t> GetOptionBuffer();
    // Where the option page's text is parsed back to: the bytes ShowOption shows there.
    virtual std::span<std::uint8_t> OptionPageBuffer();
    // Fills the images with the chip's blank pattern.
    virtual void ResetImage();
    virtual void NormalizeOptionBits();
    // Loads a program file atomically: the class reads it into the images as
    // they are, blanking what its own steps blank; unless the result is LoadOk
    // or LoadWantsDataFile the images are put back as they were, and of what
    // the class drew only the views it emptied are emptied: the others go on
    // showing the images.
    // The file is read only as far as ReachOfProgramFile says; a text above
    // that is refused unread with a box naming it (LoadNothing). A file that
    // cannot be read gives LoadOpenError and changes nothing.
    LoadResult LoadProgram(platform::Controls& window, const QString& path);
    // The same for contents already in memory: the class sees of them what it
    // would read of the file.
    LoadResult LoadProgramBytes(platform::Controls& window, const ProgramFile& file);
    // How much of a program file with this extension (lower case) the class
    // reads; by default a record file of up to kLargestRecordFile bytes.
    virtual ProgramFileReach ReachOfProgramFile(const QString& suffix) const;
    // Loads an EEPROM data file the same way; only the data image can change.
    LoadResult LoadData(platform::Controls& window);
    virtual void EditOptions(platform::Controls& window) = 0;
    virtual void FillOptionEntries(QDialog* dialog);
    // mode 1: image to the dialog's controls; mode 0: changed control to the working copy.
    virtual void OnOptionEntryChange(QDialog* dialog, int mode);
    virtual std::uint32_t GetProgramChecksum();
    virtual std::uint32_t GetProgramSum();
    virtual std::uint32_t GetProgramWordSum();
    virtual std::uint32_t GetOptionChecksum();
    virtual std::uint32_t GetOptionSum();
    virtual std::uint32_t GetOptionWordSum();
    virtual std::uint32_t GetCheckCode(bool withOption);
    virtual std::uint32_t GetCheckCode2(int flag);
    virtual std::uint32_t GetDataChecksum();
    virtual std::uint32_t GetDataSum();
    virtual std::uint32_t GetImageCrc32();
    virtual void ShowProgram(platform::Controls& window, bool afterRead);
    virtual void ShowOption(platform::Controls& window);
    virtual void ShowData(platform::Controls& window);
    virtual void ShowProgramChecksum(platform::Controls& window, bool afterRead);
    virtual void ShowOptionChecksum(platform::Controls& window);
    virtual void ShowDataChecksum(platform::Controls& window);
    virtual void RefreshChecksums(platform::Controls& window, bool afterRead);
    // The three views and the checksums, as after a load.
    void ShowImages(platform::Controls& window);
    // Changes that images read back from a chip take before they are shown
    // (hidden programs, stored checksums); run once, on the UI thread.
    virtual void ApplyReadBackRules() {}

    const QString m_strModel;
    const int m_nClass;        // family code
    const int m_nSubClass;
    const int m_nThirdClass;
    const int m_nRomSize;      // program words
    const int m_nOptionSize;   // option words
    const int m_nEepromSize;   // data bytes
    const int m_nInsWidth;     // bits per word
    // Counts the chip objects of the run: tells this one from every other,
    // also from a later one at the same address.
    const std::uint64_t m_nGeneration = ++s_nGenerations;

protected:
    // The class's reader behind LoadProgram: fills the images from the file.
    virtual LoadResult LoadProgramFile(platform::Controls& window, const ProgramFile& file) = 0;
    // The class's reader behind LoadData; LoadNothing by default.
    virtual LoadResult LoadDataFile(platform::Controls& window);

    // m_pOption and m_pData are padded to whole 4-byte words; the padding
    // belongs to no image.
    std::vector<std::uint8_t> m_pProgram;
    std::vector<std::uint8_t> m_pOption;
    std::vector<std::uint8_t> m_pData;

    // Lines of the program listing, 16 words each, and the text of one; the
    // text function owns a copy of the image.
    int ProgramListingRows() const;
    std::function<QString(int row)> ProgramListingRowText() const;

    // m_wSteps with the lock step set when locked, cleared otherwise.
    StepFlags StepsWithLock(bool locked) const;

private:
    // Sum of the OptionByteCount bytes of GetOptionBuffer.
    std::uint32_t SumOptionBuffer();

    inline static std::atomic<std::uint64_t> s_nGenerations{0};

public:
    QString m_strSeries;
    StepFlags m_wStepMask = 0;  // steps offered
    StepFlags m_wSteps = 0;     // steps selected
    int m_nOptionItemCount = 0;
    const OptionItem* m_pOptionItems = nullptr;  // static table, not owned
    int m_nOptionUnits;                          // option units shown and edited
    bool m_bOptionInProgram = false;
    int m_nConfigBytes = 0;                      // option bytes inside the program image
    const std::uint32_t m_nStartAddress;
    std::uint32_t m_nConfigAddress = 0;          // program byte offset of the first of them
};

// The current chip; empty before the first selection and for a catalogue row
// without a chip class.
extern std::unique_ptr<BaseChip> g_pChip;
