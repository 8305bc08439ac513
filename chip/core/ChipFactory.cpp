#include "ChipFactory.h"

#include "ChipClassTable.h"
#include "ChipSettings.h"
#include "chip/catalogue/McuTypeCatalog.h"
#include "platform/Controls.h"

void ResetChecksumLabels(platform::Controls& window)
{
    window.setText(IDC_TOTAL_CHECKSUM_LABEL, QStringLiteral("校验和"));
    window.setText(IDC_CHECK_CODE_LABEL, QStringLiteral("校验码"));
    window.setText(IDC_OPTION_CHECKSUM_LABEL, QStringLiteral("选项区"));
    BaseChip::ClearChecksumFields(window);
}

BaseChip* CreateChipForSelectedType(platform::Controls& window)
{
    g_pChip.reset();
    ResetSettingsForNewChip();
    ResetChecksumLabels(window);
    if (const ChipClassRow* row = FindChipClassRow(SelectedMcuNumber(MCU_Class), SelectedMcuNumber(MCU_SubClass)))
        g_pChip = BuildChip(*row);
    return g_pChip.get();
}
