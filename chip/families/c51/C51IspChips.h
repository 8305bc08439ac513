#pragma once

#include "C51Chip.h"

#include <cstddef>
#include <cstdint>

class C1527_configDlg;
class C1619_configDlg;
class IspOptionDialog;

// 8051 chips whose option bytes 30 and 31 select an ISP area and protection
// and reset switches, edited in an option dialog of their own. Their option
// area holds at least kOptionBytes bytes (the class table refuses smaller rows).
class Chip_VQ1527 : public C51Chip {
public:
    static constexpr std::size_t kChecksumHighByte = 28;  // program checksum stored by a protected chip
    static constexpr std::size_t kChecksumLowByte = 29;
    static constexpr std::size_t kIspByte = 30;
    static constexpr std::size_t kProtectByte = 31;
    static constexpr std::int64_t kOptionBytes = 32;

    // The lock step is bit 7 of option byte 31.
    StepFlags GetStepFlags() override;
    // Program and option images all 0x00.
    void ResetImage() override;
    void EditOptions(platform::Controls& window) override;
    // Option byte 30 + option byte 31.
    std::uint32_t GetOptionChecksum() override;
    // With afterRead, a program that ApplyReadBackRules hid is listed as 0xFF bytes.
    void ShowProgram(platform::Controls& window, bool afterRead) override;
    // Always shown: these models always have their option area.
    void ShowOptionChecksum(platform::Controls& window) override;

    // Exchanges option bytes 30 and 31 with the dialog through g_C51OptionCopy:
    // toDialog loads them from the option image into the controls, otherwise
    // the controls are encoded into the working copy. Both show the copy.
    virtual void SyncIspOptionDialog(C1527_configDlg& dialog, bool toDialog);

    // Called once after a read-back filled the images, on the UI thread,
    // before they are shown. Bit 3 of option byte 31 (a protected chip's
    // program) becomes bit 7 and hides the program from the read-back listing
    // while the image keeps it; bit 7 alone replaces the program by 0xFF bytes.
    void ApplyReadBackRules() override;

protected:
    void ExchangeIspOptions(IspOptionDialog& dialog, bool toDialog, bool withStrongDrive);
    // Runs the dialog; on OK writes the working copy into option bytes 30 and 31
    // and shows the option text and checksums.
    void RunOptionDialog(IspOptionDialog& dialog, platform::Controls& window);
    std::uint8_t& OptionByte(std::size_t index);

private:
    bool m_bProgramHidden = false;
};

class Chip_VQ1619 : public Chip_VQ1527 {
public:
    void EditOptions(platform::Controls& window) override;
    // After a read-back of a protected chip: the checksum it stored in option
    // bytes 28 (high) and 29 (low).
    std::uint32_t GetProgramChecksum() override;

    // SyncIspOptionDialog with the strong-drive switch (bit 1 of option byte 31).
    virtual void SyncIspOptionDialogEx(C1619_configDlg& dialog, bool toDialog);
};
