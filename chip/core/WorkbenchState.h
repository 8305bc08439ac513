#pragma once

#include "resources/ControlIds.h"

#include <QString>

#include <array>
#include <atomic>

// State flags of the workbench, shared by the window, the chips and the
// programmer link (workers included).
extern std::atomic<int> g_bDeviceAttached;     // the programmer is attached
extern std::atomic<int> g_bDeviceOpen;         // its handle is open
extern std::atomic<bool> g_bBootloaderMode;    // it runs its bootloader
extern std::atomic<int> g_bFileLoaded;         // a program or project file is loaded
extern std::atomic<int> g_bReadFromChip;       // the images were read back from a chip
extern std::atomic<int> g_bProtectedProject;   // a protected project is loaded
extern std::atomic<int> g_nDownloadMode;       // 1 configure only, 0 with the user program
extern std::atomic<int> g_bStatusRefreshed;    // a status query finished

constexpr int kToolbarCommandCount = 11;

// The enabled state each toolbar button gets whenever the table is applied.
extern std::array<std::atomic<int>, kToolbarCommandCount> g_ToolbarEnableTable;
std::atomic<int>& ToolbarEnableEntry(int command);

extern QString g_strLastFileName;  // file name of the last opened program or project file
extern QString g_strSelectedModel;  // text of the selected MCU list entry

// Back to the start state (tests).
void ResetWorkbenchState();
