#pragma once

#include <QString>

// The program's own version text.
extern const QString g_strSoftwareVersion;

// The application: runs the main window modally; the program ends with it.
class CbenchhostApp {
public:
    bool InitInstance();
};
