// The option and data pages' text read back into a chip's images. Input: one
// byte choosing the chip (low 7 bits) and the page (top bit: data), then the
// page's text as UTF-8.

#include "fuzz/support/FuzzSupport.h"

#include "app/window/PageReadBack.h"
#include "chip/core/BaseChip.h"
#include "platform/MemoryControls.h"

#include <vector>

namespace {

const std::vector<fuzz::ModelRow> kModels = {
    {"C51-NONE", 20, 0, 8, 16},
    {"C51-SMALL", 20, 0, 8, 16, 3, 5},
    {"VQ1527", 51, 2, 8, 0x100, 32, 256},
    {"VQ1619-14BIT", 51, 6, 14, 0x100, 33, 300},
    {"C51-LARGE-DATA", 20, 0, 8, 16, 0, 4097},
    {"C51-16BIT", 20, 0, 16, 16, 9, 17},
    {"SN2711B", 10, 2, 16, 0x100},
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
    const std::unique_ptr<BaseChip> chip = fuzz::BuildCatalogueChip((choice & 0x7F) % int(kModels.size()));
    const QString text = QString::fromUtf8(input.rest());
    ReadPageText(*chip, (choice & 0x80) ? HexPageKind::Data : HexPageKind::Option, text);

    // What the pages show reads back into the same bytes.
    platform::MemoryControls window;
    chip->ShowOption(window);
    chip->ShowData(window);
    const std::vector<std::uint8_t> option(chip->OptionImage().begin(), chip->OptionImage().end());
    const std::vector<std::uint8_t> eeprom(chip->DataImage().begin(), chip->DataImage().end());
    ReadPageText(*chip, HexPageKind::Option, window.text(IDC_OPTION_TEXT));
    ReadPageText(*chip, HexPageKind::Data, window.text(IDC_DATA_TEXT));
    if (!std::ranges::equal(chip->OptionImage(), option) || !std::ranges::equal(chip->DataImage(), eeprom))
        fuzz::Violated("an unedited page writes back what it shows");
    chip->RefreshChecksums(window, false);
    return 0;
}
