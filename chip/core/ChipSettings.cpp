/*
 * Defines the workbench-wide rolling code, offline and package settings, and clears the chip-bound
 * parts when the chip changes.
 */
#include "ChipSettings.h"

RollingCodeSettings g_RollingCode;
OfflineSettings g_OfflineSettings;
int g_nPackageIndex = -1;

void ResetSettingsForNewChip()
{
    g_RollingCode = RollingCodeSettings{};
    g_OfflineSettings.m_wOfflineFlags = OfflineSettings::kResetFlags;
}
