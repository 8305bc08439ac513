// The option codecs and the item-table operations: unit access, the field
// rule, choices, the editors' hex texts, the ISP option bytes, and the units
// an item-table editor takes from a chip. Input: the numbers below, then the
// option units (a heap buffer of exactly their size).

#include "fuzz/support/FuzzSupport.h"

#include "chip/catalogue/McuTypeCatalog.h"
#include "chip/core/BaseChip.h"
#include "chip/core/ChipClassTable.h"
#include "chip/families/c51/IspOptionCodec.h"
#include "chip/options/ItemTableOptions.h"
#include "chip/options/OptionCodec.h"

#include <array>
#include <vector>

namespace {

const std::array<OptionChoice, 4> kChoices = {{{"A", 0}, {"B", 1}, {"C", 2}, {"D", 0xFF}}};

// A chip of `width` bits with the given sizes, built through the catalogue.
std::unique_ptr<BaseChip> ChipOf(int width, int rom, int option)
{
    ResetMcuTypeCatalog();
    fuzz::ReadCatalogueOf({{"FUZZ", 20, 0, width, rom, option}});
    return BuildChipForCatalogueRow(0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::InitialiseEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::ForgetMessages();
    fuzz::InputReader input(data, size);
    const auto unitBytes = input.take<std::int32_t>();
    const auto index = input.take<std::int32_t>();
    const auto mask = input.take<std::uint32_t>();
    const auto value = input.take<std::uint32_t>();
    const auto count = input.take<std::int32_t>();
    const auto insWidth = input.take<std::int32_t>();
    const auto choice = input.take<std::int32_t>();
    const auto choiceCount = input.take<std::uint8_t>();
    const QByteArray rest = input.rest();
    std::vector<std::uint8_t> units(rest.begin(), rest.end());

    if (const auto unit = ReadOptionUnit(units, index, unitBytes))
        WriteOptionUnit(units, index, unitBytes, EncodeField(*unit, mask, value, unitBytes));
    DecodeField(value, mask, unitBytes);
    WorkingUnitCount(count, unitBytes, units.size());

    const OptionItem item{"Item", 1, int(choiceCount % (kChoices.size() + 1)), index, mask, kChoices.data()};
    ChoiceInUnits(item, units, unitBytes);
    EncodeItemChoice(item, choice, units, unitBytes);
    ApplyItemChoice({&item, 1}, choice & 1, choice, units, unitBytes);
    CfgListOptionText(units, count, insWidth);
    ConfigOptionText(units, count, insWidth);

    const IspOptionBytes isp{std::uint8_t(value), std::uint8_t(value >> 8)};
    if (EncodeIspOptions(DecodeIspOptions(isp), isp, true) != isp)
        fuzz::Violated("the ISP option bytes encode back to themselves");
    IspOptionFields fields = DecodeIspOptions(isp);
    fields.ispArea = std::int8_t(value >> 16);
    EncodeIspOptions(fields, isp, mask & 1);
    IspOptionBytesText(isp);

    // Units of a chip's option image or inside its program image.
    const std::unique_ptr<BaseChip> chip = ChipOf(insWidth & 0x3F, std::uint16_t(count), std::uint8_t(count >> 16));
    if (!chip)
        return 0;
    chip->m_nOptionUnits = std::uint8_t(mask >> 8);
    chip->m_bOptionInProgram = (mask & 1) != 0;
    chip->m_nConfigBytes = std::uint8_t(mask >> 16);
    chip->m_nConfigAddress = value & 0x1FFFF;
    const std::span<std::uint8_t> editable = ItemTableUnits(*chip);
    if (!editable.empty() && editable.size() > std::size_t(kOptionWorkBytes))
        fuzz::Violated("the editor's units fit its working copy");
    ApplyItemChoice({&item, 1}, 0, choice, editable, OptionUnitBytes(chip->m_nInsWidth));
    return 0;
}
