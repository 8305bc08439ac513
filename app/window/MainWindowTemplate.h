#pragma once

#include "platform/TemplateDialog.h"

// The main window's controls, placed in dialog units.
const platform::DialogLayout& MainWindowTemplate();
