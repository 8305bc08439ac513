#include "ChipSettings.h"

RollingCodeSettings g_RollingCode;
OfflineSettings g_OfflineSettings;

void ResetSettingsForNewChip()
{
    g_RollingCode = RollingCodeSettings{};
    g_OfflineSettings.m_wOfflineFlags = OfflineSettings::kResetFlags;
}
