#pragma once

#include <QString>

#include <array>
#include <cstdint>

// Rolling code: the serial number the programmer writes into every chip.
// All zero = off.
struct RollingCodeSettings {
    std::uint8_t m_nUnitCount = 0;                 // 0 off, 1..4 address units
    std::uint32_t m_nAddress = 0;                  // address of the least significant unit
    std::array<std::uint32_t, 4> m_StartUnits{};   // least significant unit first
    std::array<std::uint32_t, 4> m_EndUnits{};
    std::int8_t m_nIncrement = 0;                  // never 0 while the rolling code is on
};

// Offline programming settings that travel with each download.
struct OfflineSettings {
    static constexpr std::uint16_t kResetFlags = 0x0700;  // upload and read-out allowed, bit 9

    std::uint16_t m_wOfflineFlags = 0;  // bit 0 count limit, bits 1..7 steps, 8 upload, 10 read-out, 11 beeper
    std::uint32_t m_nLimitCount = 0;
    std::uint32_t m_nMode = 0;          // 0x55 automatic, 0xAA machine or manual, 0 not chosen
    std::uint32_t m_nChannelCount = 0;  // 1..4, 0 not chosen
    std::uint8_t m_nVoltage = 0;        // 0 = 5 V, 1 = 3.3 V
    std::uint8_t m_nSpeed = 0;          // 0 normal, 1 slow
    std::uint32_t m_nImageNumber = 0;   // image slot 0..15
    QString m_strPackageName;
    QString m_strPackageInfo;
    // Positions last chosen in the offline dialog's lists; -1 none yet.
    int m_nModeIndex = -1;
    int m_nChannelIndex = -1;
    int m_nVoltageIndex = -1;
    int m_nSpeedIndex = -1;
};

extern RollingCodeSettings g_RollingCode;
extern OfflineSettings g_OfflineSettings;
// Position of the chosen package in g_FootprintList, -1 when none.
extern int g_nPackageIndex;

// What must not survive a change of chip: the rolling code is cleared and the
// offline flags go back to 0x0700; the image number and the rest stay.
void ResetSettingsForNewChip();
