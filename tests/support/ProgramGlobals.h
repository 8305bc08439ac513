#pragma once

#include "chip/catalogue/FootprintList.h"
#include "chip/catalogue/McuTypeCatalog.h"
#include "chip/core/BaseChip.h"
#include "chip/core/ChipSettings.h"
#include "chip/core/LoadedDataType.h"
#include "chip/core/WorkbenchState.h"
#include "chip/loaders/RecordReaders.h"
#include "link/FirmwareImage.h"
#include "link/HidDevice.h"
#include "link/ProgrammerStatus.h"
#include "link/ReportLayer.h"

// The program's globals below the window back to their start, so that
// nothing one test function leaves behind reaches the next: flags, catalogue
// and selection, chip, settings records, the data type, the record readers'
// base address, the programmer's status and device, the firmware file found.
inline void ResetProgramGlobals()
{
    ResetWorkbenchState();
    ResetMcuTypeCatalog();
    g_pChip.reset();
    g_OfflineSettings = OfflineSettings{};
    g_RollingCode = RollingCodeSettings{};
    g_nPackageIndex = -1;
    g_FootprintList.clear();
    g_nDataClass = 0;
    g_nDataSubClass = 0;
    g_nDataThirdClass = 0;
    g_nHexBase = 0;
    g_HidDevice.close();
    SetProgrammerStatus({});
    g_nFoundModelIndex = -1;
    g_StatusReply.fill(0);
    g_FirmwareImage.fill(0xFF);
    g_nFirmwareFileVersion = 0;
    g_strNewFirmwareVersion.clear();
}
