/*
 * Assembles the single chip class table by calling each family's row builder and concatenating the
 * results. Rows keep the order of this list, and within a family the order its builder returns
 * them. The table is built on the first call and then kept for the program's lifetime, so the
 * builders run only once.
 */
#include "ChipClassTable.h"

// Each family's rows, defined in its folder under chip/families.
std::vector<ChipClassRow> AbovChipClassRows();
std::vector<ChipClassRow> C51ChipClassRows();
std::vector<ChipClassRow> C51IspChipClassRows();
std::vector<ChipClassRow> C51TableChipClassRows();
std::vector<ChipClassRow> Eeprom24ChipClassRows();
std::vector<ChipClassRow> FlChipClassRows();
std::vector<ChipClassRow> HtChipClassRows();
std::vector<ChipClassRow> CmsChipClassRows();
std::vector<ChipClassRow> IrChipClassRows();
std::vector<ChipClassRow> RlChipClassRows();
std::vector<ChipClassRow> SamChipClassRows();
std::vector<ChipClassRow> TenxChipClassRows();
std::vector<ChipClassRow> SnChipClassRows();
std::vector<ChipClassRow> ElanChipClassRows();

const std::vector<ChipClassRow>& ChipClassTable()
{
    // A function-local static is initialised once, on the first call, and C++ makes that
    // initialisation thread-safe; later calls return the same vector.
    static const std::vector<ChipClassRow> table = [] {
        std::vector<ChipClassRow> rows;
        for (auto* familyRows : {
                 &AbovChipClassRows,
                 &C51ChipClassRows,
                 &C51IspChipClassRows,
                 &C51TableChipClassRows,
                 &Eeprom24ChipClassRows,
                 &FlChipClassRows,
                 &HtChipClassRows,
                 &CmsChipClassRows,
                 &IrChipClassRows,
                 &RlChipClassRows,
                 &SamChipClassRows,
                 &TenxChipClassRows,
                 &SnChipClassRows,
                 &ElanChipClassRows,
             }) {
            // Each builder returns its rows by value, and moving them in avoids copying each row's
            // subtype vectors.
            std::vector<ChipClassRow> family = familyRows();
            rows.insert(rows.end(), std::make_move_iterator(family.begin()), std::make_move_iterator(family.end()));
        }
        return rows;
    }();
    return table;
}
