/*
 * Builds the class table rows of family 12, one per HT class. All rows share 32 option units and
 * two-byte words, and by default they need a 64-byte option image.
 */
#include "HtChips.h"
#include "chip/core/ChipClassTable.h"

namespace {

// Every class reads 32 option words.
constexpr ImageNeeds kOptionWords{.option = kHtOptionBytes};

// The series defaults to empty, and needs default to the 64 option bytes that every rule and
// packing reads.
ChipClassRow HtRow(std::vector<int> subtypes, std::unique_ptr<BaseChip> (*construct)(), StepFlags stepMask,
                   StepFlags steps, const char* series = "", ImageNeeds needs = kOptionWords)
{
    return {.family = 12,
            .subtypes = std::move(subtypes),
            .construct = construct,
            .stepMask = stepMask,
            .steps = steps,
            .series = series,
            .optionUnits = 32,
            .needs = needs,
            .widths = kTwoByteWords};
}

}  // namespace

// Rows of family 12; HTChip takes the subtypes no other row lists.
std::vector<ChipClassRow> HtChipClassRows()
{
    // The VQ18A04 row is built first so its option item table can be attached before the row is
    // moved into the list.
    ChipClassRow vq18a04 = HtRow({15}, &MakeChip<Chip_VQ18A04>, 0x00BE, 0x0036, "1301-Series");
    vq18a04.optionItems = Vq18A04OptionItems().data();
    vq18a04.optionItemCount = int(Vq18A04OptionItems().size());

    ChipClassRow other = HtRow({}, &MakeChip<HTChip>, 0x00BA, 0x0032);
    // This list must name every subtype of the other rows so that HTChip takes only unlisted ones;
    // a new row's subtypes must be added here too.
    other.otherClassSubtypes = {3, 4, 11, 13, 14, 15, 16, 17, 18, 19};
    // VQ1520 also needs program bytes up to 0x2000, which covers its reserved range and the masked
    // byte 0x1001; VQ1618 needs 64 data bytes for its data CRC.
    return {
        std::move(other),
        HtRow({4}, &MakeChip<Chip_VQ1301>, 0x00BA, 0x0032, "1301-Series"),
        HtRow({11}, &MakeChip<Chip_VQ1520>, 0x00BE, 0x0036, "1301-Series",
              {.program = Chip_VQ1520::kReservedEnd, .option = kHtOptionBytes}),
        HtRow({14}, &MakeChip<Chip_VQ18A05>, 0x00BE, 0x0036, "1301-Series"),
        std::move(vq18a04),
        HtRow({16, 17, 18}, &MakeChip<Chip_VQ1422>, 0x00BA, 0x0032),
        HtRow({3}, &MakeChip<Chip_VQ1223>, 0x00BA, 0x0032),
        HtRow({13}, &MakeChip<Chip_VQ18A02>, 0x00FE, 0x0036),
        HtRow({19}, &MakeChip<Chip_VQ1618>, 0x00FC, 0x0034, "",
              {.option = kHtOptionBytes, .data = kHtDataCrcBytes}),
    };
}
