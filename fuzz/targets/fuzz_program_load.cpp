// Program files through a chip's load path, then the same bytes as the
// chip's EEPROM data file. The chips: a few chosen rows of several classes and
// image sizes up to the largest the factory accepts, then every class of the
// class table but the FL family (a target of its own), ordered by family code
// and subtype, at its smallest images and some at a 64 KiB program image.
// Input: one byte choosing the chip, one byte choosing the file name's
// extension (bits 0..1: hex, bin, cds, none); then the file's bytes. A refused
// load must leave the images as they were.

#include "fuzz/support/FuzzSupport.h"

#include "chip/core/BaseChip.h"
#include "chip/core/ChipClassTable.h"
#include "chip/loaders/EepromDataFile.h"
#include "chip/families/ht/HTChip.h"
#include "chip/families/tenx/WordHexRecord.h"
#include "chip/loaders/RecordReaders.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kFlFamily = 11;

const std::array<const char*, 4> kNames = {"fuzz.hex", "fuzz.bin", "fuzz.cds", "fuzz"};

const std::vector<fuzz::ModelRow> kChosenModels = {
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

std::int64_t WordsFor(std::int64_t bytes, int width)
{
    const std::int64_t wordBytes = BaseChip::ImageBytes(1, width);
    return (bytes + wordBytes - 1) / wordBytes;
}

// The first subtype that the table gives to `row`.
int SubtypeOf(const ChipClassRow& row)
{
    for (int subtype = 0; subtype < 256; ++subtype) {
        if (FindChipClassRow(row.family, subtype) == &row)
            return subtype;
    }
    return -1;
}

// A catalogue row for each class at the smallest images it accepts; a second
// one with a 64 KiB program image (and room in the other areas) for the first
// class of each family and the classes whose option bytes end with the last
// program byte. The catalogue holds 128 rows; the largest image the factory
// accepts, 256 KiB, is left to the chosen rows, as its copies slow every run.
std::vector<fuzz::ModelRow> ClassTableModels()
{
    static std::deque<std::string> names;
    struct Entry {
        const ChipClassRow* row;
        int subtype;
    };
    std::vector<Entry> entries;
    for (const ChipClassRow& row : ChipClassTable()) {
        if (row.family != kFlFamily)
            entries.push_back({&row, SubtypeOf(row)});
    }
    std::ranges::sort(entries, [](const Entry& a, const Entry& b) {
        return std::pair(a.row->family, a.subtype) < std::pair(b.row->family, b.subtype);
    });

    constexpr std::int64_t kLargeProgram = 0x10000;
    std::vector<fuzz::ModelRow> models;
    int previousFamily = -1;
    for (const Entry& entry : entries) {
        const ChipClassRow& row = *entry.row;
        const bool configAtEnd = row.configBytes > 0 && row.configAddress == kConfigAtLastProgramByte;
        std::int64_t program = std::max<std::int64_t>(row.needs.program, 1);
        if (row.configBytes > 0)
            program = std::max<std::int64_t>(
                program, configAtEnd ? row.configBytes : std::int64_t(row.configAddress) + row.configBytes);
        const bool withLarge = row.family != previousFamily || configAtEnd;
        previousFamily = row.family;
        for (const bool large : {false, true}) {
            if (large && !withLarge)
                continue;
            const int width = std::clamp(large ? 16 : 8, row.widths.low, row.widths.high);
            names.push_back(QStringLiteral("CLASS-%1-%2-%3")
                                .arg(row.family)
                                .arg(entry.subtype)
                                .arg(large ? QStringLiteral("L") : QStringLiteral("S"))
                                .toStdString());
            const std::int64_t option = large ? std::max<std::int64_t>(row.needs.option, 64) : row.needs.option;
            const std::int64_t data = large ? std::max<std::int64_t>(row.needs.data, 256) : row.needs.data;
            models.push_back({names.back().c_str(), row.family, entry.subtype, width,
                              int(WordsFor(large ? kLargeProgram : program, width)), int(WordsFor(option, width)),
                              int(data)});
        }
    }
    return models;
}

const std::vector<fuzz::ModelRow>& Models()
{
    static const std::vector<fuzz::ModelRow> models = [] {
        std::vector<fuzz::ModelRow> all = kChosenModels;
        const std::vector<fuzz::ModelRow> classes = ClassTableModels();
        all.insert(all.end(), classes.begin(), classes.end());
        return all;
    }();
    return models;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::InitialiseEnvironment();
    fuzz::ReadCatalogueOf(Models());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::ForgetMessages();
    fuzz::InputReader input(data, size);
    const auto choice = input.take<std::uint8_t>();
    const auto name = input.take<std::uint8_t>();
    const std::unique_ptr<BaseChip> chip = fuzz::BuildCatalogueChip(choice % int(Models().size()));

    const fuzz::Bytes program = fuzz::Copy(chip->ProgramImage());
    const fuzz::Bytes option = fuzz::Copy(chip->OptionImage());
    const fuzz::Bytes eeprom = fuzz::Copy(chip->DataImage());
    fuzz::DiscardingControls window;
    const ProgramFile file{QString::fromLatin1(kNames[name & 3]), input.rest()};
    const LoadResult result = chip->LoadProgramBytes(window, file);
    if (result != LoadOk && result != LoadWantsDataFile
        && (!fuzz::Same(chip->ProgramImage(), program) || !fuzz::Same(chip->OptionImage(), option)
            || !fuzz::Same(chip->DataImage(), eeprom)))
        fuzz::Violated("a refused load leaves the images as they were");
    if (g_nHexBase != 0 || g_nWordHexBase != 0)
        fuzz::Violated("the HEX base is 0 after every file");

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
