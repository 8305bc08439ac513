#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace platform {

constexpr int kHidOutputReportLength = 65;  // report ID 0, then 64 bytes
constexpr int kHidInputReportLength = 64;   // the report as read, without report ID

// An open HID device. I/O may run on any thread; cancel() may be called from
// another thread while a read blocks.
class HidHandle {
public:
    virtual ~HidHandle() = default;  // closes the device

    // Writes one output report of kHidOutputReportLength bytes; true when all were written.
    virtual bool write65(const std::uint8_t* report) = 0;
    // Waits up to timeoutMs for one input report and copies at most
    // kHidInputReportLength bytes of it. Returns the byte count, 0 at the
    // time-out, -1 on failure.
    virtual int read64(std::uint8_t* buffer, int timeoutMs) = 0;
    // Drops the input reports waiting to be read.
    virtual void flush() = 0;
    // Wakes a blocked read and makes every further call fail. The device stays
    // open until the handle is destroyed, so a reader never loses it mid-call.
    virtual void cancel() = 0;
};

// Finds and opens HID devices by path.
class HidTransport {
public:
    virtual ~HidTransport() = default;

    // Paths of the present devices with these ids, in enumeration order.
    virtual QStringList enumerate(std::uint16_t vendorId, std::uint16_t productId) = 0;
    // Opened for reading and writing; null when the device cannot be opened.
    virtual std::unique_ptr<HidHandle> open(const QString& path) = 0;
};

}  // namespace platform
