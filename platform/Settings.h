#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace platform {

// Settings of the program, read from "benchhost.ini" in the current
// directory; a key that is missing or unreadable keeps its default.
struct Settings {
    // The programmer's USB vendor id (its product id is fixed). The default is
    // the pid.codes vendor id, whose product 0x0001 is reserved for testing.
    std::uint16_t usbVendorId = 0x1209;
    // The file asked for vendor id 0, which matches any vendor: refused, the
    // default is used.
    bool usbVendorIdRefused = false;
    // Talk to the built-in programmer simulator instead of USB.
    bool useSimulator = false;
    // How long a read waits for the programmer's answer.
    int hidReadTimeoutMs = 2000;
    // Address of the web server the update check asks ("http://host"); the
    // check is skipped while it is empty.
    QString updateServerUrl;
    // Protected projects: AES-128 key and initialisation vector of their program area.
    std::array<std::uint8_t, 16> projectCipherKey{0x3A, 0x7C, 0x91, 0xE4, 0x5B, 0x0D, 0x28, 0xF6,
                                                  0xC1, 0x47, 0x9E, 0x63, 0xB8, 0x12, 0xD5, 0xAF};
    std::array<std::uint8_t, 16> projectCipherIv{0x6E, 0x21, 0xB4, 0x0F, 0x98, 0xD3, 0x47, 0xAC,
                                                 0x15, 0xF2, 0x8B, 0x39, 0xC6, 0x5E, 0x70, 0xE4};
    // Start value of the chained XOR over the program area of some projects.
    std::uint8_t projectScrambleStart = 0x5A;
    // Start value of the descrambling of the IR family's 4910 images.
    std::uint8_t irScrambleStart = 0xA5;
};

QString settingsFilePath();
// A larger settings file is not read: the defaults hold.
inline constexpr qint64 kMaxSettingsFileBytes = qint64(1) << 20;
// The settings of an INI file; the defaults for what it lacks or holds out of range.
Settings ReadSettingsFile(const QString& path);
// The key of the vendor id in the file.
extern const char kUsbVendorIdKey[];
// The settings in use; read from the file on first use.
Settings settings();
// Reads the file again.
void reloadSettings();
// Replaces the settings in use (tests).
void setSettings(const Settings& replacement);

}  // namespace platform
