#pragma once

#include "app/dialogs/CFirmwareDlg.h"
#include "app/dialogs/ChooseDelete.h"
#include "tests/support/ProgramGlobals.h"

// Every global of the program back to its start, the window's too; each
// test function's init() runs it.
inline void ResetWindowGlobals()
{
    ResetProgramGlobals();
    g_nDeleteImageNo = 0;
    g_FirmwareDlg.m_strCurrentVersion.clear();
    g_FirmwareDlg.m_strNewVersion.clear();
}
