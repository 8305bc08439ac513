// Chip read-back replies: the input gives the area sizes (program 16 bits,
// option and data 8 bits each), then what the programmer sends, report after
// report of 64 bytes (a shorter tail is a short read, then time-outs). The
// areas are read into buffers of exactly their sizes.

#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/ScriptedDevice.h"

#include "link/ChipReadBack.h"
#include "link/TransferLock.h"

#include <algorithm>

namespace {

std::size_t reports(std::size_t bytes)
{
    return (bytes + 63) / 64;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::InitialiseEnvironment();
    fuzz::OpenScriptedDevice();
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
    const auto* replyBytes = reinterpret_cast<const std::uint8_t*>(replies.constData());
    fuzz::ScriptReplies(replyBytes, std::size_t(replies.size()));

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
    if (areas.complete() != (std::size_t(replies.size()) >= needed))
        fuzz::Violated("a read-back is complete exactly when every report arrived whole");
    if (areas.complete() && !std::equal(areas.program.begin(), areas.program.end(), replyBytes))
        fuzz::Violated("the program area holds the first reports' bytes");
    return 0;
}
