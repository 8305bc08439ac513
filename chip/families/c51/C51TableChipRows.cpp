/*
 * Builds the class rows of the table-driven 8051 chips. Every row is family 51 with byte-wide
 * images and the same step masks. Each carries a pointer and count into an option item table and,
 * for in-program options, the address and count of the option bytes. VQ20A02, VQ20A49 and VQ19A06
 * also require the program to reach past their stored checksum.
 */
#include "C51OptionItems.h"
#include "C51TableChips.h"
#include "Chip_TX3729.h"
#include "chip/core/ChipClassTable.h"

namespace {

ChipClassRow TableRow(std::vector<int> subtypes, std::unique_ptr<BaseChip> (*construct)(),
                      std::span<const OptionItem> items, ImageNeeds needs = {})
{
    // Only items.data() and the size are kept, so the items must outlive the row; the option item
    // functions return static tables.
    return {.family = 51,
            .subtypes = std::move(subtypes),
            .construct = construct,
            .stepMask = 0x00FE,
            .steps = 0x0036,
            .optionItems = items.data(),
            .optionItemCount = int(items.size()),
            .needs = needs,
            .widths = kByteWide};
}

// A row whose option bytes lie in the program image.
ChipClassRow InProgramRow(std::vector<int> subtypes, std::unique_ptr<BaseChip> (*construct)(),
                          std::span<const OptionItem> items, std::uint32_t configAddress, int configBytes = 1,
                          ImageNeeds needs = {})
{
    ChipClassRow row = TableRow(std::move(subtypes), construct, items, needs);
    row.configBytes = configBytes;
    row.configAddress = configAddress;
    return row;
}

}  // namespace

// Rows of the 8051 chips whose option bytes are described by tables.
std::vector<ChipClassRow> C51TableChipClassRows()
{
    // kStoredChecksumAt + 4 reaches past the protect byte at +3. That makes 0x4000 bytes for
    // VQ20A02 and 0x2000 for VQ19A06, the same as ProgramBytesNeeded gives.
    const ImageNeeds vq20a02Program{.program = Chip_VQ20A02::kStoredChecksumAt + 4};
    const ImageNeeds vq19a06Program{.program = Chip_VQ19A06::kStoredChecksumAt + 4};
    // The TX3729 row has no item table and a different step mask and step set. It needs the option
    // area to include its option byte.
    return {
        {.family = 51, .subtypes = {10}, .construct = &MakeChip<Chip_TX3729>, .stepMask = 0x003C, .steps = 0x0034,
         .needs = {.option = Chip_TX3729::kOptionByte + 1}, .widths = kByteWide},
        TableRow({11}, &MakeChip<Chip_Kel8F3116>, Kel8F3116OptionItems(), {.option = Chip_Kel8F3116::kOptionBytes}),
        TableRow({9}, &MakeChip<Chip_VQ17A83>, Vq17A83OptionItems(), {.option = Chip_VQ17A83::kOptionBytes}),
        InProgramRow({13}, &MakeChip<Chip_VQ19A08>, Vq19A08OptionItems(), 0xFFFF),
        InProgramRow({19, 99}, &MakeChip<Chip_VQ20A02>, Vq20A02OptionItems(), kConfigAtLastProgramByte, 1,
                     vq20a02Program),
        InProgramRow({21}, &MakeChip<Chip_VQ20A49>, Vq20A49OptionItems(), 0x3FFF, 1, vq20a02Program),
        InProgramRow({15}, &MakeChip<Chip_VQ19A06>, Vq19A06OptionItems(), kConfigAtLastProgramByte, 1,
                     vq19a06Program),
        InProgramRow({12}, &MakeChip<Chip_VQ20A03>, Vq20A03OptionItems(), 0x7FF0, 16),
        InProgramRow({14}, &MakeChip<Chip_VQ19A84>, Vq19A84OptionItems(), 0x7FFF),
        InProgramRow({8}, &MakeChip<Chip_VQ1521>, Vq1521OptionItems(), 0x7FFF),
    };
}
