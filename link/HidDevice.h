#pragma once

#include "platform/HidTransport.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <mutex>

// The programmer's open HID device: its path and handle. Any thread may do
// I/O through it; close() from another thread wakes a blocked read, and the
// handle itself is closed only when the last call using it has returned.
class HidDevice {
public:
    // Opens `path` for reading and writing; on failure the record stays closed.
    bool open(platform::HidTransport& transport, const QString& path);
    // Safe on a closed record.
    void close();

    bool isOpen() const;
    QString path() const;

    // A full output report (report ID first); false when closed or short.
    bool write(const std::uint8_t* report);
    // One input report into `data`; the byte count, 0 at the time-out, -1
    // when closed or failed.
    int read(std::uint8_t* data, int timeoutMs);
    void flush();

private:
    std::shared_ptr<platform::HidHandle> handle() const;

    mutable std::mutex m_mutex;
    QString m_path;
    std::shared_ptr<platform::HidHandle> m_handle;
};

extern HidDevice g_HidDevice;

// The first programmer (vendor id `vendorId`, the programmer's product id) in
// enumeration order, opened in g_HidDevice; false when none was found or it
// could not be opened.
bool FindProgrammerDevice(platform::HidTransport& transport, std::uint16_t vendorId);
// Whether the device at `path` is a programmer.
bool IsProgrammerDevicePath(platform::HidTransport& transport, std::uint16_t vendorId, const QString& path);
