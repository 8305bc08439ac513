#pragma once

#include "ProgrammerStatus.h"

#include <QStringList>

namespace platform {
class Controls;
}

// The lines of the programmer information list for a record.
QStringList ProgrammerStatusLines(const ProgrammerStatus& status, bool bootloaderMode);
// Fills the programmer information list from the current record.
void ShowProgrammerStatus(platform::Controls& controls);
