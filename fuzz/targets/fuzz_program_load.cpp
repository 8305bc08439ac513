// Program files (Intel HEX and binary for the 8051 chips, .sn8 for the SN
// chips) through a chip's load path, on chips of several classes and image
// sizes up to the largest the factory accepts;
// then the same bytes as the chip's EEPROM data file. Input: one byte
// choosing the chip (low 7 bits) and the file type (top bit), then the file's
// bytes. A refused load must leave the images as they were.

#include "fuzz/support/FuzzSupport.h"

#include "chip/core/BaseChip.h"
#include "chip/core/ChipClassTable.h"
#include "chip/loaders/EepromDataFile.h"
#include "chip/families/ht/HTChip.h"

#include <cstring>
#include <vector>

namespace {

const std::vector<fuzz::ModelRow> kModels = {
    {"C51-1B", 20, 0, 8, 1},
    {"C51-256", 20, 0, 8, 256},
    {"VQ1302-4K", 51, 1, 8, 0x1000},
    {"VQ1620-32K", 51, 7, 8, 0x8000, 0, 256},
    {"VQ1527-64K", 51, 2, 8, 0x10000, 32, 512},
    {"VQ1619-14BIT", 51, 6, 14, 0x1000, 32, 16},
    {"C51-16BIT-256K", 20, 0, 16, 0x20000},
    {"C51-256K", 20, 0, 8, 0x40000},
    {"SN2501B-4W", 10, 1, 16, 4},
    {"SN2711B-4K", 10, 2, 16, 0x1000},
    {"VQ19A01", 10, 12, 16, 0x400, 16},
    {"SN2722-128K", 10, 4, 16, 0x10000},
    {"HT-1K", 12, 1, 14, 0x400, 32},
    {"VQ1618", 12, 19, 16, 0x800, 32, 64},
    {"VQ1520", 12, 11, 15, 0x1000, 32},
    {"VQ18A04", 12, 15, 14, 0x1000, 32, 128},
    {"VQ19501", 19, 1, 14, 0x400, 16},
    {"TENX-2K", 19, 9, 16, 0x800, 16, 64},
    {"VQ1224", 13, 1, 8, 0x800},
    {"SAM-64K", 13, 3, 8, 0x10000},
    {"IR-4K", 17, 3, 8, 0x1000},
    {"4910", 17, 1, 8, 0x400},
    {"CMS-1W", 15, 1, 14, 1, 4},
    {"CMS-2K", 15, 1, 14, 0x800, 4},
    {"RL-8K", 18, 0, 8, 0x2000},
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::InitialiseEnvironment();
    fuzz::ReadCatalogueOf(kModels);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::ForgetMessages();
    fuzz::InputReader input(data, size);
    const auto choice = input.take<std::uint8_t>();
    const std::unique_ptr<BaseChip> chip = BuildChipForCatalogueRow((choice & 0x7F) % int(kModels.size()));
    if (!chip)
        fuzz::Violated("every model of the target's catalogue is built");

    const fuzz::Bytes program = fuzz::Copy(chip->ProgramImage());
    const fuzz::Bytes option = fuzz::Copy(chip->OptionImage());
    const fuzz::Bytes eeprom = fuzz::Copy(chip->DataImage());
    fuzz::DiscardingControls window;
    const ProgramFile file{(choice & 0x80) ? QStringLiteral("fuzz.bin") : QStringLiteral("fuzz.hex"), input.rest()};
    const LoadResult result = chip->LoadProgramBytes(window, file);
    if (result != LoadOk && result != LoadWantsDataFile
        && (!fuzz::Same(chip->ProgramImage(), program) || !fuzz::Same(chip->OptionImage(), option)
            || !fuzz::Same(chip->DataImage(), eeprom)))
        fuzz::Violated("a refused load leaves the images as they were");

    const fuzz::Bytes before = fuzz::Copy(chip->DataImage());
    auto* ht = dynamic_cast<HTChip*>(chip.get());
    const std::size_t trailer = ht ? 2 : 0;
    const bool fits = std::size_t(file.bytes.size()) == before.size() + trailer;
    const LoadResult dataResult =
        ht ? ht->ReadMemData(window, file.bytes) : ReadEepromData(*chip, window, file.bytes);
    if ((dataResult == LoadOk) != fits
        || (!fits && !fuzz::Same(chip->DataImage(), before)))
        fuzz::Violated("a data file is taken only when it fills the data image exactly");
    return 0;
}
