// The programmer's acknowledgements: of the rolling-code settings, of a
// deletion, of the configuration block and the three areas of a download,
// and the bootloader handshake and image confirmation of a firmware update.
// Input: one byte choosing the exchange, two bytes of the sum the area's
// acknowledgement must carry; then what the programmer sends, report after
// report of 64 bytes (a shorter tail is a short read, then time-outs).
// Each acknowledgement is accepted exactly when its bytes are the expected ones.

#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/ScriptedDevice.h"

#include "chip/core/ChipSettings.h"
#include "chip/core/WorkbenchState.h"
#include "link/DownloadTransfer.h"
#include "link/FirmwareUpdate.h"
#include "link/ImageCommands.h"
#include "link/TransferLock.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace {

enum Exchange : std::uint8_t {
    RollingCode,
    Deletion,
    WriterConfig,
    ProgramArea,
    OptionArea,
    DataArea,
    Firmware,
    ExchangeCount,
};

class DiscardingView : public FirmwareUpdateView {
public:
    void clearLog() override {}
    void appendLogLine(const QString&) override {}
    void showProgress(int, int) override {}
    void showCurrentVersion(const QString&) override {}
};

// The replies as the exchanges read them: report `index`, bytes 1..64.
struct Replies {
    const std::uint8_t* data;
    std::size_t size;

    bool whole(std::size_t index) const { return size >= 64 * (index + 1); }
    bool starts(std::size_t index, std::initializer_list<std::uint8_t> bytes, std::size_t at = 0) const
    {
        return whole(index) && std::memcmp(data + 64 * index + at, std::data(bytes), bytes.size()) == 0;
    }
};

TransferResult ExpectedAreaResult(const Replies& replies, std::uint16_t sum)
{
    if (!replies.whole(0))
        return TransferResult::CommunicationFailure;
    // Bytes 4..5 of the report, high first.
    return replies.starts(0, {std::uint8_t(sum >> 8), std::uint8_t(sum)}, 3) ? TransferResult::Success
                                                                             : TransferResult::Mismatch;
}

TransferResult ExpectedFirmwareResult(const Replies& replies)
{
    if (!replies.whole(0))
        return TransferResult::CommunicationFailure;
    if (replies.starts(0, {0xE2, 0x22}))
        return TransferResult::CommunicationFailure;  // the restart is not awaited here
    if (!replies.starts(0, {0xE2, 0x12}))
        return TransferResult::NoHandshake;
    if (!replies.whole(1))
        return TransferResult::CommunicationFailure;
    return replies.starts(1, {0xE2, 0xB2}) ? TransferResult::Success : TransferResult::Mismatch;
}

DownloadSnapshot AreaSnapshot(std::uint16_t sum)
{
    DownloadSnapshot snapshot;
    snapshot.configSum = sum;
    snapshot.program.assign(100, 0x5A);
    snapshot.programSum = sum;
    snapshot.option.assign(4, 0xFF);
    snapshot.optionSum = sum;
    snapshot.data.assign(70, 0x00);
    snapshot.dataSum = sum;
    return snapshot;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::InitialiseEnvironment();
    fuzz::OpenScriptedDevice();
    g_bDeviceAttached = 0;  // a restart into the bootloader is never seen
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::ForgetMessages();
    fuzz::InputReader input(data, size);
    const auto exchange = Exchange(input.take<std::uint8_t>() % ExchangeCount);
    const auto sum = input.take<std::uint16_t>();
    const QByteArray bytes = input.rest();
    const Replies replies{reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())};
    fuzz::ScriptReplies(replies.data, replies.size);

    if (exchange == Firmware) {
        // The update takes the transfer lock for each exchange itself.
        static const FirmwareImage image = [] {
            FirmwareImage filled;
            filled.fill(0xFF);
            return filled;
        }();
        DiscardingView view;
        FirmwareUpdater updater(view, image, FirmwareUpdateTimeouts{0, 0});
        if (updater.SendFirmwareImage() != ExpectedFirmwareResult(replies))
            fuzz::Violated("the firmware update goes on exactly on E2 12 and is confirmed exactly by E2 B2");
        return 0;
    }

    const TransferGuard transfer(TransferGuard::Mode::Try);
    if (!transfer)
        fuzz::Violated("no other transfer runs");
    switch (exchange) {
    case RollingCode: {
        TransferResult expected = TransferResult::CommunicationFailure;
        if (replies.whole(0))
            expected = replies.starts(0, {0xE5, 0x33}) ? TransferResult::Success : TransferResult::Mismatch;
        if (SendRollingCodeSettings(RollingCodeSettings{}) != expected)
            fuzz::Violated("the rolling code is acknowledged exactly by E5 33");
        break;
    }
    case Deletion: {
        if (DeleteStoredImage(std::uint8_t(sum)) != replies.starts(0, {0x01, 0xFE, 0x00, 0x00}, 2))
            fuzz::Violated("a deletion is confirmed exactly by 01 FE 00 00 in bytes 3..6");
        VersionText version{};
        std::memcpy(version.data(), replies.data, std::min(version.size(), replies.size));
        FirmwareBuildOf(version);
        break;
    }
    case WriterConfig:
        if (SendWriterConfig(AreaSnapshot(sum)) != ExpectedAreaResult(replies, sum))
            fuzz::Violated("the configuration block is acknowledged exactly by its sum");
        break;
    case ProgramArea: {
        fuzz::DiscardingControls window;
        if (SendProgramArea(window, AreaSnapshot(sum)) != ExpectedAreaResult(replies, sum))
            fuzz::Violated("the program area is acknowledged exactly by its sum");
        break;
    }
    case OptionArea:
        if (SendOptionArea(AreaSnapshot(sum)) != ExpectedAreaResult(replies, sum))
            fuzz::Violated("the option area is acknowledged exactly by its sum");
        break;
    case DataArea:
        if (SendDataArea(AreaSnapshot(sum)) != ExpectedAreaResult(replies, sum))
            fuzz::Violated("the data area is acknowledged exactly by its sum");
        break;
    default:
        break;
    }
    return 0;
}
