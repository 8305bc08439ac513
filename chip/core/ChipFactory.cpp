/*
 * Replaces the workbench's current chip with one built from the selected catalogue row. Per-chip
 * settings and the checksum panel are reset only after the build has succeeded or the row has no
 * class; a refused build returns before anything is touched.
 */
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
    std::unique_ptr<BaseChip> chip;
    // When no row matches, chip stays empty and g_pChip is emptied with it.
    if (const ChipClassRow* row = ChipClassRowOf(g_nMcuIndex)) {
        chip = BuildChip(*row);
        if (!chip)
            return nullptr;
    }
    g_pChip = std::move(chip);
    ResetSettingsForNewChip();
    ResetChecksumLabels(window);
    return g_pChip.get();
}
