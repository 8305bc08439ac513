#pragma once

#include <QString>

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
    // Start value of the descrambling of the IR family's 4910 images.
    std::uint8_t irScrambleStart = 0xA5;
};

QString settingsFilePath();
// The key of the vendor id in the file.
extern const char kUsbVendorIdKey[];
// The settings in use; read from the file on first use.
Settings settings();
// Reads the file again.
void reloadSettings();
// Replaces the settings in use (tests).
void setSettings(const Settings& replacement);

}  // namespace platform
