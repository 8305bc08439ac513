// FL program files (.ftc, .bin and the two kinds of listing) through a chip's
// load path, on each FL class at the smallest and a large image size.
// Input: one byte choosing the chip (bits 0..3) and the file name's extension
// (bits 4..5: ftc, bin, lst, LST); then the file's bytes. A refused load must
// leave the images as they were.

#include "fuzz/support/FuzzSupport.h"

#include "chip/core/BaseChip.h"

#include <array>
#include <cstring>
#include <vector>

namespace {

const std::vector<fuzz::ModelRow> kModels = {
    {"FLE5301-1W", 11, 1, 13, 1, 5},
    {"FLE5303-2K", 11, 3, 13, 2048, 8},
    {"FLU8302-1W", 11, 2, 14, 1, 2},
    {"FLU8305-2K", 11, 5, 14, 2048, 2},
    {"VQ17A04-1W", 11, 6, 14, 1, 6},
    {"VQ17A04-1K", 11, 6, 14, 1024, 8},
    {"VQ1228-1W", 11, 7, 13, 1, 5},
    {"VQ1228-2K", 11, 7, 13, 2048, 8},
};

const std::array<const char*, 4> kNames = {"fuzz.ftc", "fuzz.bin", "fuzz.lst", "FUZZ.LST"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Room for listings whose cost grows with their length.
    fuzz::AllowInputsUpTo(argc, argv, 64 * 1024);
    fuzz::InitialiseEnvironment();
    fuzz::ReadCatalogueOf(kModels);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::ForgetMessages();
    fuzz::InputReader input(data, size);
    const auto choice = input.take<std::uint8_t>();
    const std::unique_ptr<BaseChip> chip = fuzz::BuildCatalogueChip((choice & 0x0F) % int(kModels.size()));

    const fuzz::Bytes program = fuzz::Copy(chip->ProgramImage());
    const fuzz::Bytes option = fuzz::Copy(chip->OptionImage());
    fuzz::DiscardingControls window;
    const ProgramFile file{QString::fromLatin1(kNames[(choice >> 4) & 3]), input.rest()};
    const LoadResult result = chip->LoadProgramBytes(window, file);
    if (result != LoadOk && (!fuzz::Same(chip->ProgramImage(), program) || !fuzz::Same(chip->OptionImage(), option)))
        fuzz::Violated("a refused load leaves the images as they were");
    if (result != LoadOk && result != LoadNothing && result != LoadListingError && result != LoadOpenError)
        fuzz::Violated("an FL load gives 1, 0, -4 or -5");
    return 0;
}
