// The programmer's replies: the input is what the programmer sends, report
// after report of 64 bytes (a shorter tail is a short read, then time-outs).
// The status query collects and decodes them, asks for the version text where
// the identity wants it, looks the stored model up in a catalogue and lists
// the record as the information list shows it.

#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/ScriptedDevice.h"

#include "link/ProgrammerStatus.h"
#include "link/ReportLayer.h"
#include "link/StatusView.h"
#include "link/TransferLock.h"


namespace {

const std::vector<fuzz::ModelRow> kModels = {
    {"VQ1302", 51, 1, 8, 0x1000},
    {"VQ1527", 51, 2, 8, 0x4000, 32, 256},
    {"VQ16BIT", 20, 0, 16, 0x800, 4, 0},
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::InitialiseEnvironment();
    fuzz::ReadCatalogueOf(kModels);
    fuzz::OpenScriptedDevice();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::ForgetMessages();
    fuzz::ScriptReplies(data, size);
    const TransferGuard transfer(TransferGuard::Mode::Try);
    if (!transfer)
        fuzz::Violated("no other transfer runs");

    if (QueryStatusReport(g_StatusReply) != TransferResult::Success)
        return 0;
    const std::optional<DecodedStatus> decoded = DecodeStatusReply(
        g_StatusReply, [](VersionText& text) { return QueryVersionText(text) == TransferResult::Success; });
    if (!decoded)
        return 0;
    ProgrammerStatus status = decoded->record;
    const int found = FindCatalogueModel(FixedText(status.m_szImageModel));
    if (found >= int(kModels.size()))
        fuzz::Violated("a model found is a catalogue row");
    if (found >= 0)
        FillImageTypeFromCatalogue(status, found);
    ProgrammerStatusLines(status, decoded->bootloaderMode);
    return 0;
}
