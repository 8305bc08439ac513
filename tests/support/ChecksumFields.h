#pragma once

#include "resources/ControlIds.h"

#include <QList>

// The seven value fields of the main window's checksum panel.
inline const QList<int> kChecksumFields{IDC_PROGRAM_CHECKSUM, IDC_OPTION_CHECKSUM, IDC_TOTAL_CHECKSUM, IDC_CHECK_CODE,
                                        IDC_DATA_CHECKSUM,    IDC_MODE_CHECKSUM,   IDC_MODE_CHECK_CODE};
