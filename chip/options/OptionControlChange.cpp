/*
 * Passes option-dialog changes to the current chip, if any, as mode 0.
 */
#include "OptionControlChange.h"

#include "chip/core/BaseChip.h"

void OnOptionControlChange(QDialog* dialog)
{
    if (g_pChip)
        g_pChip->OnOptionEntryChange(dialog, 0);
}
