#include "HidapiTransport.h"

#include <hidapi.h>

#include <QElapsedTimer>

#include <algorithm>
#include <atomic>

namespace platform {

namespace {

// hidapi cannot interrupt a read, so long reads wait in slices and look at
// the cancel flag between them.
constexpr int kReadSliceMs = 50;
constexpr int kMaxFlushedReports = 64;  // more than the input queue holds

class HidapiHandle : public HidHandle {
public:
    explicit HidapiHandle(hid_device* device) : m_device(device) {}
    ~HidapiHandle() override { hid_close(m_device); }

    bool write65(const std::uint8_t* report) override
    {
        if (m_cancelled)
            return false;
        return hid_write(m_device, report, kHidOutputReportLength) == kHidOutputReportLength;
    }

    int read64(std::uint8_t* buffer, int timeoutMs) override
    {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            if (m_cancelled)
                return -1;
            const int left = timeoutMs - int(clock.elapsed());
            const int slice = std::clamp(left, 0, kReadSliceMs);
            const int count = hid_read_timeout(m_device, buffer, kHidInputReportLength, slice);
            if (count != 0 || left <= kReadSliceMs)
                return m_cancelled ? -1 : count;
        }
    }

    void flush() override
    {
        // Drains what is queued, but never follows a device that keeps sending.
        std::uint8_t discard[kHidInputReportLength];
        for (int report = 0; report < kMaxFlushedReports && !m_cancelled; ++report) {
            if (hid_read_timeout(m_device, discard, sizeof discard, 0) <= 0)
                break;
        }
    }

    void cancel() override { m_cancelled = true; }

private:
    hid_device* m_device;
    std::atomic<bool> m_cancelled{false};
};

}  // namespace

HidapiTransport::HidapiTransport()
{
    hid_init();
}

QStringList HidapiTransport::enumerate(std::uint16_t vendorId, std::uint16_t productId)
{
    QStringList paths;
    hid_device_info* list = hid_enumerate(vendorId, productId);
    // hidapi takes 0 for "any": every device is checked against both ids.
    for (const hid_device_info* info = list; info; info = info->next) {
        if (info->path && info->vendor_id == vendorId && info->product_id == productId)
            paths.append(QString::fromLocal8Bit(info->path));
    }
    hid_free_enumeration(list);
    return paths;
}

std::unique_ptr<HidHandle> HidapiTransport::open(const QString& path)
{
    hid_device* device = hid_open_path(path.toLocal8Bit().constData());
    if (!device)
        return nullptr;
    return std::make_unique<HidapiHandle>(device);
}

}  // namespace platform
