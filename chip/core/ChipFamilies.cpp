#include "ChipClassTable.h"

// Each family's rows, defined in its folder under chip/families.
std::vector<ChipClassRow> C51ChipClassRows();
std::vector<ChipClassRow> C51IspChipClassRows();
std::vector<ChipClassRow> HtChipClassRows();
std::vector<ChipClassRow> CmsChipClassRows();
std::vector<ChipClassRow> IrChipClassRows();
std::vector<ChipClassRow> RlChipClassRows();
std::vector<ChipClassRow> SamChipClassRows();
std::vector<ChipClassRow> TenxChipClassRows();
std::vector<ChipClassRow> SnChipClassRows();

const std::vector<ChipClassRow>& ChipClassTable()
{
    static const std::vector<ChipClassRow> table = [] {
        std::vector<ChipClassRow> rows;
        for (auto* familyRows : {
                 &C51ChipClassRows,
                 &C51IspChipClassRows,
                 &HtChipClassRows,
                 &CmsChipClassRows,
                 &IrChipClassRows,
                 &RlChipClassRows,
                 &SamChipClassRows,
                 &TenxChipClassRows,
                 &SnChipClassRows,
             }) {
            std::vector<ChipClassRow> family = familyRows();
            rows.insert(rows.end(), std::make_move_iterator(family.begin()), std::make_move_iterator(family.end()));
        }
        return rows;
    }();
    return table;
}
