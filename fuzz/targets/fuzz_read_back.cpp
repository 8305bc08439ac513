// Chip read-back replies: the input gives the area sizes (program 16 bits,
// option and data 8 bits each), then what the programmer sends, report after
// report of 64 bytes (a shorter tail is a short read, then time-outs). The
// areas are read into buffers of exactly their sizes.

#include "fuzz/support/FuzzSupport.h"

#include "link/ChipReadBack.h"
#include "link/HidDevice.h"
#include "link/TransferLock.h"

#include <algorithm>
#include <memory>

namespace {

struct ReplyScript {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t offset = 0;
};
ReplyScript g_script;

class ScriptedHandle : public platform::HidHandle {
public:
    bool write65(const std::uint8_t*) override { return true; }
    int read64(std::uint8_t* buffer, int) override
    {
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

std::size_t reports(std::size_t bytes)
{
    return (bytes + 63) / 64;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::InitialiseEnvironment();
    static ScriptedTransport transport;
    if (!g_HidDevice.open(transport, QStringLiteral("fuzz")))
        fuzz::Violated("the scripted device opens");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::ForgetMessages();
    fuzz::InputReader input(data, size);
    ReadBackRequest request;
    request.programBytes = input.take<std::uint16_t>();
    request.optionBytes = input.take<std::uint8_t>();
    request.dataBytes = input.take<std::uint8_t>();
    const QByteArray replies = input.rest();
    g_script = {reinterpret_cast<const std::uint8_t*>(replies.constData()), std::size_t(replies.size()), 0};

    const TransferGuard transfer(TransferGuard::Mode::Try);
    if (!transfer)
        fuzz::Violated("no other transfer runs");
    fuzz::DiscardingControls window;
    const ReadBackAreas areas = ReadChipAreas(window, request);

    if (areas.program.size() != std::size_t(request.programBytes) || areas.option.size() != std::size_t(request.optionBytes)
        || areas.data.size() != std::size_t(request.dataBytes))
        fuzz::Violated("each area's buffer holds exactly its size");
    const std::size_t needed =
        64 * (reports(areas.program.size()) + reports(areas.option.size()) + reports(areas.data.size()));
    if (areas.complete != (std::size_t(replies.size()) >= needed))
        fuzz::Violated("a read-back is complete exactly when every report arrived whole");
    if (areas.complete && !std::equal(areas.program.begin(), areas.program.end(), g_script.data))
        fuzz::Violated("the program area holds the first reports' bytes");
    return 0;
}
