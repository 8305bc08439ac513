/*
 * Defines the workbench flags as atomics so the window and worker threads can share them, along
 * with the toolbar enable table. A reset returns all of them to their start values.
 */
#include "WorkbenchState.h"

std::atomic<int> g_bDeviceAttached{0};
std::atomic<int> g_bDeviceOpen{0};
std::atomic<bool> g_bBootloaderMode{false};
std::atomic<int> g_bFileLoaded{0};
std::atomic<int> g_bReadFromChip{0};
std::atomic<int> g_bProtectedProject{0};
std::atomic<int> g_nDownloadMode{0};
std::atomic<int> g_bStatusRefreshed{0};

std::array<std::atomic<int>, kToolbarCommandCount> g_ToolbarEnableTable{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

QString g_strLastFileName;
QString g_strSelectedModel;

std::atomic<int>& ToolbarEnableEntry(int command)
{
    // Commands are numbered from ID_OPEN_FILE, which maps to entry 0; at() throws
    // std::out_of_range for any command outside the 11 entries.
    return g_ToolbarEnableTable.at(command - ID_OPEN_FILE);
}

void ResetWorkbenchState()
{
    g_bDeviceAttached = 0;
    g_bDeviceOpen = 0;
    g_bBootloaderMode = false;
    g_bFileLoaded = 0;
    g_bReadFromChip = 0;
    g_bProtectedProject = 0;
    g_nDownloadMode = 0;
    g_bStatusRefreshed = 0;
    for (auto& entry : g_ToolbarEnableTable)
        entry = 1;
    g_strLastFileName.clear();
    g_strSelectedModel.clear();
}
