/*
 * Opens g_HidDevice on a fake device whose reads replay a byte script instead of hardware.
 * OpenScriptedDevice must run once first. ScriptReplies then points the shared g_script at new
 * bytes and rewinds it, and each read64 hands out the next report's worth.
 */
#include "ScriptedDevice.h"

#include "FuzzSupport.h"

#include "link/HidDevice.h"

#include <algorithm>
#include <memory>

namespace fuzz {

namespace {

struct ReplyScript {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t offset = 0;
};
// The one script that every handle reads. Its offset only grows, from 0 up to size.
ReplyScript g_script;

class ScriptedHandle : public platform::HidHandle {
public:
    bool write65(const std::uint8_t*) override { return true; }
    // A script with nothing left fails the read at once: a time-out would
    // hold every input for the whole read time-out.
    int read64(std::uint8_t* buffer, int) override
    {
        if (g_script.offset == g_script.size)
            return -1;
        // With a 64-byte report length and 100 scripted bytes, the reads return 64, then 36, then
        // -1.
        const std::size_t n = std::min<std::size_t>(platform::kHidInputReportLength, g_script.size - g_script.offset);
        std::copy_n(g_script.data + g_script.offset, n, buffer);
        g_script.offset += n;
        return int(n);
    }
    void flush() override {}
    void cancel() override {}
};

class ScriptedTransport : public platform::HidTransport {
public:
    QStringList enumerate(std::uint16_t, std::uint16_t) override { return {QStringLiteral("fuzz")}; }
    std::unique_ptr<platform::HidHandle> open(const QString&) override { return std::make_unique<ScriptedHandle>(); }
};

}  // namespace

void OpenScriptedDevice()
{
    // Static, so the transport outlives g_HidDevice's use of it. The isOpen check makes repeated
    // calls do nothing.
    static ScriptedTransport transport;
    if (!g_HidDevice.isOpen() && !g_HidDevice.open(transport, QStringLiteral("fuzz")))
        Violated("the scripted device opens");
}

void ScriptReplies(const std::uint8_t* data, std::size_t size)
{
    // Only the pointer is kept, and the offset is rewound.
    g_script = {data, size, 0};
}

}  // namespace fuzz
