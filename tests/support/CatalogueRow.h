#pragma once

#include "chip/catalogue/McuTypeCatalog.h"
#include "chip/core/ChipClassTable.h"
#include "chip/core/WorkbenchState.h"

#include <QMetaType>
#include <QString>

#include <memory>

// A catalogue row for tests: SelectCatalogueRow makes it the only row and the selected one.
struct CatalogueRow {
    QString model = QStringLiteral("TESTMODEL");
    int family = 51;
    int subtype = 1;
    int thirdClass = 0;
    int width = 8;
    int rom = 0;
    int option = 0;
    int eeprom = 0;
};

Q_DECLARE_METATYPE(CatalogueRow)

inline void SelectCatalogueRow(const CatalogueRow& row)
{
    ResetMcuTypeCatalog();
    g_McuTypeCatalog.setText(MCU_Model, 0, row.model);
    g_McuTypeCatalog.setText(MCU_Class, 0, QString::number(row.family));
    g_McuTypeCatalog.setText(MCU_SubClass, 0, QString::number(row.subtype));
    g_McuTypeCatalog.setText(MCU_ThirdClass, 0, QString::number(row.thirdClass));
    g_McuTypeCatalog.setText(MCU_InsWidth, 0, QString::number(row.width));
    g_McuTypeCatalog.setText(ROM_Size, 0, QString::number(row.rom));
    g_McuTypeCatalog.setText(Option_Size, 0, QString::number(row.option));
    g_McuTypeCatalog.setText(EEPROM_Size, 0, QString::number(row.eeprom));
    g_nMcuTypeCount = 1;
    g_nMcuIndex = 0;
}

// The chip the factory builds for the row (made the selected one), after
// ResetImage; nullptr when the row has no class or is refused.
inline std::unique_ptr<BaseChip> BuildChipForRow(const CatalogueRow& row)
{
    SelectCatalogueRow(row);
    g_bMcuSelected = true;
    const ChipClassRow* classRow = FindChipClassRow(row.family, row.subtype);
    std::unique_ptr<BaseChip> chip = classRow ? BuildChip(*classRow) : nullptr;
    if (chip)
        chip->ResetImage();
    return chip;
}
